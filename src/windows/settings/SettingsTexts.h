#pragma once

#include "core/session/SessionPhase.h"
#include "model/AnimalSource.h"

#include <QString>

class DozelModel;

// The settings window's texts and the states that follow the phase, as plain functions of what
// the model publishes, so the window only has to look them up when it refreshes.
namespace SettingsTexts {

// A duration as the rows show it: whole seconds under a minute, else whole minutes (90 seconds
// read as one minute).
QString durationValue(double seconds);

// A preset in the duration lists and a confirmed typed length: "25 min".
QString minutesItem(qint64 minutes);

// When edits reach the running period.
QString changeNote(SessionPhase phase, bool activeCompleteBreak);

// How to play with the animal; the demo timings win over everything.
QString interactionHint(bool demo, bool hasAnimationPack, bool hasDisplayedPhoto);

// A chip's tooltip and accessible name.
QString chipTitle(const AnimalSource& source, const DozelModel& model);

// The link to the animal window names the photo while the photo is the animal.
QString animalLinkTitle(bool photoIsTheAnimal);

// What the session column's main button does in a phase.
struct PrimaryAction {
    enum class Operation { start, pause, resume, dismiss, none };
    QString title;
    Operation operation;
    bool enabled;
    // Enter triggers it in the phases before a break, Ctrl+Shift+D during a break.
    bool onEnter;
    bool onDismissShortcut;
};
PrimaryAction primaryAction(SessionPhase phase, bool canDismiss);

// The button that calls the cat at once.
struct CallButton {
    QString title;
    bool enabled;
};
CallButton callButton(bool catVisible);

} // namespace SettingsTexts
