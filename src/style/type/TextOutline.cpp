#include "style/type/TextOutline.h"

#include <QGlyphRun>
#include <QHash>
#include <QRawFont>
#include <QTextLayout>
#include <QTextOption>

#include <cmath>
#include <limits>
#include <unordered_map>

namespace {

// A glyph's outline, fetched once per face, size and glyph and kept: the font engine shares one
// face between its sizes, and an outline fetched right after another size was in use can come
// back a hair different, which made the same label differ between two drawings. GUI thread
// only, as all drawing of widgets is.
QPainterPath glyphOutline(const QRawFont& face, quint32 glyph) {
    struct Key {
        QString family;
        QString style;
        int weight;
        qint64 size; // 1/64 pixel
        quint32 glyph;
        bool operator==(const Key&) const = default;
    };
    struct KeyHash {
        std::size_t operator()(const Key& key) const {
            return qHashMulti(0, key.family, key.style, key.weight, key.size, key.glyph);
        }
    };
    static std::unordered_map<Key, QPainterPath, KeyHash> outlines;
    const Key key{face.familyName(), face.styleName(), face.weight(),
                  qint64(std::llround(face.pixelSize() * 64)), glyph};
    if (const auto found = outlines.find(key); found != outlines.end())
        return found->second;
    return outlines.emplace(key, face.pathForGlyph(glyph)).first->second;
}

struct Laid {
    QPainterPath outline;
    QSizeF size;
};

// Lays the text out (wrapped when `width` is finite) and collects its glyphs' outlines.
Laid layOut(const QString& text, const QFont& given, double width, Qt::Alignment horizontal) {
    // The outlines as drawn, not as fitted to the pixel grid: the same on every call, whatever
    // the font engine loaded before.
    QFont font = given;
    font.setHintingPreference(QFont::PreferNoHinting);
    QString lines = text;
    lines.replace(QLatin1Char('\n'), QChar::LineSeparator);
    QTextLayout layout(lines, font);
    QTextOption option(horizontal);
    const bool wraps = width < std::numeric_limits<double>::max();
    option.setWrapMode(wraps ? QTextOption::WrapAtWordBoundaryOrAnywhere : QTextOption::NoWrap);
    layout.setTextOption(option);
    layout.setCacheEnabled(true);
    double y = 0;
    double widest = 0;
    layout.beginLayout();
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
        // Unwrapped, the line is as long as it needs (a line without a width lays out nothing).
        line.setLineWidth(wraps ? width : 1e6);
        line.setPosition(QPointF(0, y));
        y += line.height();
        widest = std::max(widest, line.naturalTextWidth());
    }
    layout.endLayout();

    Laid laid;
    laid.outline.setFillRule(Qt::WindingFill);
    for (const QGlyphRun& run : layout.glyphRuns()) {
        const QRawFont face = run.rawFont();
        const QList<quint32> glyphs = run.glyphIndexes();
        const QList<QPointF> positions = run.positions();
        for (qsizetype i = 0; i < glyphs.size(); ++i) {
            QPainterPath glyph = glyphOutline(face, glyphs[i]);
            glyph.translate(positions[i]);
            laid.outline.addPath(glyph);
        }
    }
    laid.size = QSizeF(wraps ? std::min(width, widest) : widest, y);
    return laid;
}

} // namespace

namespace TextOutline {

QPainterPath line(const QString& text, const QFont& font) {
    return layOut(text, font, std::numeric_limits<double>::max(), Qt::AlignLeft).outline;
}

double lineWidth(const QString& text, const QFont& font) {
    return layOut(text, font, std::numeric_limits<double>::max(), Qt::AlignLeft).size.width();
}

QPainterPath wrapped(const QString& text, const QFont& font, const QRectF& box,
                     Qt::Alignment alignment) {
    Laid laid = layOut(text, font, box.width(), alignment & Qt::AlignHorizontal_Mask);
    double top = box.top();
    if (alignment & Qt::AlignVCenter)
        top += (box.height() - laid.size.height()) / 2;
    else if (alignment & Qt::AlignBottom)
        top += box.height() - laid.size.height();
    laid.outline.translate(box.left(), top);
    return laid.outline;
}

QSizeF wrappedSize(const QString& text, const QFont& font, double width) {
    return layOut(text, font, width, Qt::AlignLeft).size;
}

} // namespace TextOutline
