#pragma once

#include <QString>

class DozelModel;

// The texts of the compact overlay card, translated, for the model's phase and animal.
struct OverlayCardTexts {
    QString title;
    QString subtitle;
    QString badge;           // the remaining time, or "…" while leaving
    QString badgeAccessible; // always the remaining time
    QString sendBack;        // the button's label
    QString sendBackHelp;
    bool canSendBack = false;
    QString animalLabel;
    QString animalHint;
    QString animalHelp;

    static OverlayCardTexts of(const DozelModel& model);

    bool operator==(const OverlayCardTexts&) const = default;
};
