/*
 * Paints small vector symbols, either straight onto a painter or through an icon engine that
 * redraws them for the size asked. Both ways end in paintSymbol, which maps a 24-unit square onto
 * the target and lets paintOnGrid draw in those units. The engine keeps just a symbol and a
 * colour, so it holds no rendered image that could be stretched.
 */
#include "windows/kit/DozelSymbols.h"

#include <QIconEngine>
#include <QPainter>
#include <QPainterPath>
#include <QPixmap>

#include <algorithm>

namespace {

// Every symbol is drawn on a 24-unit grid.
constexpr double grid = 24;
// In grid units, so it scales with the symbol: 1.9 pixels in a 24-pixel box, 3.8 in a 48-pixel
// one.
constexpr double strokeWidth = 1.9;

// Expects a painter already scaled to the grid and leaves its pen and brush changed; paintSymbol
// restores them. Shapes start as outlines, so a filled one must switch the pen off and the brush
// on.
void paintOnGrid(QPainter& painter, DozelSymbol symbol, const QColor& color) {
    QPen pen(color, strokeWidth, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
    painter.setPen(pen);
    painter.setBrush(Qt::NoBrush);
    switch (symbol) {
    case DozelSymbol::plusCircle:
        painter.drawEllipse(QPointF(12, 12), 9.5, 9.5);
        painter.drawLine(QPointF(12, 7.5), QPointF(12, 16.5));
        painter.drawLine(QPointF(7.5, 12), QPointF(16.5, 12));
        break;
    case DozelSymbol::infoCircle:
        painter.drawEllipse(QPointF(12, 12), 9.5, 9.5);
        painter.drawLine(QPointF(12, 11), QPointF(12, 17));
        painter.drawLine(QPointF(10.3, 11), QPointF(12, 11));
        painter.drawLine(QPointF(10.3, 17), QPointF(13.7, 17));
        // Without the pen the dot keeps its 1.35 radius; the stroke would add 0.95 all round.
        painter.setPen(Qt::NoPen);
        painter.setBrush(color);
        painter.drawEllipse(QPointF(11.9, 7.3), 1.35, 1.35);
        break;
    case DozelSymbol::photo: {
        painter.drawRoundedRect(QRectF(2.5, 4.5, 19, 15), 2.5, 2.5);
        QPainterPath hills;
        hills.moveTo(3.5, 17.5);
        hills.lineTo(9, 11.5);
        hills.lineTo(13, 15.5);
        hills.lineTo(15.5, 13);
        hills.lineTo(20.5, 17.5);
        painter.drawPath(hills);
        painter.drawEllipse(QPointF(16, 8.8), 1.6, 1.6);
        break;
    }
    case DozelSymbol::pawprint:
        painter.setPen(Qt::NoPen);
        painter.setBrush(color);
        {
            QPainterPath pad;
            pad.setFillRule(Qt::WindingFill);
            pad.moveTo(12, 11.5);
            pad.cubicTo(15.5, 11.5, 19, 16, 18.5, 18.5);
            pad.cubicTo(18, 21, 14.5, 20, 12, 20);
            pad.cubicTo(9.5, 20, 6, 21, 5.5, 18.5);
            pad.cubicTo(5, 16, 8.5, 11.5, 12, 11.5);
            painter.drawPath(pad);
        }
        painter.drawEllipse(QPointF(4.6, 10.6), 2.0, 2.5);
        painter.drawEllipse(QPointF(9.0, 6.0), 2.1, 2.7);
        painter.drawEllipse(QPointF(15.0, 6.0), 2.1, 2.7);
        painter.drawEllipse(QPointF(19.4, 10.6), 2.0, 2.5);
        break;
    }
}

class SymbolIconEngine final : public QIconEngine {
public:
    SymbolIconEngine(DozelSymbol symbol, QColor color)
        : symbol(symbol)
        , color(color) {}

    void paint(QPainter* painter, const QRect& rect, QIcon::Mode mode, QIcon::State) override {
        QColor shown = color;
        // Fades relative to the icon's own colour: opaque becomes 0.45, half transparent 0.225.
        if (mode == QIcon::Disabled)
            shown.setAlphaF(shown.alphaF() * 0.45f);
        paintSymbol(*painter, symbol, rect, shown);
    }

    QPixmap pixmap(const QSize& size, QIcon::Mode mode, QIcon::State state) override {
        return scaledPixmap(size, mode, state, 1.0);
    }

    QPixmap scaledPixmap(const QSize& size, QIcon::Mode mode, QIcon::State state,
                         qreal scale) override {
        // Device pixels here, logical units below: a size of 16 at scale 2 makes a 32-pixel
        // pixmap, and the ratio lets paint still work in a 16-unit rectangle.
        QPixmap pixmap(size * scale);
        pixmap.setDevicePixelRatio(scale);
        pixmap.fill(Qt::transparent);
        QPainter painter(&pixmap);
        paint(&painter, QRect(QPoint(0, 0), size), mode, state);
        return pixmap;
    }

    QIconEngine* clone() const override { return new SymbolIconEngine(symbol, color); }

private:
    DozelSymbol symbol;
    QColor color;
};

} // namespace

void paintSymbol(QPainter& painter, DozelSymbol symbol, const QRectF& rect, const QColor& color) {
    const double side = std::min(rect.width(), rect.height());
    if (!(side > 0))
        return;
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    // Translating before scaling keeps the offset in the caller's units: a 30 by 20 rectangle at
    // the origin moves by (5, 0) and then scales by 20/24.
    painter.translate(rect.center().x() - side / 2, rect.center().y() - side / 2);
    painter.scale(side / grid, side / grid);
    paintOnGrid(painter, symbol, color);
    painter.restore();
}

QIcon symbolIcon(DozelSymbol symbol, const QColor& color) {
    // The QIcon takes ownership of the engine.
    return QIcon(new SymbolIconEngine(symbol, color));
}
