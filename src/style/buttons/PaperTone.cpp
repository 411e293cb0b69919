/*
 * Maps a paper tone to its fill colour and resting angle.
 */
#include "style/buttons/PaperTone.h"

#include "style/palette/DozelPalette.h"

QColor toneColor(PaperTone tone) {
    switch (tone) {
    case PaperTone::cream:
        return DozelPalette::cream;
    case PaperTone::pale:
        return DozelPalette::pale;
    case PaperTone::sun:
        return DozelPalette::sun;
    }
    return DozelPalette::cream;
}

double restingTilt(PaperTone tone) {
    // Indexed by the enumerator's value, so cream, pale, sun must keep this order.
    constexpr std::array<double, 3> tilts{-0.5, 0.45, -0.7};
    return tilts[std::size_t(tone)];
}
