#pragma once

#include <QString>

// The number of user-perceived characters of a text: what its length limits count, so an
// accented letter or an emoji with its modifiers counts once.
int graphemeCount(const QString& text);
