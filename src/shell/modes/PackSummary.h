#pragma once

#include <QJsonObject>

class AnimationPack;

// What "--check-animation-pack" prints about a pack that passed every rule: its manifest's
// credits and timing, how many distinct frames it decoded, and a reminder (in the current
// interface language) of what a structural check can't tell.
namespace PackSummary {

QJsonObject json(const AnimationPack& pack);

} // namespace PackSummary
