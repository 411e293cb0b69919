#include "style/symbols/DozelSymbols.h"

#include <QIconEngine>
#include <QPainter>
#include <QPainterPath>
#include <QPainterPathStroker>
#include <QPixmap>

#include <algorithm>
#include <array>
#include <optional>

namespace {

// Every symbol is drawn on a 24-unit grid, in strokes 1.9 units wide with round ends and joins.
constexpr double grid = 24;
constexpr double strokeWidth = 1.9;
// The outlines are built this many times larger than the grid: uniting outlines flattens their
// curves, and at this scale the flat pieces stay far below a pixel at any size they are shown.
constexpr double fine = 16;

// A symbol's ink as one outline, so that a translucent colour lies once where strokes meet or
// cross, as it does on a single stroke.
class Ink {
public:
    void stroke(const QPainterPath& path) {
        QPainterPathStroker pen;
        pen.setWidth(strokeWidth * fine);
        pen.setCapStyle(Qt::RoundCap);
        pen.setJoinStyle(Qt::RoundJoin);
        add(pen.createStroke(onFineGrid(path)));
    }
    void line(QPointF from, QPointF to) {
        QPainterPath path(from);
        path.lineTo(to);
        stroke(path);
    }
    void ellipse(QPointF centre, double rx, double ry) {
        QPainterPath path;
        path.addEllipse(centre, rx, ry);
        stroke(path);
    }
    void fill(const QPainterPath& path) { add(onFineGrid(path)); }
    void fillEllipse(QPointF centre, double rx, double ry) {
        QPainterPath path;
        path.addEllipse(centre, rx, ry);
        fill(path);
    }

    QPainterPath shape;

private:
    static QPainterPath onFineGrid(const QPainterPath& path) {
        return QTransform::fromScale(fine, fine).map(path);
    }
    void add(const QPainterPath& outline) {
        shape = shape.isEmpty() ? outline.simplified() : shape.united(outline);
    }
};

QPainterPath symbolShape(DozelSymbol symbol) {
    Ink ink;
    switch (symbol) {
    case DozelSymbol::plusCircle:
        ink.ellipse(QPointF(12, 12), 9.5, 9.5);
        ink.line(QPointF(12, 7.5), QPointF(12, 16.5));
        ink.line(QPointF(7.5, 12), QPointF(16.5, 12));
        break;
    case DozelSymbol::infoCircle: {
        ink.ellipse(QPointF(12, 12), 9.5, 9.5);
        QPainterPath stem(QPointF(10.3, 11));
        stem.lineTo(12, 11);
        stem.lineTo(12, 17);
        ink.stroke(stem);
        ink.line(QPointF(10.3, 17), QPointF(13.7, 17));
        ink.fillEllipse(QPointF(11.9, 7.3), 1.35, 1.35);
        break;
    }
    case DozelSymbol::photo: {
        QPainterPath frame;
        frame.addRoundedRect(QRectF(2.5, 4.5, 19, 15), 2.5, 2.5);
        ink.stroke(frame);
        QPainterPath hills(QPointF(3.5, 17.5));
        hills.lineTo(9, 11.5);
        hills.lineTo(13, 15.5);
        hills.lineTo(15.5, 13);
        hills.lineTo(20.5, 17.5);
        ink.stroke(hills);
        ink.ellipse(QPointF(16, 8.8), 1.6, 1.6);
        break;
    }
    case DozelSymbol::filmStack: {
        // A film frame, its sprocket bands ruled off at both ends, with two more frames stacked
        // behind it, each a little narrower.
        QPainterPath frame;
        frame.addRoundedRect(QRectF(2.5, 9.5, 19, 12), 2.2, 2.2);
        ink.stroke(frame);
        ink.line(QPointF(6.5, 9.5), QPointF(6.5, 21.5));
        ink.line(QPointF(17.5, 9.5), QPointF(17.5, 21.5));
        ink.line(QPointF(2.5, 15.5), QPointF(6.5, 15.5));
        ink.line(QPointF(17.5, 15.5), QPointF(21.5, 15.5));
        ink.line(QPointF(5, 6.2), QPointF(19, 6.2));
        ink.line(QPointF(7.5, 2.9), QPointF(16.5, 2.9));
        break;
    }
    case DozelSymbol::arrowClockwise:
    case DozelSymbol::arrowCounterclockwise: {
        // Most of a circle, open at the top on the side the arrow turns away from, with the
        // arrow head at the top pointing along the turn.
        const bool clockwise = symbol == DozelSymbol::arrowClockwise;
        const QRectF circle(4, 5, 16, 16);
        QPainterPath turn;
        turn.arcMoveTo(circle, 90);
        turn.arcTo(circle, 90, clockwise ? 300 : -300);
        ink.stroke(turn);
        const double back = clockwise ? -3.8 : 3.8;
        QPainterPath head(QPointF(12 + back, 1.5));
        head.lineTo(12, 5);
        head.lineTo(12 + back, 8.5);
        ink.stroke(head);
        break;
    }
    case DozelSymbol::crop: {
        // Two crop corners crossing: one rising from the bottom left, one hanging from the top
        // right, each running past the other's edge.
        QPainterPath rising(QPointF(6.5, 2.5));
        rising.lineTo(6.5, 17.5);
        rising.lineTo(21.5, 17.5);
        ink.stroke(rising);
        QPainterPath hanging(QPointF(2.5, 6.5));
        hanging.lineTo(17.5, 6.5);
        hanging.lineTo(17.5, 21.5);
        ink.stroke(hanging);
        break;
    }
    case DozelSymbol::pawprint: {
        QPainterPath pad(QPointF(12, 11.5));
        pad.cubicTo(15.5, 11.5, 19, 16, 18.5, 18.5);
        pad.cubicTo(18, 21, 14.5, 20, 12, 20);
        pad.cubicTo(9.5, 20, 6, 21, 5.5, 18.5);
        pad.cubicTo(5, 16, 8.5, 11.5, 12, 11.5);
        ink.fill(pad);
        ink.fillEllipse(QPointF(4.6, 10.6), 2.0, 2.5);
        ink.fillEllipse(QPointF(9.0, 6.0), 2.1, 2.7);
        ink.fillEllipse(QPointF(15.0, 6.0), 2.1, 2.7);
        ink.fillEllipse(QPointF(19.4, 10.6), 2.0, 2.5);
        break;
    }
    }
    return ink.shape;
}

// Each symbol's outline, built the first time it is drawn.
const QPainterPath& cachedShape(DozelSymbol symbol) {
    static std::array<std::optional<QPainterPath>, allDozelSymbols.size()> shapes;
    auto& shape = shapes[static_cast<std::size_t>(symbol)];
    if (!shape)
        shape = symbolShape(symbol);
    return *shape;
}

class SymbolIconEngine final : public QIconEngine {
public:
    SymbolIconEngine(DozelSymbol symbol, QColor color)
        : symbol(symbol)
        , color(color) {}

    void paint(QPainter* painter, const QRect& rect, QIcon::Mode mode, QIcon::State) override {
        QColor shown = color;
        if (mode == QIcon::Disabled)
            shown.setAlphaF(shown.alphaF() * 0.45f);
        paintSymbol(*painter, symbol, rect, shown);
    }

    QPixmap pixmap(const QSize& size, QIcon::Mode mode, QIcon::State state) override {
        return scaledPixmap(size, mode, state, 1.0);
    }

    QPixmap scaledPixmap(const QSize& size, QIcon::Mode mode, QIcon::State state,
                         qreal scale) override {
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
    painter.translate(rect.center().x() - side / 2, rect.center().y() - side / 2);
    painter.scale(side / (grid * fine), side / (grid * fine));
    painter.fillPath(cachedShape(symbol), color);
    painter.restore();
}

QIcon symbolIcon(DozelSymbol symbol, const QColor& color) {
    return QIcon(new SymbolIconEngine(symbol, color));
}
