#include "overlay/CatLayers.h"

#include "overlay/DamageGrid.h"

#include <QImage>
#include <QPaintDevice>
#include <QPicture>

#include <algorithm>
#include <array>
#include <cmath>
#include <deque>
#include <optional>
#include <vector>

namespace CatLayers {

namespace {

// The pose numbers a layer's picture depends on; the body's picture is always the resting one.
std::array<double, 4> poseNumbers(Layer layer, const CatPose& pose) {
    switch (layer) {
    case base:
        return {pose.tailAngle, 0, 0, 0};
    case body:
        return {0, 0, 0, 0};
    case backPaw:
        return {pose.pawReach, 0, 0, 0};
    case head:
        return {pose.headTilt, pose.headLift, pose.eyeOpen, pose.pawReach};
    }
    return {};
}

struct Key {
    Layer layer;
    std::array<double, 4> pose;
    // Scale and the fraction of a pixel of the offset of the art space on the device: a
    // picture serves every whole-pixel shift, so the desktop panel's shape measure (which
    // renders each changed region at its own origin) and its paint share the pictures.
    std::array<double, 4> transform;
    double pixelRatio;

    bool operator==(const Key&) const = default;
};

// For each column of a picture, the runs of rows k where row k and row k + 1 differ in that
// column or a neighbouring one: where the picture is not the same colour from one row to the
// next.
struct ColumnEdges {
    std::vector<int> firstRun; // per column, its runs' start in `runs`; one more at the end
    std::vector<std::pair<int, int>> runs; // the first and last k of each run
};

struct Picture {
    Key key;
    QImage image;   // at the device's pixel ratio
    QPointF origin; // its top-left corner in device coordinates (whole pixels), for the whole
                    // part of the offset taken away
    std::optional<ColumnEdges> edges; // worked out when a breath first asks for them
    // Which cells of a damage grid the picture covers with fully opaque pixels, for the last
    // place and grid asked.
    struct Cover {
        QPoint origin;
        int cellSize = 0;
        QRect cells; // in cell units
        std::vector<char> opaque;
    };
    std::optional<Cover> cover;
    // Which tiles of the image hold a pixel that is not fully transparent: a blit elsewhere
    // leaves what lies below as it is, so it is left out.
    std::vector<char> tiles;
    int tileColumns = 0;

    static constexpr int tileSize = 16; // image pixels

    void findTiles() {
        tileColumns = (image.width() + tileSize - 1) / tileSize;
        const int tileRows = (image.height() + tileSize - 1) / tileSize;
        tiles.assign(std::size_t(tileColumns) * std::size_t(tileRows), 0);
        for (int y = 0; y < image.height(); ++y) {
            const auto* row = reinterpret_cast<const QRgb*>(image.constScanLine(y));
            char* line = tiles.data() + std::size_t(y / tileSize) * std::size_t(tileColumns);
            for (int x = 0; x < image.width(); ++x) {
                if (row[x] != 0)
                    line[x / tileSize] = 1;
            }
        }
    }

    // Whether any pixel of `pixels` (image coordinates, inside the image) is not transparent.
    bool paints(const QRect& pixels) const {
        for (int y = pixels.top() / tileSize; y <= pixels.bottom() / tileSize; ++y) {
            const char* line = tiles.data() + std::size_t(y) * std::size_t(tileColumns);
            for (int x = pixels.left() / tileSize; x <= pixels.right() / tileSize; ++x) {
                if (line[x])
                    return true;
            }
        }
        return false;
    }
};

ColumnEdges columnEdges(const QImage& image) {
    const int width = image.width();
    const int height = image.height();
    // Per column, the row pairs that differ, widened by a column on each side: the smooth
    // scaling mixes two neighbouring columns too.
    std::vector<std::vector<std::pair<int, int>>> perColumn(std::size_t(std::max(width, 0)));
    std::vector<char> differs(std::size_t(std::max(width, 0)));
    std::vector<int> open(std::size_t(std::max(width, 0)), -1); // the run being grown
    for (int k = 0; k + 1 < height; ++k) {
        const auto* upper = reinterpret_cast<const QRgb*>(image.constScanLine(k));
        const auto* lower = reinterpret_cast<const QRgb*>(image.constScanLine(k + 1));
        for (int x = 0; x < width; ++x)
            differs[std::size_t(x)] = upper[x] != lower[x];
        for (int x = 0; x < width; ++x) {
            const bool edge = differs[std::size_t(x)] || (x > 0 && differs[std::size_t(x - 1)]) ||
                              (x + 1 < width && differs[std::size_t(x + 1)]);
            int& start = open[std::size_t(x)];
            if (edge && start < 0)
                start = k;
            if (!edge && start >= 0) {
                perColumn[std::size_t(x)].emplace_back(start, k - 1);
                start = -1;
            }
        }
    }
    ColumnEdges edges;
    edges.firstRun.reserve(std::size_t(width) + 1);
    for (int x = 0; x < width; ++x) {
        if (open[std::size_t(x)] >= 0)
            perColumn[std::size_t(x)].emplace_back(open[std::size_t(x)], height - 2);
        edges.firstRun.push_back(int(edges.runs.size()));
        edges.runs.insert(edges.runs.end(), perColumn[std::size_t(x)].begin(),
                          perColumn[std::size_t(x)].end());
    }
    edges.firstRun.push_back(int(edges.runs.size()));
    return edges;
}

// The whole-pixel part of the art space's offset on the device.
QPointF wholeShift(const QTransform& toDevice) {
    return {std::floor(toDevice.dx()), std::floor(toDevice.dy())};
}

// A fraction of a pixel as a key: the same offset reached through another whole shift differs
// in the last bits only.
double fractionKey(double fraction) {
    return std::round(fraction * 4096) / 4096;
}

// Two views of the cat at a time (the overlay and a window's preview) keep all their layers.
constexpr std::size_t keptPictures = 8;

std::deque<Picture>& kept() {
    static std::deque<Picture> pictures;
    return pictures;
}

CatPose pictured(Layer layer, const CatPose& pose) {
    if (layer != body)
        return pose;
    CatPose resting = pose;
    resting.breath = 0;
    return resting;
}

// Where a layer's paint lies in the art space: recorded once as a picture, whose bounds take the
// pens' widths into account.
QRectF artBounds(Layer layer, const CatPose& pose) {
    QPicture picture;
    QPainter recorder(&picture);
    recorder.setRenderHint(QPainter::Antialiasing);
    paint(recorder, layer, pose);
    recorder.end();
    return QRectF(picture.boundingRect()).adjusted(-2, -2, 2, 2);
}

// Made with the art space at its fractional offset only.
Picture make(const Key& key, const QTransform& shiftedToDevice, double pixelRatio,
             const CatPose& pose) {
    const QTransform& toDevice = shiftedToDevice;
    const QRectF device = toDevice.mapRect(artBounds(key.layer, pose));
    const QPointF origin(std::floor(device.left()), std::floor(device.top()));
    const QSize size(static_cast<int>(std::ceil((device.right() - origin.x()) * pixelRatio)),
                     static_cast<int>(std::ceil((device.bottom() - origin.y()) * pixelRatio)));
    Picture made{key, QImage(size, QImage::Format_ARGB32_Premultiplied), origin};
    made.image.fill(Qt::transparent);
    QPainter painter(&made.image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setTransform(toDevice * QTransform::fromTranslate(-origin.x(), -origin.y()) *
                         QTransform::fromScale(pixelRatio, pixelRatio));
    paint(painter, key.layer, pose);
    painter.end();
    made.image.setDevicePixelRatio(pixelRatio);
    made.findTiles();
    return made;
}

Picture& find(const Key& key, const QTransform& toDevice, double pixelRatio, const CatPose& pose) {
    std::deque<Picture>& pictures = kept();
    for (auto found = pictures.begin(); found != pictures.end(); ++found) {
        if (found->key != key)
            continue;
        // The least recently used picture goes first.
        if (found + 1 != pictures.end()) {
            Picture picture = std::move(*found);
            pictures.erase(found);
            pictures.push_back(std::move(picture));
        }
        return pictures.back();
    }
    if (pictures.size() >= keptPictures)
        pictures.pop_front();
    pictures.push_back(make(key, toDevice, pixelRatio, pose));
    return pictures.back();
}

// The picture draw() blits for a layer, and where its top-left corner lies on the device.
struct Placed {
    Picture& picture;
    QPointF origin;
};

Placed placed(Layer layer, const CatPose& pose, const QTransform& toDevice, double pixelRatio) {
    const QPointF shift = wholeShift(toDevice);
    const QTransform shifted = toDevice * QTransform::fromTranslate(-shift.x(), -shift.y());
    const Key key{
        layer,
        poseNumbers(layer, pose),
        {shifted.m11(), shifted.m22(), fractionKey(shifted.dx()), fractionKey(shifted.dy())},
        pixelRatio};
    Picture& picture = find(key, shifted, pixelRatio, pictured(layer, pose));
    return {picture, picture.origin + shift};
}

} // namespace

bool suits(const QPainter& painter) {
    return painter.transform().type() <= QTransform::TxScale && painter.device() != nullptr &&
           (painter.device()->devType() == QInternal::Image ||
            painter.device()->devType() == QInternal::Pixmap ||
            painter.device()->devType() == QInternal::Widget);
}

void draw(QPainter& painter, Layer layer, const CatPose& pose, const QRegion& parts) {
    const QTransform toDevice = painter.transform();
    const auto [picture, origin] =
        placed(layer, pose, toDevice, painter.device()->devicePixelRatioF());

    const QRectF placed(origin, picture.image.deviceIndependentSize());
    // The resting body is scaled about its base line, as the pose scales its outlines.
    const bool scaled = layer == body && pose.breath != 0;
    const QRectF art = scaled ? toDevice.inverted().mapRect(placed) : QRectF();
    const QTransform scaling = scaled ? pose.bodyTransform() * toDevice : QTransform();
    const auto blit = [&] {
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        if (scaled) {
            painter.setTransform(scaling);
            painter.drawImage(art, picture.image);
        } else {
            painter.resetTransform();
            painter.drawImage(origin, picture.image);
        }
    };
    if (parts.isEmpty()) {
        painter.save();
        blit();
        painter.restore();
        return;
    }
    if (!scaled && picture.image.devicePixelRatio() == 1) {
        // Each part straight from its rectangle of the picture: the same pixels as the whole
        // picture clipped to the part, without a clip to set.
        const QPoint corner = origin.toPoint();
        painter.save();
        painter.resetTransform();
        for (const QRect& part : parts) {
            const QRect source = part.translated(-corner).intersected(picture.image.rect());
            if (source.isEmpty() || !picture.paints(source))
                continue;
            painter.drawImage(source.topLeft() + corner, picture.image, source);
        }
        painter.restore();
        return;
    }
    // One pixel more for the smooth scaling's edge.
    const QRect reach =
        (scaled ? scaling.mapRect(art) : placed).toAlignedRect().adjusted(-1, -1, 1, 1);
    // A painter clipped already keeps its clip for each part; one without is clipped to each
    // part in turn, which is far cheaper than saving its whole state each time.
    const bool clipped = painter.hasClipping();
    painter.save();
    for (const QRect& part : parts) {
        if (!part.intersects(reach))
            continue;
        if (clipped) {
            painter.save();
            painter.resetTransform();
            painter.setClipRect(part, Qt::IntersectClip);
            blit();
            painter.restore();
        } else {
            painter.resetTransform();
            painter.setClipRect(part, Qt::ReplaceClip);
            blit();
        }
    }
    painter.restore();
}

void markBreathChange(const QTransform& toDevice, const CatPose& from, const CatPose& to,
                      DamageGrid& grid) {
    auto [picture, origin] = placed(body, from, toDevice, 1);
    if (!picture.edges)
        picture.edges = columnEdges(picture.image);
    const ColumnEdges& edges = *picture.edges;
    // Row v of the picture lands on the device at a + b * v under a pose's breath (b is the
    // breath's vertical scale), as draw() maps the picture's rectangle through the pose.
    const QTransform art = toDevice.inverted();
    const auto rows = [&](const CatPose& pose) {
        const QTransform scaling = pose.bodyTransform() * toDevice;
        const double top = scaling.map(art.map(origin)).y();
        const double next = scaling.map(art.map(origin + QPointF(0, 1))).y();
        return std::pair{top, next - top};
    };
    const auto [fromA, fromB] = rows(from);
    const auto [toA, toB] = rows(to);
    const int left = static_cast<int>(std::floor(origin.x()));
    for (int x = 0; x + 1 < int(edges.firstRun.size()); ++x) {
        for (int i = edges.firstRun[std::size_t(x)]; i < edges.firstRun[std::size_t(x) + 1]; ++i) {
            const auto [first, last] = edges.runs[std::size_t(i)];
            // The centre of device row y lies at t = (y + 0.5 - a) / b in the picture, which
            // mixes rows floor(t - 0.5) and the one below: the two differ for t in
            // [first + 0.5, last + 1.5). A row more each way for the fixed-point rounding of
            // the sampling.
            const double low = first - 0.5;
            const double high = last + 2.5;
            const double upper = std::min(fromA + fromB * low, toA + toB * low) - 0.5;
            const double lower = std::max(fromA + fromB * high, toA + toB * high) - 0.5;
            grid.markColumn(left + x, static_cast<int>(std::floor(upper)),
                            static_cast<int>(std::ceil(lower)));
        }
    }
}

void unmarkHiddenByHead(const QTransform& toDevice, const CatPose& pose, DamageGrid& grid) {
    auto [picture, origin] = placed(head, pose, toDevice, 1);
    const QPoint corner = origin.toPoint();
    const int size = grid.cellSize();
    if (!picture.cover || picture.cover->origin != corner || picture.cover->cellSize != size) {
        Picture::Cover cover{corner, size, {}, {}};
        const QRect pixels(corner, picture.image.size());
        // Only cells wholly inside the picture can be covered.
        const auto cellAbove = [size](int value) { return (value + size - 1) / size; };
        cover.cells =
            QRect(QPoint(cellAbove(pixels.left()), cellAbove(pixels.top())),
                  QPoint((pixels.right() + 1) / size - 1, (pixels.bottom() + 1) / size - 1));
        if (pixels.left() >= 0 && pixels.top() >= 0 && !cover.cells.isEmpty()) {
            cover.opaque.assign(
                std::size_t(cover.cells.width()) * std::size_t(cover.cells.height()), 1);
            for (int y = cover.cells.top() * size; y < (cover.cells.bottom() + 1) * size; ++y) {
                const auto* row =
                    reinterpret_cast<const QRgb*>(picture.image.constScanLine(y - corner.y()));
                char* line = cover.opaque.data() + std::size_t(y / size - cover.cells.top()) *
                                                       std::size_t(cover.cells.width());
                for (int x = cover.cells.left() * size; x < (cover.cells.right() + 1) * size; ++x) {
                    if (qAlpha(row[x - corner.x()]) != 255)
                        line[x / size - cover.cells.left()] = 0;
                }
            }
        } else {
            cover.cells = QRect();
        }
        picture.cover = std::move(cover);
    }
    const Picture::Cover& cover = *picture.cover;
    if (cover.cells.isEmpty())
        return;
    const QRect pixels(cover.cells.topLeft() * size, cover.cells.size() * size);
    grid.unmarkIf(pixels, [&](const QRect& cell) {
        const QPoint at(cell.left() / size, cell.top() / size);
        return cover.cells.contains(at) && cover.opaque[std::size_t(at.y() - cover.cells.top()) *
                                                            std::size_t(cover.cells.width()) +
                                                        std::size_t(at.x() - cover.cells.left())];
    });
}

} // namespace CatLayers
