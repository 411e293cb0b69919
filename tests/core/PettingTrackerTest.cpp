/*
 * Runs scripted pointer sequences through PettingTracker and checks after each sample whether it
 * purrs. The tracker gathers a run of strokes, and breaks in time, speed or position make it start
 * again. Apart from the run it remembers its last purr, which holds back the next one. The scripts
 * therefore depend on the order and exact times of their steps.
 */
#include "core/cat/PettingTracker.h"

#include "NonFinite.h"

#include <gtest/gtest.h>
#include <vector>

namespace {

// One step of a scripted pointer sequence: a sample and whether it should purr, or a reset.
struct Step {
    double x = 0;
    double y = 0;
    double at = 0;
    bool purrs = false;
    bool inside = true;
    bool reset = false;
};

// y stays 0, so the distance between two samples is simply the difference of their x values.
Step move(double x, double at, bool purrs = false) {
    return {.x = x, .at = at, .purrs = purrs};
}
Step outside(double x, double at) {
    return {.x = x, .at = at, .inside = false};
}
// The other members are not looked at, because the loop in the test skips sampling for a reset.
Step resetting() {
    return {.reset = true};
}

// Strokes of 15 units ending in a purr at 0.25 s; times are binary fractions so that the
// boundaries of the gap and spacing rules are met exactly.
std::vector<Step> purrAtQuarterSecond() {
    return {move(0, 0), move(15, 0.125), move(30, 0.25, true)};
}

std::vector<Step> concat(std::vector<Step> head, const std::vector<Step>& tail) {
    head.insert(head.end(), tail.begin(), tail.end());
    return head;
}

} // namespace

TEST(PettingTracker, ScriptedPointerSequences) {
    std::vector<Step> slowSmallMoves = {move(0, 0), move(15, 0.1)};
    double x = 15;
    // These moves of 1.5 units add up to 19.5. With the first stroke of 15 they would pass 30 and
    // purr if they counted, and they would also bridge the pause between 0.1 and 0.55.
    for (int i = 1; i <= 13; ++i)
        slowSmallMoves.push_back(move(x += 1.5, 0.1 + i / 30.0));
    slowSmallMoves.push_back(move(x += 15, 0.55));      // the pause restarted the run
    slowSmallMoves.push_back(move(x += 15, 0.6, true)); // ... so only now two moves of 30

    // Two counted moves with 30 units of travel are enough for a purr; a single move of 30 is not.
    // The speed limit is met exactly by 350 units in 0.25 s = 1400, while 50 units in 0.03 s is
    // about 1667. After a purr at 0.25 the next is still refused at 0.875 but granted at 0.9,
    // which is why several scripts end there with a small move of 2 units.
    const struct {
        const char* name;
        std::vector<Step> steps;
    } cases[] = {
        {"two strokes of 15 purr on the third sample",
         {move(0, 0), move(15, 0.1), move(30, 0.2, true)}},
        {"a purr empties the run",
         concat(purrAtQuarterSecond(),
                {move(30, 0.5), move(30, 0.75), move(45, 1.0), move(60, 1.125, true)})},
        {"one long move is one stroke; a small second one purrs",
         {move(0, 0), move(30, 0.1), move(32, 0.2, true)}},
        {"a move under 2 units does not count",
         {move(0, 0), move(30, 0.1), move(31.9, 0.2), move(34, 0.3, true)}},
        {"two samples at the same time restart the run",
         {move(0, 0), move(15, 0.1), move(30, 0.1), move(45, 0.2), move(60, 0.3, true)}},
        {"a gap of exactly 0.35 s still passes",
         {move(0, 0), move(15, 0.35), move(30, 0.45, true)}},
        {"a gap of 0.36 s restarts the run",
         {move(0, 0), move(15, 0.36), move(30, 0.46), move(45, 0.56, true)}},
        {"a speed of exactly 1400 still passes",
         {move(0, 0), move(350, 0.25), move(352, 0.3, true)}},
        {"a jump at about 1667 a second restarts the run",
         {move(0, 0), move(15, 0.1), move(65, 0.13), move(80, 0.2), move(95, 0.3, true)}},
        {"tiny moves never count and a long pause restarts the run", slowSmallMoves},
        {"spacing holds a purr back but keeps the travel",
         concat(purrAtQuarterSecond(), {move(45, 0.375), move(60, 0.5), move(75, 0.75),
                                        move(77, 0.875), move(79, 0.9, true)})},
        {"leaving the animal forgets the run but not the last purr",
         concat(purrAtQuarterSecond(), {outside(30, 0.3), move(0, 0.375), move(15, 0.5),
                                        move(30, 0.625), move(32, 0.9, true)})},
        {"an undefined coordinate forgets the run",
         {move(0, 0),
          move(15, 0.1),
          {.x = undefined, .at = 0.15},
          move(30, 0.2),
          move(45, 0.3),
          move(60, 0.4, true)}},
        {"a reset forgets the run",
         {move(0, 0), move(30, 0.1), resetting(), move(32, 0.2), move(47, 0.3),
          move(62, 0.4, true)}},
        {"a reset keeps the purr spacing",
         concat(purrAtQuarterSecond(), {resetting(), move(0, 0.375), move(15, 0.5), move(30, 0.625),
                                        move(32, 0.9, true)})},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Each script needs a fresh tracker: reset() would not do, as it keeps the time of the
        // last purr.
        PettingTracker tracker;
        for (size_t i = 0; i < c.steps.size(); ++i) {
            const Step& step = c.steps[i];
            if (step.reset) {
                tracker.reset();
                continue;
            }
            EXPECT_EQ(tracker.sample(step.x, step.y, step.inside, step.at), step.purrs)
                << "step " << i << " at " << step.at;
        }
    }
}
