#include "overlay/CentredText.h"

#include <QFontMetricsF>

#include <algorithm>
#include <vector>

namespace CentredText {

namespace {

struct Measured {
    QFont font;
    QString text;
    double width;
    double height;
};

// The last few texts measured: an animated text asks for the same ones at every frame, and
// shaping them again costs more than the rest of working out what changed.
constexpr std::size_t keptMeasures = 8;

const Measured& measure(const QFont& font, const QString& text) {
    thread_local std::vector<Measured> kept;
    const auto found = std::ranges::find_if(
        kept, [&](const Measured& m) { return m.text == text && m.font == font; });
    if (found != kept.end())
        return *found;
    if (kept.size() >= keptMeasures)
        kept.erase(kept.begin());
    const QFontMetricsF metrics(font);
    kept.push_back(
        {font, text, metrics.horizontalAdvance(text), metrics.ascent() + metrics.descent()});
    return kept.back();
}

} // namespace

QRectF rect(const QFont& font, const QString& text, QPointF centre) {
    const Measured& measured = measure(font, text);
    return {centre.x() - measured.width / 2, centre.y() - measured.height / 2, measured.width,
            measured.height};
}

void draw(QPainter& painter, const QFont& font, const QString& text, QPointF centre) {
    painter.setFont(font);
    const QFontMetricsF metrics(painter.font());
    const double width = metrics.horizontalAdvance(text);
    const double baseline =
        centre.y() - (metrics.ascent() + metrics.descent()) / 2 + metrics.ascent();
    painter.drawText(QPointF(centre.x() - width / 2, baseline), text);
}

} // namespace CentredText
