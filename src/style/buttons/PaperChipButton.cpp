/*
 * Draws a small selectable chip from cached geometry. The layout depends on size, text, font and
 * symbol, and rebuild() renews it when one of these has changed; colours, tilt and opacity come
 * from appearance() at each paint, so a change of selection needs just a repaint. Whatever reads
 * the cached members has to call rebuild() first.
 */
#include "style/buttons/PaperChipButton.h"

#include "style/palette/DozelPalette.h"
#include "style/paper/PaperCard.h"
#include "style/type/DozelType.h"
#include "style/type/TextOutline.h"

#include <QEvent>
#include <QFontMetricsF>
#include <QPainter>

#include <cmath>

namespace {

constexpr double horizontalPadding = 10;
constexpr double verticalPadding = 5;
constexpr double radius = 4;
constexpr PaperButton::SymbolSize symbolSize{13, 5};

} // namespace

PaperChipButton::Appearance PaperChipButton::appearance(bool selected, PaperButtonState state) {
    // Selected goes from 0.45 to 0.65 under the pointer, unselected from 0.16 to 0.36.
    const double border = selected ? 0.45 : 0.16;
    // Under the pointer the border darkens a little.
    const double hovered = state == PaperButtonState::hover ? 0.2 : 0;
    return {selected ? DozelPalette::sun : DozelPalette::pale,
            DozelPalette::withOpacity(DozelPalette::ink, border + hovered), selected ? -0.6 : 0.35,
            state == PaperButtonState::disabled ? DozelPalette::withOpacity(DozelPalette::ink, 0.7)
                                                : DozelPalette::ink,
            // A disabled chip keeps its fill, border and tilt, so the choice still shows, but the
            // whole chip pales: faded text alone reads as enabled.
            state == PaperButtonState::pressed    ? 0.85
            : state == PaperButtonState::disabled ? disabledOpacity
                                                  : 1};
}

PaperChipButton::PaperChipButton(const QString& text, bool selected, QWidget* parent)
    : PaperButton(text, parent)
    , selected_(selected) {
    QFont font = DozelType::font(11, FontWeight::medium, false, DozelFace::mono);
    font.setLetterSpacing(QFont::AbsoluteSpacing, 0.66);
    setFont(font);
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
}

void PaperChipButton::setSelected(bool selected) {
    if (selected_ == selected)
        return;
    selected_ = selected;
    update();
}

QSize PaperChipButton::sizeHint() const {
    const QFontMetricsF metrics(font());
    const double label = metrics.horizontalAdvance(text()) + symbolRoom(symbolSize);
    // A label 40 wide gives 40 + 20 + 8 = 68: the margin is added on both sides, outside the chip.
    return QSize(int(std::ceil(label + 2 * horizontalPadding)) + 2 * margin,
                 int(std::ceil(metrics.height() + 2 * verticalPadding)) + 2 * margin);
}

QSize PaperChipButton::minimumSizeHint() const {
    const QFontMetricsF metrics(font());
    const double label = metrics.horizontalAdvance(text()) + symbolRoom(symbolSize);
    // Only the label shrinks, by the same 0.8 that rebuild() gives fitText, so the two have to
    // change together: 40 wide gives 32 + 20 + 8 = 60.
    return QSize(int(std::ceil(label * 0.8 + 2 * horizontalPadding)) + 2 * margin,
                 sizeHint().height());
}

bool PaperChipButton::showsWholeLabel() const {
    rebuild();
    // The fitted text differs from the button's own once it has been cut.
    return label_.text == text();
}

void PaperChipButton::changeEvent(QEvent* event) {
    // An invalid size never equals the widget's, so the next rebuild() lays out anew; comparing
    // size and text alone would miss a new font.
    if (event->type() == QEvent::FontChange)
        builtSize_ = QSize();
    PaperButton::changeEvent(event);
}

void PaperChipButton::rebuild() const {
    if (builtSize_ == size() && builtText_ == text())
        return;
    builtSize_ = size();
    builtText_ = text();
    const QRectF box = QRectF(rect()).adjusted(margin, margin, -margin, -margin);
    chip_ = QPainterPath();
    chip_.addRoundedRect(box, radius, radius);
    // The border is drawn inside the edge.
    border_ = QPainterPath();
    // A pen 1 wide straddles its path, so an inset of 0.5 keeps the stroke within the chip; the
    // radius drops to 3.5 to follow the same corner.
    border_.addRoundedRect(box.adjusted(0.5, 0.5, -0.5, -0.5), radius - 0.5, radius - 0.5);
    focusRing_ = focusRingPath(chip_);
    const double room = symbolRoom(symbolSize);
    label_ = fitText(text(), font(), box.width() - 2 * horizontalPadding, 0.8, room);
    const QFontMetricsF metrics(label_.font);
    // The symbol and the text are centred together.
    const double lead = room * label_.scale;
    const double textWidth = TextOutline::lineWidth(label_.text, label_.font);
    // The text starts one lead into the centred pair: with a centre of 50, a lead of 18 and text
    // 40 wide, the pair spans 21 to 79 and the text begins at 39.
    labelOrigin_ = QPointF(box.center().x() - (lead + textWidth) / 2 + lead,
                           box.center().y() - metrics.height() / 2);
    // On whole points, as upright text would sit: the same picture however the advances were
    // rounded on the way.
    labelOrigin_ = QPointF(std::round(labelOrigin_.x()), std::round(labelOrigin_.y()));
    labelOutline_ = TextOutline::line(label_.text, label_.font).translated(labelOrigin_);
    const double side = symbolSize.side * label_.scale;
    // Measured back from the rounded origin, so the gap to the text stays exact.
    symbolSquare_ = QRectF(labelOrigin_.x() - lead, box.center().y() - side / 2, side, side);
}

void PaperChipButton::paintEvent(QPaintEvent*) {
    rebuild();
    const Appearance look = appearance(selected_, paperState());
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // Applies to everything drawn below, the focus ring included.
    painter.setOpacity(look.opacity);
    painter.setTransform(turnAbout(QRectF(rect()).center(), look.tilt));
    painter.fillPath(chip_, look.fill);
    painter.strokePath(border_, QPen(look.border, 1));
    painter.fillPath(labelOutline_, look.text);
    paintLeadingSymbol(painter, symbolSquare_, look.text);
    if (showsFocusRing())
        paintFocusRing(painter, focusRing_);
}
