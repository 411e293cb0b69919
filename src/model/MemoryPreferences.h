/*
 * Keeps bytes and text in one map, so writing either kind under a key replaces the other, and the
 * values end with the object.
 */
#pragma once

#include "model/Preferences.h"

#include <map>
#include <variant>

// User defaults held in memory only, for tests and tools.
class MemoryPreferences final : public Preferences {
public:
    std::optional<QByteArray> data(const QString& key) const override;
    std::optional<QString> string(const QString& key) const override;
    Written setData(const QString& key, const QByteArray& value) override;
    Written setString(const QString& key, const QString& value) override;
    Written remove(const QString& key) override;

    // True for either kind, even where data() or string() reads as absent.
    bool contains(const QString& key) const { return values.contains(key); }

private:
    std::map<QString, std::variant<QByteArray, QString>> values;
};
