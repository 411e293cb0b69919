#pragma once

#include <QColor>
#include <QIcon>
#include <QRectF>

#include <array>

class QPainter;

// The few symbols of the windows and their buttons, drawn in code so they look the same on every
// desktop whatever its icon theme: monochrome outlines and shapes in one colour, in a square box.
enum class DozelSymbol {
    plusCircle,            // more cats
    photo,                 // a photo: the animal and photos window, importing a photo
    infoCircle,            // notes and pack information
    pawprint,              // call the cat
    filmStack,             // importing an animation pack
    arrowCounterclockwise, // back to the default cat
    arrowClockwise,        // refreshing the catalog
    crop,                  // cutting a photo's background out
};

inline constexpr std::array allDozelSymbols{
    DozelSymbol::plusCircle,     DozelSymbol::photo,     DozelSymbol::infoCircle,
    DozelSymbol::pawprint,       DozelSymbol::filmStack, DozelSymbol::arrowCounterclockwise,
    DozelSymbol::arrowClockwise, DozelSymbol::crop,
};

// Draws the symbol centred in the largest square inside the rectangle.
void paintSymbol(QPainter& painter, DozelSymbol symbol, const QRectF& rect, const QColor& color);

// The symbol as an icon for buttons that take one, sharp at every size and pixel ratio.
QIcon symbolIcon(DozelSymbol symbol, const QColor& color);
