#pragma once

#include <QColor>

#include <array>

// The paper of a tab: its fill and the tilt (degrees, clockwise) at which it rests.
enum class PaperTone { cream, pale, sun };

inline constexpr std::array<PaperTone, 3> allPaperTones{PaperTone::cream, PaperTone::pale,
                                                        PaperTone::sun};

QColor toneColor(PaperTone tone);
// cream −0.5, pale +0.45, sun −0.7.
double restingTilt(PaperTone tone);
