/*
 * Weighs the entry gate, the reduced-motion flag and one hit test for a single pointer sample,
 * keeping no state between samples.
 */
#include "overlay/desktop/PointerDecision.h"

PointerDecision PointerDecision::decide(bool resting, bool reducedMotion,
                                        const std::optional<OverlayEntryGate>& gate, Instant now,
                                        bool onControls,
                                        const std::function<bool(bool reduced)>& animalContains) {
    PointerDecision decision;
    // The hit test is skipped until the animal answers, so overAnimal stays false while the entry
    // gate still runs.
    if (animalAnswers(reducedMotion, gate, now))
        decision.overAnimal = animalContains(reducedMotion);
    // Outside a rest this stays false even when overAnimal is true.
    decision.takesMouse =
        resting && (decision.overAnimal || (controlsAnswer(resting, gate) && onControls));
    return decision;
}

bool PointerDecision::animalAnswers(bool reducedMotion, const std::optional<OverlayEntryGate>& gate,
                                    Instant now) {
    return reducedMotion || (gate && gate->allowsInteraction(now));
}
