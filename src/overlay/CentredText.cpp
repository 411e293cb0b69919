#include "overlay/CentredText.h"

#include <QFontMetricsF>
#include <QPaintDevice>

#include <algorithm>
#include <vector>

namespace CentredText {

namespace {

struct Measured {
    QFont font;
    QString text;
    int dpi; // the device's the font is resolved against, or 0 for a font as made
    double width;
    double ascent;
    double height;
};

// The last few texts measured: an animated text asks for the same ones at every frame, and
// shaping them again costs more than the rest of working out what changed.
constexpr std::size_t keptMeasures = 8;

// Fonts that differ only in the resolution they are resolved against compare equal, so the
// device's resolution is part of what is looked up.
const Measured& measure(const QFont& font, const QString& text, int dpi) {
    thread_local std::vector<Measured> kept;
    const auto found = std::ranges::find_if(
        kept, [&](const Measured& m) { return m.dpi == dpi && m.text == text && m.font == font; });
    if (found != kept.end())
        return *found;
    if (kept.size() >= keptMeasures)
        kept.erase(kept.begin());
    const QFontMetricsF metrics(font);
    kept.push_back({font, text, dpi, metrics.horizontalAdvance(text), metrics.ascent(),
                    metrics.ascent() + metrics.descent()});
    return kept.back();
}

} // namespace

QRectF rect(const QFont& font, const QString& text, QPointF centre) {
    const Measured& measured = measure(font, text, 0);
    return {centre.x() - measured.width / 2, centre.y() - measured.height / 2, measured.width,
            measured.height};
}

void draw(QPainter& painter, const QFont& font, const QString& text, QPointF centre) {
    painter.setFont(font);
    // Measured as resolved for the painter's device, as it is drawn.
    const QPaintDevice* device = painter.device();
    const Measured& measured = measure(painter.font(), text, device ? device->logicalDpiY() : 0);
    const double baseline = centre.y() - measured.height / 2 + measured.ascent;
    painter.drawText(QPointF(centre.x() - measured.width / 2, baseline), text);
}

} // namespace CentredText
