#pragma once

#include "core/Instant.h"
#include "core/overlay/OverlayEntryGate.h"

#include <functional>
#include <optional>

// What one pointer sample means for the panel: whether the pointer is over the animal (for
// petting) and whether the panel takes the mouse there or lets clicks fall through. The panel's
// input region holds the same answer for every point at once (see DesktopOverlayController).
struct PointerDecision {
    bool overAnimal = false;
    bool takesMouse = false;

    // `animalContains(reduced)` hit-tests the animal at the sample's instant. With reduced
    // motion the animal answers at once; otherwise only once the entry gate has run out. The
    // controls answer at once while a gate exists; nothing takes the mouse outside a rest.
    static PointerDecision decide(bool resting, bool reducedMotion,
                                  const std::optional<OverlayEntryGate>& gate, Instant now,
                                  bool onControls,
                                  const std::function<bool(bool reduced)>& animalContains);

    // Whether the animal answers the pointer at `now`, wherever the pointer is.
    static bool animalAnswers(bool reducedMotion, const std::optional<OverlayEntryGate>& gate,
                              Instant now);
    // Whether the controls take clicks, wherever the pointer is.
    static bool controlsAnswer(bool resting, const std::optional<OverlayEntryGate>& gate) {
        return resting && gate.has_value();
    }

    bool operator==(const PointerDecision&) const = default;
};
