/*
 * Checks how AnimationTimeline::sample picks a clip and a frame index from frame counts, a frame
 * rate and the ages of the running animations. One table holds a full set of arguments and the
 * expected sample per row, so a new rule needs just a new row. Empty optionals mean that the
 * animation was not started. The raw text conversion of the clips is checked separately.
 */
#include "core/animation/AnimationTimeline.h"

#include "NonFinite.h"

#include <gtest/gtest.h>

namespace {

// At 12 frames per second entry and leave last 0.5 s, click 0.25 s, and one round of sleep a third
// of a second.
const AnimationFrameCounts fullPack{{AnimationClip::entry, 6},
                                    {AnimationClip::sleep, 4},
                                    {AnimationClip::pet, 5},
                                    {AnimationClip::click, 3},
                                    {AnimationClip::leave, 6}};

struct TimelineCase {
    const char* name;
    AnimationFrameCounts counts;
    double fps;
    double restAge;
    std::optional<double> petAge;
    std::optional<double> clickAge;
    std::optional<double> leaveAge;
    bool reducedMotion;
    AnimationSample expected;
};

} // namespace

TEST(AnimationTimeline, ChoosesClipAndFrameByPriority) {
    using enum AnimationClip;
    // The leave key is absent altogether, so a leave age has no frames to show and sampling falls
    // through to sleep.
    const AnimationFrameCounts noLeave{{entry, 6}, {sleep, 4}, {pet, 5}, {click, 3}};
    const AnimationFrameCounts oneSleepFrame{{sleep, 1}};
    const TimelineCase cases[] = {
        {"entry plays first", fullPack, 12, 0.25, {}, {}, {}, false, {entry, 3}},
        {"sleep starts when entry ends", fullPack, 12, 0.5, {}, {}, {}, false, {sleep, 0}},
        {"sleep last frame", fullPack, 12, 0.75, {}, {}, {}, false, {sleep, 3}},
        {"sleep loops", fullPack, 12, 0.85, {}, {}, {}, false, {sleep, 0}},
        {"click", fullPack, 12, 2, {}, 0.1, {}, false, {click, 1}},
        {"click over", fullPack, 12, 2, {}, 0.25, {}, false, {sleep, 2}},
        {"click before pet", fullPack, 12, 2, 0.2, 0.1, {}, false, {click, 1}},
        {"pet", fullPack, 12, 2, 0.2, {}, {}, false, {pet, 2}},
        {"click waits for entry", fullPack, 12, 0.1, {}, 0.1, {}, false, {entry, 1}},
        {"negative click ignored", fullPack, 12, 2, {}, -0.1, {}, false, {sleep, 2}},
        {"leave wins", fullPack, 12, 0.1, 0.1, 0.1, 0.2, false, {leave, 2}},
        {"leave holds last frame", fullPack, 12, 2, 0.1, 0.1, 10, false, {leave, 5}},
        {"huge leave age", fullPack, 12, 2, {}, {}, 1e300, false, {leave, 5}},
        {"infinite leave age skipped", fullPack, 12, 2, {}, {}, infinity, false, {sleep, 2}},
        {"no leave clip", noLeave, 12, 2, {}, {}, 1, false, {sleep, 2}},
        {"one sleep frame", oneSleepFrame, 12, 7.3, {}, {}, {}, false, {sleep, 0}},
        {"empty pack", {}, 12, 7.3, {}, {}, {}, false, {sleep, 0}},
        {"fps zero", fullPack, 0, 0.25, {}, {}, 1, false, {sleep, 0}},
        {"fps undefined", fullPack, undefined, 0.25, {}, {}, 1, false, {sleep, 0}},
        {"fps infinite", fullPack, infinity, 0.25, {}, {}, 1, false, {sleep, 0}},
        {"rest age undefined", fullPack, 12, undefined, {}, {}, 1, false, {sleep, 0}},
        {"reduced motion", fullPack, 12, 0.25, {}, {}, 1, true, {sleep, 0}},
        {"negative rest age", fullPack, 12, -5, {}, {}, {}, false, {sleep, 0}},
    };
    // A frame is age times fps, rounded down. Rest age 0.85 gives frame 10; less the 6 entry
    // frames that is 4, which wraps to sleep frame 0. Rest age 2 gives 24 - 6 = 18, and 18 modulo
    // 4 is 2. Leave does not wrap but holds frame 5, even at 1e300, where the frame number fits no
    // integer type.
    for (const auto& c : cases) {
        const auto sample = AnimationTimeline::sample(c.counts, c.fps, c.restAge, c.petAge,
                                                      c.clickAge, c.leaveAge, c.reducedMotion);
        EXPECT_EQ(sample, c.expected) << c.name;
    }

    // A break left running for ages still loops within the sleep clip.
    const auto late = AnimationTimeline::sample(fullPack, 12, 1e300, {}, {}, {}, false);
    // Doubles near 1e301 lie much further apart than 4, so no particular frame is meaningful and
    // just the range is checked.
    EXPECT_EQ(late.clip, sleep);
    EXPECT_GE(late.index, 0);
    EXPECT_LT(late.index, 4);
}

TEST(AnimationClip, RawTextsRoundTripAndOthersAreRefused) {
    for (const auto clip : allAnimationClips)
        EXPECT_EQ(animationClipFromRaw(toRaw(clip)), clip);
    EXPECT_EQ(toRaw(AnimationClip::leave), "leave");
    // Matching is case-sensitive, and unknown text yields no clip instead of a default.
    EXPECT_EQ(animationClipFromRaw("Sleep"), std::nullopt);
    EXPECT_EQ(animationClipFromRaw(""), std::nullopt);
}
