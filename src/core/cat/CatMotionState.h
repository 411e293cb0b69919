#pragma once

#include <QString>

#include <optional>

// What the drawn cat is doing; each pose records the animation that shaped it.
enum class CatMotionState {
    entering,   // arrives awake and settles into sleep
    sleeping,   // no animation runs; only breathing moves
    petted,     // purrs under the pointer
    stretching, // stretches after a click
    leaving,    // wakes up and departs
};

QString toRaw(CatMotionState state);
std::optional<CatMotionState> catMotionStateFromRaw(const QString& raw);
