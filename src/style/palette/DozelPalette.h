#pragma once

#include <QColor>

// The interface colours of the windows and the overlay (sRGB, opaque). The brand mark and the
// application icon bring their own colours (DozelRGB in the core library).
namespace DozelPalette {

inline constexpr QColor ground{54, 68, 51};    // 364433: the window ground without its plate
inline constexpr QColor ink{23, 21, 15};       // 17150F: text, rules, paper edges and shadows
inline constexpr QColor cream{232, 227, 210};  // E8E3D2: cards and tabs
inline constexpr QColor pale{216, 212, 201};   // D8D4C9: tabs and chips
inline constexpr QColor mango{226, 137, 44};   // E2892C
inline constexpr QColor sun{243, 186, 22};     // F3BA16: tabs, the selected chip
inline constexpr QColor rose{233, 141, 165};   // E98DA5
inline constexpr QColor stamp{154, 79, 10};    // 9A4F0A
inline constexpr QColor secondary{75, 68, 54}; // 4B4436: secondary texts
inline constexpr QColor berry{165, 43, 72};    // A52B48

// The same colours under the names the windows and the drawn cat use.
inline constexpr QColor accent = stamp;
inline constexpr QColor alert = berry;
inline constexpr QColor fur = mango;
inline constexpr QColor lightFur = sun;
inline constexpr QColor innerEar = rose;
inline constexpr QColor muzzle = cream;
inline constexpr QColor nose = berry;

// A palette colour at an opacity (0 to 1), as the paper pieces use ink.
inline QColor withOpacity(QColor color, double opacity) {
    color.setAlphaF(static_cast<float>(opacity));
    return color;
}

} // namespace DozelPalette
