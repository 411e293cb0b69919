#pragma once

#include <QLatin1String>
#include <QString>

#include <array>
#include <optional>
#include <utility>

// The raw text of each case of an enumeration, for the enumerations that are stored, reported
// or read from outside by name. Comparison is exact and case-sensitive.
template <typename Enum, std::size_t count>
class RawNames {
public:
    constexpr explicit RawNames(std::array<std::pair<Enum, const char*>, count> names)
        : names_(names) {}

    QString toRaw(Enum value) const {
        for (const auto& [candidate, name] : names_) {
            if (candidate == value)
                return QString::fromLatin1(name);
        }
        return {};
    }

    std::optional<Enum> fromRaw(const QString& raw) const {
        for (const auto& [candidate, name] : names_) {
            if (raw == QLatin1String(name))
                return candidate;
        }
        return std::nullopt;
    }

private:
    std::array<std::pair<Enum, const char*>, count> names_;
};
