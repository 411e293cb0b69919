#pragma once

#include "core/DozelError.h"

#include <QByteArray>
#include <QString>

#include <expected>
#include <utility>
#include <vector>

// The note beside review captures that says what they are: one flat JSON object of fixed English
// strings, compact, with "/" written as "\/". Readers must not rely on the member order.
namespace ReviewProvenance {

using Entries = std::vector<std::pair<QString, QString>>;

QByteArray encode(const Entries& entries);
std::expected<void, DozelError> write(const QString& path, const Entries& entries);

} // namespace ReviewProvenance
