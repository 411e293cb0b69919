#include "style/buttons/QuietPaperButton.h"

#include "style/palette/DozelPalette.h"
#include "style/type/DozelType.h"

#include <QEvent>
#include <QFontMetricsF>
#include <QPainter>

#include <algorithm>
#include <cmath>

namespace {

constexpr double verticalPadding = 3;
constexpr double underlineHeight = 1.5;
// The underline sits a point below the bottom edge; the widget keeps room for it.
constexpr int underlineRoom = 2;
constexpr PaperButton::SymbolSize symbolSize{14, 5};

} // namespace

QuietPaperButton::Appearance QuietPaperButton::appearance(QColor color, PaperButtonState state) {
    const QColor line = DozelPalette::withOpacity(color, 0.45);
    switch (state) {
    case PaperButtonState::pressed:
        return {color, line, 0.7};
    case PaperButtonState::disabled:
        return {DozelPalette::withOpacity(DozelPalette::pale, 0.8), Qt::transparent, 1};
    case PaperButtonState::hover:
        // The underline darkens under the pointer.
        return {color, DozelPalette::withOpacity(color, 0.85), 1};
    case PaperButtonState::rest:
        break;
    }
    return {color, line, 1};
}

QuietPaperButton::QuietPaperButton(const QString& text, QColor color, QWidget* parent)
    : PaperButton(text, parent)
    , color_(color) {
    QFont font = DozelType::font(12, FontWeight::medium, false, DozelFace::mono);
    font.setLetterSpacing(QFont::AbsoluteSpacing, 0.72);
    setFont(font);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

void QuietPaperButton::setColor(QColor color) {
    color_ = color;
    update();
}

QSize QuietPaperButton::sizeHint() const {
    const QFontMetricsF metrics(font());
    return QSize(int(std::ceil(metrics.horizontalAdvance(text()) + symbolRoom(symbolSize))),
                 int(std::ceil(metrics.height() + 2 * verticalPadding)) + underlineRoom);
}

bool QuietPaperButton::showsWholeLabel() const {
    rebuild();
    return laidOut_.text() == text();
}

void QuietPaperButton::changeEvent(QEvent* event) {
    if (event->type() == QEvent::FontChange)
        builtSize_ = QSize();
    PaperButton::changeEvent(event);
}

void QuietPaperButton::rebuild() const {
    if (builtSize_ == size() && builtText_ == text())
        return;
    builtSize_ = size();
    builtText_ = text();
    const QFontMetricsF metrics(font());
    const double room = symbolRoom(symbolSize);
    laidOut_.setText(metrics.elidedText(text(), Qt::ElideRight, std::max(0.0, width() - room)));
    laidOut_.setTextFormat(Qt::PlainText);
    laidOut_.prepare(QTransform(), font());
    // The symbol stands on the middle of the text's line.
    symbolSquare_ = QRectF(0, verticalPadding + (metrics.height() - symbolSize.side) / 2,
                           symbolSize.side, symbolSize.side);
    // The link has no paper of its own to ring around, and a ring outside the widget would be
    // clipped away: the ring runs just inside its edge, around the label and the underline.
    focusRing_ = QPainterPath();
    focusRing_.addRoundedRect(QRectF(0, 0, width(), height()).adjusted(0.75, 0.75, -0.75, -0.75), 2,
                              2);
}

void QuietPaperButton::paintEvent(QPaintEvent*) {
    rebuild();
    const Appearance look = appearance(color_, paperState());
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setOpacity(look.opacity);
    painter.setPen(look.text);
    painter.setFont(font());
    painter.drawStaticText(QPointF(symbolRoom(symbolSize), verticalPadding), laidOut_);
    paintLeadingSymbol(painter, symbolSquare_, look.text);
    const double bottom = height() - underlineRoom;
    painter.fillRect(QRectF(0, bottom - underlineHeight + 1, width(), underlineHeight),
                     look.underline);
    // In the label's own colour, which the link's ground was chosen to carry (ink would vanish
    // on the dark painted ground the links stand on).
    if (showsFocusRing())
        paintFocusRing(painter, focusRing_, look.text);
}
