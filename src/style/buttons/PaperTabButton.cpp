/*
 * Draws a ribbon-shaped tab with an upper-case label, and limits clicks to the ribbon. The
 * geometry is cached in the ribbon's own coordinates, starting at (0, 0), and transformFor()
 * places it in the widget with the current tilt and offset. Painting and hit testing both go
 * through that transform, so the clickable area follows the drawn one. rebuild() has to run before
 * the cached members are read.
 */
#include "style/buttons/PaperTabButton.h"

#include "style/palette/DozelPalette.h"
#include "style/paper/PaperCard.h"
#include "style/paper/PaperShapes.h"
#include "style/type/DozelType.h"
#include "style/type/TextOutline.h"

#include <QEvent>
#include <QFontMetricsF>
#include <QPainter>

#include <cmath>

namespace {

QColor ink(double opacity) {
    return DozelPalette::withOpacity(DozelPalette::ink, opacity);
}

constexpr PaperButton::SymbolSize symbolSize{15, 8};

} // namespace

// Pressing sets the tab down: no tilt, 1 lower, and a shadow of 2 at 1 below instead of 7 at 4.
PaperTabButton::Appearance PaperTabButton::appearance(PaperTone tone, PaperButtonState state) {
    const ShadowSpec wide{ink(0.22), 7, QPointF(0, 4)};
    switch (state) {
    case PaperButtonState::pressed:
        return {toneColor(tone), ink(0.1), {ink(0.07), 2, QPointF(0, 1)}, 1, 0, DozelPalette::ink};
    case PaperButtonState::disabled:
        // The pale fill alone is hardly told from a cream tab: the whole tab pales too.
        return {
            DozelPalette::pale, ink(0.05),      {ink(0.07), 7, QPointF(0, 4)}, 0, restingTilt(tone),
            ink(0.7),           disabledOpacity};
    case PaperButtonState::hover:
        // A darker edge says the tab answers the pointer.
        return {toneColor(tone), ink(0.24), wide, 0, restingTilt(tone), DozelPalette::ink};
    case PaperButtonState::rest:
        break;
    }
    return {toneColor(tone), ink(0.1), wide, 0, restingTilt(tone), DozelPalette::ink};
}

PaperTabButton::PaperTabButton(const QString& text, PaperTone tone, bool expands, QWidget* parent)
    : PaperButton(text, parent)
    , tone_(tone)
    , expands_(expands)
    , restShadow_(appearance(tone, PaperButtonState::rest).shadow)
    , pressedShadow_(appearance(tone, PaperButtonState::pressed).shadow)
    , disabledShadow_(appearance(tone, PaperButtonState::disabled).shadow) {
    QFont font = DozelType::font(13, FontWeight::bold, false, DozelFace::mono);
    font.setLetterSpacing(QFont::AbsoluteSpacing, 0.78);
    setFont(font);
    setSizePolicy(expands ? QSizePolicy::Expanding : QSizePolicy::Preferred, QSizePolicy::Fixed);
}

// Neither the layout nor the shadows depend on the tone, so a repaint is enough.
void PaperTabButton::setTone(PaperTone tone) {
    tone_ = tone;
    update();
}

QFont PaperTabButton::labelFont() const {
    return font();
}

// The ribbon's place before tilt and offset; the room around it is for the shadow.
QRectF PaperTabButton::ribbonRect() const {
    return QRectF(rect()).marginsRemoved(QMarginsF(shadowMargins()));
}

QSize PaperTabButton::sizeHint() const {
    const QFontMetricsF metrics(labelFont());
    // Measured in upper case because that is what rebuild() lays out.
    const double width =
        metrics.horizontalAdvance(text().toUpper()) + symbolRoom(symbolSize) + 2 * padding();
    // Leaves 8 above and below the text, so a font 20 high asks for 36 unless the minimum is
    // larger.
    const double height = std::max(minimumHeight, metrics.height() + 16);
    const QMargins margins = shadowMargins();
    return QSize(int(std::ceil(width)) + margins.left() + margins.right(),
                 int(std::ceil(height)) + margins.top() + margins.bottom());
}

QSize PaperTabButton::minimumSizeHint() const {
    const QSize natural = sizeHint();
    const QMargins margins = shadowMargins();
    // Margins and padding do not shrink, so they come off before the scaling: 100 of label and
    // symbol become 60 when the tab expands, otherwise 80. rebuild() passes fitText the same
    // limits, and the two have to agree.
    const double shrunk = (natural.width() - margins.left() - margins.right() - 2 * padding()) *
                          (expands_ ? 0.6 : 0.8);
    return QSize(int(std::ceil(shrunk + 2 * padding())) + margins.left() + margins.right(),
                 natural.height());
}

void PaperTabButton::rebuild() const {
    if (builtSize_ == size() && builtText_ == text())
        return;
    builtSize_ = size();
    builtText_ = text();
    const QRectF ribbon = ribbonRect();
    ribbon_ = RibbonShape{notch}.path(QRectF(QPointF(0, 0), ribbon.size()));
    const double room = symbolRoom(symbolSize);
    label_ = fitText(text().toUpper(), labelFont(), ribbon.width() - 2 * padding(),
                     expands_ ? 0.6 : 0.8, room);
    const QFontMetricsF metrics(label_.font);
    // The symbol and the text are centred together.
    const double lead = room * label_.scale;
    const double textWidth = TextOutline::lineWidth(label_.text, label_.font);
    // With a ribbon 200 wide, a lead of 23 and text 77 wide, 50 stays free on each side: the
    // symbol starts at 50 and the text at 73.
    labelOrigin_ = QPointF((ribbon.width() - lead - textWidth) / 2 + lead,
                           (ribbon.height() - metrics.height()) / 2);
    // On whole points, as upright text would sit: the same picture however the advances were
    // rounded on the way.
    labelOrigin_ = QPointF(std::round(labelOrigin_.x()), std::round(labelOrigin_.y()));
    labelOutline_ = TextOutline::line(label_.text, label_.font).translated(labelOrigin_);
    // Side and gap shrink together: a scale of 0.8 gives a side of 12 and a lead of 18.4, leaving
    // a gap of 6.4.
    const double side = symbolSize.side * label_.scale;
    symbolSquare_ = QRectF(labelOrigin_.x() - lead, (ribbon.height() - side) / 2, side, side);
    focusRing_ = focusRingPath(ribbon_);
}

FittedText PaperTabButton::fittedLabel() const {
    rebuild();
    return label_;
}

bool PaperTabButton::showsWholeLabel() const {
    return fittedLabel().text == text().toUpper();
}

QTransform PaperTabButton::transformFor(const Appearance& look) const {
    const QRectF ribbon = ribbonRect();
    QTransform placed = turnAbout(ribbon.center(), look.tilt);
    // The translation acts on the ribbon's points before the turn does, so the turn's centre is
    // given in widget coordinates.
    placed.translate(ribbon.left(), ribbon.top() + look.offset);
    return placed;
}

// Maps the point back through the transform in use, so the margins around the ribbon do not react.
// The state matters, as a pressed tab lies straight and 1 lower; a transform without an inverse
// counts as a miss.
bool PaperTabButton::hitButton(const QPoint& pos) const {
    rebuild();
    bool invertible = false;
    const QTransform back = transformFor(appearance(tone_, paperState())).inverted(&invertible);
    // The pixel's centre, in the ribbon's own coordinates.
    return invertible && ribbon_.contains(back.map(QPointF(pos) + QPointF(0.5, 0.5)));
}

void PaperTabButton::resizeEvent(QResizeEvent* event) {
    PaperButton::resizeEvent(event);
    update();
}

void PaperTabButton::changeEvent(QEvent* event) {
    if (event->type() == QEvent::FontChange)
        builtSize_ = QSize(); // the label is laid out again
    PaperButton::changeEvent(event);
}

void PaperTabButton::paintEvent(QPaintEvent*) {
    rebuild();
    const PaperButtonState state = paperState();
    const Appearance look = appearance(tone_, state);
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setOpacity(look.opacity);
    painter.setTransform(transformFor(look));
    // Hover shares the shadow of rest, so three painters serve four states.
    const ShadowPainter& shadow = state == PaperButtonState::pressed    ? pressedShadow_
                                  : state == PaperButtonState::disabled ? disabledShadow_
                                                                        : restShadow_;
    // The shadow goes first so that the fill covers the part under the ribbon.
    shadow.paint(painter, ribbon_);
    painter.fillPath(ribbon_, look.fill);
    painter.strokePath(ribbon_, QPen(look.edge, 1));
    painter.fillPath(labelOutline_, look.text);
    paintLeadingSymbol(painter, symbolSquare_, look.text);
    if (showsFocusRing())
        paintFocusRing(painter, focusRing_);
}
