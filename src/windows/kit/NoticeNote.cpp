/*
 * Paints a short notice on a slightly turned scrap of torn paper. textRect does the wrapping for
 * both sides: heightForWidth tells the layout how tall the note must be, and paintEvent sizes the
 * scrap from the same measure.
 */
#include "windows/kit/NoticeNote.h"

#include "style/palette/DozelPalette.h"
#include "style/paper/PaperCard.h"
#include "style/paper/PaperShapes.h"
#include "style/type/TextOutline.h"
#include "style/type/TextStyle.h"

#include <QFontMetrics>
#include <QPainter>

namespace {

constexpr int horizontalPadding = 10;
constexpr int verticalPadding = 7;
constexpr double tilt = -0.3;
constexpr TornPaperShape scrap{61, 0.9};

} // namespace

NoticeNote::NoticeNote(QWidget* parent)
    : QWidget(parent) {
    setFont(dozelType(11, FontWeight::semibold));
    QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
}

// Stores the notice without making the widget visible. A new text may wrap to another number of
// lines, hence the geometry update.
void NoticeNote::show(const QString& text, QColor tone) {
    if (text == text_ && tone == tone_)
        return;
    text_ = text;
    tone_ = tone;
    setAccessibleName(text);
    updateGeometry();
    update();
}

QRect NoticeNote::textRect(int width) const {
    const QFontMetrics metrics(font());
    // At least 1, so a note narrower than its padding still gets a valid box; the large height
    // below leaves the line count open.
    const int inner = std::max(1, width - 2 * horizontalPadding);
    return metrics.boundingRect(QRect(0, 0, inner, 100000), Qt::TextWordWrap, text_);
}

int NoticeNote::heightForWidth(int width) const {
    return textRect(width).height() + 2 * verticalPadding;
}

QSize NoticeNote::sizeHint() const {
    return {504, heightForWidth(504)};
}

void NoticeNote::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // The paper hugs the text: as wide as its longest line plus the padding.
    const QRect lines = textRect(width());
    // Lines measuring 200 by 28 give a paper of 221 by 42: padding of 10 and 7 on each side and
    // one spare pixel of width, capped at the widget's width.
    const QRectF paper(0, 0, std::min(width(), lines.width() + 2 * horizontalPadding + 1),
                       lines.height() + 2 * verticalPadding);
    painter.setTransform(turnAbout(paper.center(), tilt));
    painter.fillPath(scrap.path(paper), DozelPalette::pale);
    // As an outline, so the lines run straight on the turned scrap.
    painter.fillPath(TextOutline::wrapped(text_, font(),
                                          paper.adjusted(horizontalPadding, verticalPadding,
                                                         -horizontalPadding, -verticalPadding),
                                          Qt::AlignLeft | Qt::AlignTop),
                     tone_);
}
