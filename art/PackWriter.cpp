/*
 * Turns a pack design into images, tests them against the rules for packs, and stores them as a
 * folder of PNG files with a JSON manifest. The three steps share one RenderedPack: render fills
 * it, check reads its images and clip lists, and write saves it. Writing doesn't run the check, so
 * a caller that wants to keep a bad pack off the disk must call check first. Both report a problem
 * as a message in std::expected and stop at the first one.
 */
#include "PackWriter.h"

#include <QDir>
#include <QFile>
#include <QImageWriter>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSaveFile>
#include <QSet>

#include <optional>

namespace PackWriter {

namespace {

// Alpha above this counts as visible, as everywhere in the application.
constexpr int visibleAlpha = 24;

// The stage places a 480 by 264 frame over the 600 by 330 point art space at 1.25 points per
// pixel. The application's own checks click the resting animal at these art-space points, so
// they must land on the cat in every frame it can show while resting.
constexpr double pointsPerPixel = 1.25;
// Three points on one row, 15 apart, which is 12 pixels in the frame. All three must be visible,
// so a gap at a single one fails the frame.
constexpr std::array<QPointF, 3> restingHitPoints = {QPointF(348, 191), QPointF(363, 191),
                                                     QPointF(378, 191)};

// Entry and leave must finish within the short window the overlay gives them.
constexpr double longestEntryOrLeave = 0.7;

// Counts drawings, not clip entries; a drawing that plays several times counts once.
constexpr int distinctFrameLimit = 32;

// An alpha of 24 is still invisible and 25 is visible. The coordinates must lie inside the image.
bool visible(const QImage& image, int x, int y) {
    return qAlpha(image.pixel(x, y)) > visibleAlpha;
}

// Stops at the first visible pixel, so only an empty image costs a full scan.
bool anyVisible(const QImage& image) {
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            if (visible(image, x, y)) {
                return true;
            }
        }
    }
    return false;
}

// The first visible pixel on the frame's outermost rows and columns, if any.
std::optional<QPoint> visibleOnBorder(const QImage& image) {
    const int w = image.width();
    const int h = image.height();
    // Top and bottom rows go first, so a drawing that crosses both a row and a side is reported at
    // the row.
    for (int x = 0; x < w; ++x) {
        for (const int y : {0, h - 1}) {
            if (visible(image, x, y)) {
                return QPoint(x, y);
            }
        }
    }
    for (int y = 0; y < h; ++y) {
        for (const int x : {0, w - 1}) {
            if (visible(image, x, y)) {
                return QPoint(x, y);
            }
        }
    }
    return std::nullopt;
}

// Each clip's array keeps playing order and repeats. The clips themselves are not in design order,
// because QJsonObject sorts its keys.
QJsonObject manifest(const PackDesign& design) {
    QJsonObject clips;
    for (const PackClip& clip : design.clips) {
        clips.insert(clip.name, QJsonArray::fromStringList(clip.frames));
    }
    return QJsonObject{{QStringLiteral("version"), 1},
                       {QStringLiteral("name"), design.name},
                       {QStringLiteral("author"), design.author},
                       {QStringLiteral("rights"), design.rights},
                       {QStringLiteral("fps"), design.fps},
                       {QStringLiteral("clips"), clips}};
}

} // namespace

// Paints one image per drawing, in the design's order, however often the clips play it. Nothing is
// judged here; a doubled name passes through and is caught by check.
RenderedPack render(const PackDesign& design) {
    RenderedPack pack{design, {}};
    for (const PackFrame& frame : design.frames) {
        pack.frames.append(
            {frame.name, FrameRenderer::render(design.style, design.stage, frame.pose)});
    }
    return pack;
}

// Goes through the images first and the clips second, because the clip tests look images up by
// name and read fixed pixels, which relies on names being unique and sizes right.
std::expected<void, QString> check(const RenderedPack& pack) {
    const PackDesign& design = pack.design;
    QMap<QString, QImage> images;
    for (const auto& [name, image] : pack.frames) {
        // Two drawings of one name would end up in the same file, the second replacing the first.
        if (images.contains(name)) {
            return std::unexpected(QStringLiteral("%1 is drawn twice").arg(name));
        }
        // Comes before any pixel is read, so the border scan and the hit points below stay inside
        // the image.
        if (image.size() != FrameRenderer::frameSize) {
            return std::unexpected(QStringLiteral("%1 has the wrong canvas size").arg(name));
        }
        // A visible pixel on the edge suggests the drawing goes on beyond it. Fainter traces, up
        // to the alpha limit, are let through.
        if (const auto cut = visibleOnBorder(image)) {
            return std::unexpected(QStringLiteral("%1 is cut off at the frame's edge, at (%2, %3)")
                                       .arg(name)
                                       .arg(cut->x())
                                       .arg(cut->y()));
        }
        images.insert(name, image);
    }
    if (images.size() > distinctFrameLimit) {
        return std::unexpected(QStringLiteral("%1 distinct frames, at most %2 allowed")
                                   .arg(images.size())
                                   .arg(distinctFrameLimit));
    }

    QSet<QString> used;
    QSet<QString> clipNames;
    for (const PackClip& clip : design.clips) {
        clipNames.insert(clip.name);
        // Repeats count towards the time: 8 entries at 12 frames a second last 0.67 s even if they
        // show fewer drawings.
        const double seconds = double(clip.frames.size()) / design.fps;
        const bool oneShotInOut =
            clip.name == QLatin1String("entry") || clip.name == QLatin1String("leave");
        // The tiny margin lets a clip of exactly the longest length pass despite rounding in the
        // division.
        if (oneShotInOut && seconds > longestEntryOrLeave + 1e-9) {
            return std::unexpected(
                QStringLiteral("%1 lasts %2 s").arg(clip.name).arg(seconds, 0, 'g', 3));
        }
        const bool resting = clip.name == QLatin1String("sleep") ||
                             clip.name == QLatin1String("pet") ||
                             clip.name == QLatin1String("click");
        for (const QString& name : clip.frames) {
            // Must come before images[name]: on a missing name that operator would add an empty
            // image to the map, which would also upset the count compared at the end.
            if (!images.contains(name)) {
                return std::unexpected(
                    QStringLiteral("%1 lists the undrawn %2").arg(clip.name, name));
            }
            used.insert(name);
            const QImage& image = images[name];
            // An empty frame would fail the hit points too, but tested here it gets a plainer
            // message.
            if (clip.name == QLatin1String("sleep") && !anyVisible(image)) {
                return std::unexpected(QStringLiteral("sleep frame %1 is empty").arg(name));
            }
            // Entry and leave move the animal away from its resting place and may end on an empty
            // frame, so the hit points don't apply to them.
            if (!resting) {
                continue;
            }
            for (const QPointF point : restingHitPoints) {
                // Converts to frame pixels and drops the fraction: (348, 191) becomes 278.4 and
                // 152.8, so pixel (278, 152) is tested.
                const int x = int(point.x() / pointsPerPixel);
                const int y = int(point.y() / pointsPerPixel);
                if (!visible(image, x, y)) {
                    return std::unexpected(QStringLiteral("%1 frame %2 is see-through at (%3, %4)")
                                               .arg(clip.name, name)
                                               .arg(x)
                                               .arg(y));
                }
            }
        }
    }
    // Clips under other names are allowed; only these five have to exist.
    for (const char* required : {"entry", "sleep", "pet", "click", "leave"}) {
        if (!clipNames.contains(QLatin1String(required))) {
            return std::unexpected(
                QStringLiteral("the %1 clip is missing").arg(QLatin1String(required)));
        }
    }
    // Each used name was found among the images above, so equal counts mean that every drawing is
    // played.
    if (used.size() != images.size()) {
        return std::unexpected(QStringLiteral("some frames are drawn but never played"));
    }
    return {};
}

// The smallest rectangle around everything visible in the clip's drawings taken together. It walks
// the drawings rather than the clip's list, so a repeated one is scanned once. An unknown clip or
// one with nothing visible gives an empty rectangle.
QRect visibleBounds(const RenderedPack& pack, const QString& clip) {
    QRect bounds;
    for (const PackClip& listed : pack.design.clips) {
        if (listed.name != clip) {
            continue;
        }
        for (const auto& [name, image] : pack.frames) {
            if (!listed.frames.contains(name)) {
                continue;
            }
            for (int y = 0; y < image.height(); ++y) {
                for (int x = 0; x < image.width(); ++x) {
                    if (visible(image, x, y)) {
                        // Uniting with an empty rectangle gives the other one, so the first pixel
                        // needs no special case. Pixels (3, 4) and (10, 6) give a rectangle 8 wide
                        // and 3 high.
                        bounds |= QRect(x, y, 1, 1);
                    }
                }
            }
        }
    }
    return bounds;
}

// The manifest is written last, so a new one appears only after all images are saved. An error
// returns at once and leaves the steps already done as they are.
std::expected<void, QString> write(const RenderedPack& pack, const QString& root) {
    QDir folder(QDir(root).filePath(pack.design.folder));
    // Makes the folder itself along with any missing parents, and also succeeds if it already
    // exists.
    if (!folder.mkpath(QStringLiteral("."))) {
        return std::unexpected(QStringLiteral("can't make %1").arg(folder.path()));
    }
    // Frames of an earlier drawing that are no longer used must not linger in the folder.
    for (const QString& stale : folder.entryList({QStringLiteral("*.png")}, QDir::Files)) {
        // Takes out every PNG, including those about to be written again; files of other kinds
        // stay.
        if (!folder.remove(stale)) {
            return std::unexpected(QStringLiteral("can't remove %1").arg(folder.filePath(stale)));
        }
    }
    for (const auto& [name, image] : pack.frames) {
        QImageWriter writer(folder.filePath(name), "png");
        writer.setQuality(0); // the smallest file; PNG stays lossless
        if (!writer.write(image)) {
            return std::unexpected(QStringLiteral("can't write %1: %2")
                                       .arg(folder.filePath(name), writer.errorString()));
        }
    }
    // QSaveFile writes to a temporary file and puts it in place on commit, so a failed write
    // leaves the earlier manifest whole.
    QSaveFile json(folder.filePath(QStringLiteral("animation.json")));
    if (!json.open(QIODevice::WriteOnly)) {
        return std::unexpected(QStringLiteral("can't write %1").arg(json.fileName()));
    }
    json.write(QJsonDocument(manifest(pack.design)).toJson(QJsonDocument::Indented));
    // Also fails if the write before it went wrong, which is why that result isn't tested
    // separately.
    if (!json.commit()) {
        return std::unexpected(QStringLiteral("can't write %1").arg(json.fileName()));
    }
    return {};
}

} // namespace PackWriter
