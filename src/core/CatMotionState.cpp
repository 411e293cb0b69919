/*
 * Converts motion states to raw text and back, with a single table serving both lookups.
 */
#include "core/CatMotionState.h"

#include <array>
#include <utility>

namespace {

// The array's size is fixed at 5, so adding a state means raising it along with the new row.
constexpr std::array<std::pair<CatMotionState, const char*>, 5> rawTexts{{
    {CatMotionState::entering, "entering"},
    {CatMotionState::sleeping, "sleeping"},
    {CatMotionState::petted, "petted"},
    {CatMotionState::stretching, "stretching"},
    {CatMotionState::leaving, "leaving"},
}};

} // namespace

QString toRaw(CatMotionState state) {
    for (const auto& [value, raw] : rawTexts) {
        if (value == state)
            return QString::fromLatin1(raw);
    }
    return {};
}

std::optional<CatMotionState> catMotionStateFromRaw(const QString& raw) {
    for (const auto& [value, text] : rawTexts) {
        if (raw == QLatin1String(text))
            return value;
    }
    return std::nullopt;
}
