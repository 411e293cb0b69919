#include "overlay/AnimalFrame.h"

#include "overlay/PurrText.h"

#include <QColor>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <optional>

namespace {

bool sameImage(const QImage& a, const QImage& b) {
    return a.cacheKey() == b.cacheKey();
}

// Where two frame images of one size and format differ, in image pixels: for each band of rows,
// the columns from the first to the last pixel that differs. A sleeping animal's frames differ
// in a part of the picture only (the breathing body, the letters), so a change of frame repaints
// that part. Kept for the last pairs asked, as a clip cycles through the same few.
std::vector<QRect> differingPixels(const QImage& a, const QImage& b) {
    struct Pair {
        qint64 first;
        qint64 second;
        std::vector<QRect> rects;
    };
    static std::vector<Pair> kept;
    for (const Pair& pair : kept) {
        if (pair.first == a.cacheKey() && pair.second == b.cacheKey())
            return pair.rects;
    }
    constexpr int bandRows = 8;
    std::vector<QRect> rects;
    const int width = a.width();
    const qsizetype rowBytes = qsizetype(width) * (a.depth() / 8);
    for (int top = 0; top < a.height(); top += bandRows) {
        const int bottom = std::min(top + bandRows, a.height());
        int left = width;
        int right = -1;
        for (int y = top; y < bottom; ++y) {
            const uchar* rowA = a.constScanLine(y);
            const uchar* rowB = b.constScanLine(y);
            if (std::memcmp(rowA, rowB, std::size_t(rowBytes)) == 0)
                continue;
            const auto* pixelsA = reinterpret_cast<const quint32*>(rowA);
            const auto* pixelsB = reinterpret_cast<const quint32*>(rowB);
            int x = 0;
            while (pixelsA[x] == pixelsB[x])
                ++x;
            left = std::min(left, x);
            x = width - 1;
            while (pixelsA[x] == pixelsB[x])
                --x;
            right = std::max(right, x);
        }
        if (right >= left)
            rects.emplace_back(left, top, right - left + 1, bottom - top);
    }
    if (kept.size() >= 64)
        kept.erase(kept.begin());
    kept.push_back({a.cacheKey(), b.cacheKey(), rects});
    return rects;
}

// Art-space rectangles outside which two frames of one pack at one place look the same, or
// nothing when the two images cannot be compared pixel for pixel.
std::optional<std::vector<QRectF>> changedPackAreas(const AnimalFrame::PackImage& from,
                                                    const AnimalFrame::PackImage& to) {
    const QImage& a = from.image;
    const QImage& b = to.image;
    if (from.rect != to.rect || a.size() != b.size() || a.format() != b.format() ||
        a.depth() != 32 || a.isNull())
        return std::nullopt;
    const double sx = from.rect.width() / a.width();
    const double sy = from.rect.height() / a.height();
    std::vector<QRectF> areas;
    // Scaled smoothly, a pixel colours the target up to one source pixel around it.
    for (const QRect& pixels : differingPixels(a, b))
        areas.emplace_back(from.rect.x() + (pixels.x() - 1) * sx,
                           from.rect.y() + (pixels.y() - 1) * sy, (pixels.width() + 2) * sx,
                           (pixels.height() + 2) * sy);
    return areas;
}

bool samePack(const AnimalFrame::PackImage& a, const AnimalFrame::PackImage& b) {
    return sameImage(a.image, b.image) && a.rect == b.rect;
}

bool samePhoto(const AnimalFrame::PhotoImage& a, const AnimalFrame::PhotoImage& b) {
    if (!sameImage(a.image, b.image) || a.rect != b.rect ||
        a.outline.has_value() != b.outline.has_value())
        return false;
    if (!a.outline)
        return true;
    return sameImage(*a.outline, *b.outline) && a.outlineRect == b.outlineRect && a.hue == b.hue;
}

// The outline is a white ring with alpha; multiplied by the hue's colour it becomes a ring of
// that colour. Made at the ring's own resolution and kept for the last hue: the hue turns once
// in 10 s, so a step of 1/360 is below what the eye tells apart.
const QImage& tintedOutline(const QImage& ring, double hue) {
    static qint64 cachedKey = 0;
    static int cachedStep = -1;
    static QImage cached;
    const int step = static_cast<int>(std::lround(hue * 360)) % 360;
    if (ring.cacheKey() != cachedKey || step != cachedStep) {
        cached = ring.convertToFormat(QImage::Format_ARGB32_Premultiplied);
        QPainter painter(&cached);
        painter.setCompositionMode(QPainter::CompositionMode_SourceIn);
        painter.fillRect(cached.rect(), QColor::fromHsvF(step / 360.0f, 0.82f, 0.95f));
        painter.end();
        cachedKey = ring.cacheKey();
        cachedStep = step;
    }
    return cached;
}

// Rows of this many pixels at most per blit: a scaled blit of more rows is shared out among the
// raster engine's worker threads, whose waking costs more than the rows.
constexpr int bandRows = 64;

// `image` scaled smoothly onto `target`, one band of rows at a time, within `reach` (device
// pixels) and, when given, within `parts`; the rest of the painter's device left alone.
void drawInBands(QPainter& painter, const QRectF& target, const QImage& image, const QRect& reach,
                 const QRegion& parts) {
    const QTransform toArt = painter.transform();
    const bool clipped = painter.hasClipping();
    painter.save();
    for (const QRect& part : parts.isEmpty() ? QRegion(reach) : parts) {
        const QRect inside = part & reach;
        for (int top = inside.top(); top <= inside.bottom(); top += bandRows) {
            const QRect band(inside.left(), top, inside.width(),
                             std::min(bandRows, inside.bottom() + 1 - top));
            if (clipped)
                painter.save();
            painter.resetTransform();
            painter.setClipRect(band, clipped ? Qt::IntersectClip : Qt::ReplaceClip);
            painter.setTransform(toArt);
            painter.drawImage(target, image);
            if (clipped)
                painter.restore();
        }
    }
    painter.restore();
}

// Where a picture drawn onto `rect` in the art space can colour device pixels.
QRect deviceReach(const QPainter& painter, const QRectF& rect) {
    return painter.transform().mapRect(rect).toAlignedRect().adjusted(-1, -1, 1, 1);
}

// The frame scaled smoothly onto its rectangle; with `parts`, one band of a part at a time, each
// clipped to its rectangle, the rest of the image left alone.
void paintPack(QPainter& painter, const AnimalFrame::PackImage& pack, const QRegion& parts) {
    if (parts.isEmpty()) {
        painter.drawImage(pack.rect, pack.image);
        return;
    }
    // Beyond the visible pixels and the image's pixel that the smooth scaling mixes in past them
    // the frame is transparent.
    const double bleed = std::max(pack.rect.width() / std::max(pack.image.width(), 1),
                                  pack.rect.height() / std::max(pack.image.height(), 1));
    drawInBands(painter, pack.rect, pack.image,
                deviceReach(painter, pack.visible.adjusted(-bleed, -bleed, bleed, bleed)), parts);
}

// The photo moves as a whole at every frame, so it is blitted in bands even when drawn whole.
void paintPhoto(QPainter& painter, const AnimalFrame::PhotoImage& photo, const QRegion& parts) {
    if (photo.outline) {
        painter.save();
        const QRectF ring = photo.outlineRect.intersected(photo.rect.adjusted(-6, -6, 6, 6));
        painter.setClipRect(photo.rect.adjusted(-6, -6, 6, 6), Qt::IntersectClip);
        painter.setOpacity(painter.opacity() * 0.72);
        drawInBands(painter, photo.outlineRect, tintedOutline(*photo.outline, photo.hue),
                    deviceReach(painter, ring), parts);
        painter.restore();
    }
    drawInBands(painter, photo.rect, photo.image, deviceReach(painter, photo.rect), parts);
}

QRectF photoBounds(const AnimalFrame::PhotoImage& photo) {
    if (!photo.outline)
        return photo.rect;
    return photo.rect.united(photo.outlineRect.intersected(photo.rect.adjusted(-6, -6, 6, 6)));
}

QRectF contentBounds(const AnimalFrame& frame) {
    return std::visit(
        [](const auto& content) -> QRectF {
            using T = std::decay_t<decltype(content)>;
            if constexpr (std::is_same_v<T, CatArtwork::Frame>)
                return CatArtwork::bounds(content);
            else if constexpr (std::is_same_v<T, AnimalFrame::PackImage>)
                return content.visible;
            else if constexpr (std::is_same_v<T, AnimalFrame::PhotoImage>)
                return photoBounds(content);
            else
                return QRectF();
        },
        frame.content);
}

bool sameContent(const AnimalFrame::Content& a, const AnimalFrame::Content& b) {
    if (a.index() != b.index())
        return false;
    if (const auto* cat = std::get_if<CatArtwork::Frame>(&a))
        return *cat == std::get<CatArtwork::Frame>(b);
    if (const auto* pack = std::get_if<AnimalFrame::PackImage>(&a))
        return samePack(*pack, std::get<AnimalFrame::PackImage>(b));
    if (const auto* photo = std::get_if<AnimalFrame::PhotoImage>(&a))
        return samePhoto(*photo, std::get<AnimalFrame::PhotoImage>(b));
    return true;
}

} // namespace

void AnimalFrame::paint(QPainter& painter, const QRegion& parts) const {
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.setRenderHint(QPainter::TextAntialiasing);
    if (const auto* cat = std::get_if<CatArtwork::Frame>(&content)) {
        CatArtwork::drawCat(painter, *cat, parts);
    } else if (const auto* pack = std::get_if<PackImage>(&content)) {
        paintPack(painter, *pack, parts);
    } else if (const auto* photo = std::get_if<PhotoImage>(&content)) {
        paintPhoto(painter, *photo, parts);
    }
    if (purrText)
        PurrText::draw(painter, purrCentre);
    painter.restore();
}

QRectF AnimalFrame::bounds() const {
    QRectF united = contentBounds(*this);
    if (purrText)
        united = united.united(PurrText::rect(purrCentre).adjusted(-2, -2, 2, 2));
    // One point more for the antialiased edge of scaled images.
    return united.adjusted(-1, -1, 1, 1);
}

bool AnimalFrame::sameAs(const AnimalFrame& other) const {
    return purrText == other.purrText && sameContent(content, other.content);
}

std::vector<QRectF> AnimalFrame::changedAreas(const AnimalFrame& next) const {
    if (sameAs(next))
        return {};
    if (sameContent(content, next.content))
        return {PurrText::rect(purrCentre).adjusted(-2, -2, 2, 2)};
    const auto* cat = std::get_if<CatArtwork::Frame>(&content);
    const auto* nextCat = std::get_if<CatArtwork::Frame>(&next.content);
    if (cat && nextCat && purrText == next.purrText)
        return CatArtwork::changedAreas(*cat, *nextCat);
    const auto* pack = std::get_if<PackImage>(&content);
    const auto* nextPack = std::get_if<PackImage>(&next.content);
    if (pack && nextPack && purrText == next.purrText) {
        if (auto areas = changedPackAreas(*pack, *nextPack))
            return *areas;
    }
    return {bounds(), next.bounds()};
}
