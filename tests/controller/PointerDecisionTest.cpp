/*
 * Runs PointerDecision::decide through a table of rest, reduced-motion, gate and pointer states
 * and compares both resulting flags at once. Whether the pointer is over the cat comes from a
 * callback, so the loop also records the reduced-motion value it is asked with.
 */
#include "overlay/desktop/PointerDecision.h"

#include <gtest/gtest.h>

TEST(PointerDecisionTest, GateReducedMotionControlsAndPhase) {
    // The gate runs from 100 to 100.6, so 100.3 falls inside it and 100.7 after it.
    const OverlayEntryGate gate(100, 0.6);
    struct Case {
        const char* name;
        bool resting;
        bool reduced;
        std::optional<OverlayEntryGate> gate;
        Instant now;
        bool onControls;
        bool onCat;
        PointerDecision expected;
    };
    // While leaving over the cat the first flag stays true and only the second drops; without a
    // gate both are false, even over the controls.
    const Case cases[] = {
        {"gate running, over the cat", true, false, gate, 100.3, false, true, {false, false}},
        {"gate over, over the cat", true, false, gate, 100.7, false, true, {true, true}},
        {"over the controls at once", true, false, gate, 100.0, true, false, {false, true}},
        {"reduced motion: the cat at once", true, true, gate, 100.0, false, true, {true, true}},
        {"no gate: the cat never", true, false, std::nullopt, 200, false, true, {false, false}},
        {"no gate: the controls never",
         true,
         false,
         std::nullopt,
         200,
         true,
         false,
         {false, false}},
        {"leaving: over the cat", false, false, gate, 105, false, true, {true, false}},
        {"leaving: over the controls", false, true, gate, 105, true, false, {false, false}},
        {"away from everything", true, false, gate, 105, false, false, {false, false}},
    };
    for (const Case& c : cases) {
        std::vector<bool> asked;
        const PointerDecision decision = PointerDecision::decide(
            c.resting, c.reduced, c.gate, c.now, c.onControls, [&](bool reduced) {
                asked.push_back(reduced);
                return c.onCat;
            });
        EXPECT_EQ(decision, c.expected) << c.name;
        // An empty list passes: decide may answer without asking about the cat.
        for (bool reduced : asked)
            EXPECT_EQ(reduced, c.reduced) << c.name;
    }
}
