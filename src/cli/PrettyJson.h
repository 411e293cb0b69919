#pragma once

#include <QByteArray>
#include <QJsonObject>
#include <QString>

#include <expected>

// Writes JSON the way people read it in reports and summaries: one member or element per line,
// two blanks of indent per level, members sorted by key and written as `"key" : value`, numbers
// in their shortest form that reads back as the same value (independent of the C locale), and
// text as UTF-8 with only the escapes JSON requires. QJsonDocument can't be told to put a blank
// before the colon, so this is written by hand.
namespace PrettyJson {

// Fails, writing nothing, when a number is not finite: JSON has no form for it, and writing
// null in its place would hide the fault from whoever reads the document.
std::expected<QByteArray, QString> write(const QJsonObject& object);

} // namespace PrettyJson
