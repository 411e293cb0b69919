/*
 * Both conversions read the one table below, so text and state cannot drift apart. A new state
 * needs its own row there and a larger count.
 */
#include "core/cat/CatMotionState.h"

#include "core/RawNames.h"

namespace {

constexpr RawNames<CatMotionState, 5> stateNames{{{
    {CatMotionState::entering, "entering"},
    {CatMotionState::sleeping, "sleeping"},
    {CatMotionState::petted, "petted"},
    {CatMotionState::stretching, "stretching"},
    {CatMotionState::leaving, "leaving"},
}}};

} // namespace

QString toRaw(CatMotionState state) {
    return stateNames.toRaw(state);
}

std::optional<CatMotionState> catMotionStateFromRaw(const QString& raw) {
    return stateNames.fromRaw(raw);
}
