#pragma once

#include <QByteArray>

// Whether an X display can be opened, asked before any application object exists: Qt's xcb
// platform aborts the process when it cannot connect, which would leave no way to say why.
namespace DisplayProbe {

// Opens and closes a connection to the named X display ("" means $DISPLAY).
bool canOpenX11(const QByteArray& displayName = {});

} // namespace DisplayProbe
