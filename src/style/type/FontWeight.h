#pragma once

#include <array>

// The nine weights every text style names, lightest first.
enum class FontWeight { ultraLight, thin, light, regular, medium, semibold, bold, heavy, black };

inline constexpr std::array<FontWeight, 9> allFontWeights{
    FontWeight::ultraLight, FontWeight::thin,   FontWeight::light,
    FontWeight::regular,    FontWeight::medium, FontWeight::semibold,
    FontWeight::bold,       FontWeight::heavy,  FontWeight::black,
};
