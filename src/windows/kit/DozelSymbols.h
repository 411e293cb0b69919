#pragma once

#include <QColor>
#include <QIcon>
#include <QRectF>

class QPainter;

// The few symbols of the windows, drawn in code so they look the same on every desktop whatever
// its icon theme: monochrome outlines and shapes in one colour, in a square box.
enum class DozelSymbol {
    plusCircle, // more cats
    photo,      // the animal and photos window
    infoCircle, // the settings notes
    pawprint,   // call the cat
};

// Draws the symbol centred in the largest square inside the rectangle.
void paintSymbol(QPainter& painter, DozelSymbol symbol, const QRectF& rect, const QColor& color);

// The symbol as an icon for buttons that take one, sharp at every size and pixel ratio.
QIcon symbolIcon(DozelSymbol symbol, const QColor& color);
