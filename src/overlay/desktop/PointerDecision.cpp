#include "overlay/desktop/PointerDecision.h"

PointerDecision PointerDecision::decide(bool resting, bool reducedMotion,
                                        const std::optional<OverlayEntryGate>& gate, Instant now,
                                        bool onControls,
                                        const std::function<bool(bool reduced)>& animalContains) {
    PointerDecision decision;
    if (reducedMotion)
        decision.overAnimal = animalContains(true);
    else if (gate && gate->allowsInteraction(now))
        decision.overAnimal = animalContains(false);
    decision.takesMouse = resting && (decision.overAnimal || (gate && onControls));
    return decision;
}
