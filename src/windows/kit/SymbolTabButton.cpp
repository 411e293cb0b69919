#include "windows/kit/SymbolTabButton.h"

#include "style/paper/PaperCard.h"

#include <QFontMetricsF>
#include <QPainter>

namespace {

// The symbol's room at the start of the label: three spaces of the mono face.
const QString room = QStringLiteral("   ");
constexpr double symbolSize = 15;

} // namespace

SymbolTabButton::SymbolTabButton(DozelSymbol symbol, QColor symbolColor, PaperTone tone,
                                 bool expands, QWidget* parent)
    : PaperTabButton(QString(), tone, expands, parent)
    , symbol(symbol)
    , symbolColor(symbolColor) {}

void SymbolTabButton::setTitle(const QString& title) {
    if (title == title_)
        return;
    title_ = title;
    setText(room + title);
    setAccessibleName(title);
}

void SymbolTabButton::paintEvent(QPaintEvent* event) {
    PaperTabButton::paintEvent(event);
    const FittedText label = fittedLabel();
    const Appearance look = appearance(tone(), paperState());
    const QRectF ribbon = ribbonRect();
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // The tab's own placement of its label: turned about the ribbon's centre, then moved.
    QTransform placed = turnAbout(ribbon.center(), look.tilt);
    placed.translate(ribbon.left(), ribbon.top() + look.offset);
    painter.setTransform(placed);
    const double side = symbolSize * label.scale;
    const double left = (ribbon.width() - label.width) / 2;
    QColor color = symbolColor;
    if (!isEnabled())
        color.setAlphaF(0.45f);
    paintSymbol(painter, symbol, QRectF(left, (ribbon.height() - side) / 2, side, side), color);
}
