#pragma once

// The two type faces of the interface, both shipped with the application.
enum class DozelFace {
    display, // M PLUS 1p: the product word, titles and headings
    mono,    // Noto Sans Mono: every other text, labels, buttons and numbers
};
