/*
 * Paints a fixed-size button in layers, the optional tile first and the symbol centred over it;
 * the setters store their value and ask for a repaint.
 */
#include "windows/kit/SymbolButton.h"

#include <QPainter>

SymbolButton::SymbolButton(DozelSymbol symbol, QSize size, double symbolSize, QWidget* parent)
    : QAbstractButton(parent)
    , symbol(symbol)
    , fixedSize(size)
    , symbolSize(symbolSize) {
    setFixedSize(size);
    setFocusPolicy(Qt::StrongFocus);
    setCursor(Qt::PointingHandCursor);
}

void SymbolButton::setSymbolColor(std::optional<QColor> color) {
    symbolColor = color;
    update();
}

void SymbolButton::setTile(std::optional<Tile> newTile) {
    tile = newTile;
    update();
}

void SymbolButton::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // Set before anything is drawn, so tile and symbol dim together.
    if (!isEnabled())
        painter.setOpacity(0.45);
    else if (isDown())
        painter.setOpacity(0.7);
    if (tile) {
        // Half a pixel in, so the one pixel border is not cut at the widget's edge.
        const QRectF box = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
        painter.setPen(QPen(tile->border, 1));
        painter.setBrush(tile->fill);
        painter.drawRoundedRect(box, tile->radius, tile->radius);
    }
    // Read at each paint, so without its own colour the symbol follows later palette changes.
    const QColor color = symbolColor.value_or(palette().color(QPalette::WindowText));
    const QRectF area((width() - symbolSize) / 2, (height() - symbolSize) / 2, symbolSize,
                      symbolSize);
    paintSymbol(painter, symbol, area, color);
}
