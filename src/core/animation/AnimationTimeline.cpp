#include "core/animation/AnimationTimeline.h"

#include <algorithm>
#include <cmath>

namespace {

int frames(const AnimationFrameCounts& counts, AnimationClip clip) {
    const auto found = counts.find(clip);
    return found == counts.end() ? 0 : found->second;
}

// The frame at `age` into a clip of `count` frames, held on the last one. The product may be
// far beyond any int (a departure left on screen for days), so it is bounded while still a
// double: converting an out-of-range double to int is undefined.
int frameIndex(int count, double fps, Seconds age) {
    const double bounded = std::min(static_cast<double>(count - 1), std::floor(fps * age));
    return static_cast<int>(std::max(bounded, 0.0));
}

} // namespace

AnimationSample AnimationTimeline::sample(const AnimationFrameCounts& counts, double fps,
                                          Seconds restAge, std::optional<Seconds> petAge,
                                          std::optional<Seconds> clickAge,
                                          std::optional<Seconds> leaveAge, bool reducedMotion) {
    if (reducedMotion || !std::isfinite(fps) || fps <= 0 || !std::isfinite(restAge))
        return {AnimationClip::sleep, 0};

    const int leaveFrames = frames(counts, AnimationClip::leave);
    if (InstantMath::isRunning(leaveAge) && leaveFrames >= 1)
        return {AnimationClip::leave, frameIndex(leaveFrames, fps, *leaveAge)};

    const std::pair<AnimationClip, std::optional<Seconds>> oneShots[] = {
        {AnimationClip::entry, restAge},
        {AnimationClip::click, clickAge},
        {AnimationClip::pet, petAge},
    };
    for (const auto& [clip, age] : oneShots) {
        const int count = frames(counts, clip);
        if (InstantMath::isRunning(age) && count >= 1 && *age < count / fps)
            return {clip, frameIndex(count, fps, *age)};
    }

    // The loop starts when the entry clip ends, so it always begins on its first frame.
    const int sleepFrames = std::max(frames(counts, AnimationClip::sleep), 1);
    const double entryLength = frames(counts, AnimationClip::entry) / fps;
    const double loopTime = std::max(restAge - entryLength, 0.0);
    const double phase = std::fmod(loopTime, sleepFrames / fps);
    return {AnimationClip::sleep, frameIndex(sleepFrames, fps, phase)};
}
