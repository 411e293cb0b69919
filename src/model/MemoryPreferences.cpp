/*
 * Looks values up in one map and checks the stored kind before handing them out, so bytes read as
 * absent through string() and text through data(), while writes replace whatever was there and
 * always report success.
 */
#include "model/MemoryPreferences.h"

std::optional<QByteArray> MemoryPreferences::data(const QString& key) const {
    const auto found = values.find(key);
    if (found == values.end() || !std::holds_alternative<QByteArray>(found->second))
        return std::nullopt;
    return std::get<QByteArray>(found->second);
}

std::optional<QString> MemoryPreferences::string(const QString& key) const {
    const auto found = values.find(key);
    if (found == values.end() || !std::holds_alternative<QString>(found->second))
        return std::nullopt;
    return std::get<QString>(found->second);
}

Preferences::Written MemoryPreferences::setData(const QString& key, const QByteArray& value) {
    values[key] = value;
    return {};
}

Preferences::Written MemoryPreferences::setString(const QString& key, const QString& value) {
    values[key] = value;
    return {};
}

Preferences::Written MemoryPreferences::remove(const QString& key) {
    // Removing an absent key changes nothing and still succeeds.
    values.erase(key);
    return {};
}
