// The committed artwork of the two built-in packs keeps the promises the rest of the application
// builds on: the canvas, the frame rate, every clip, short entries and exits, a solid cat where
// the runtime checks click it, and a kitten small enough that a close-up visibly zooms.

#include <QDir>
#include <QFile>
#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QMap>
#include <QRect>
#include <QSet>

#include <algorithm>
#include <array>
#include <gtest/gtest.h>

namespace {

// Compared with a strict greater-than in visibleAt, so alpha 24 is invisible and 25 is visible.
constexpr int visibleAlpha = 24;
constexpr QSize canvas{480, 264};
// The stage has the proportions of the canvas, 600 / 330 = 480 / 264, so a frame fills it at scale
// 1.25 with no margins.
constexpr double stageWidth = 600;
constexpr double stageHeight = 330;
// Art-space points at which the resting animal is clicked.
constexpr std::array<QPointF, 3> restingClicks = {QPointF(348, 191), QPointF(363, 191),
                                                  QPointF(378, 191)};
const QStringList clipNames = {"entry", "sleep", "pet", "click", "leave"};

// A pack as it lies in the source tree, read here with plain Qt calls and not through the
// application's loader. Frames are keyed by file name, so one that several clips share is decoded
// and counted once.
struct CommittedPack {
    QJsonObject manifest;
    QMap<QString, QImage> frames;

    // A missing clip gives an empty list, because Qt turns absent JSON values into empty objects
    // and arrays.
    QStringList clip(const QString& name) const {
        QStringList names;
        for (const QJsonValue& value : manifest.value("clips").toObject().value(name).toArray()) {
            names << value.toString();
        }
        return names;
    }
};

// Problems are recorded as test failures and loading carries on with what there is: without a
// manifest the pack comes back empty, and a frame that cannot be decoded is stored as a null
// image, which the canvas size check then catches.
CommittedPack loadCommitted(const QString& id) {
    const QDir folder(QStringLiteral(DOZEL_SOURCE_DIR "/assets/animations/") + id);
    CommittedPack pack;
    QFile json(folder.filePath("animation.json"));
    if (!json.open(QIODevice::ReadOnly)) {
        ADD_FAILURE() << "no manifest in " << folder.path().toStdString();
        return pack;
    }
    QJsonParseError error;
    pack.manifest = QJsonDocument::fromJson(json.readAll(), &error).object();
    EXPECT_EQ(error.error, QJsonParseError::NoError) << error.errorString().toStdString();
    for (const QString& clip : clipNames) {
        for (const QString& name : pack.clip(clip)) {
            if (!pack.frames.contains(name)) {
                pack.frames.insert(name, QImage(folder.filePath(name), "PNG"));
            }
        }
    }
    return pack;
}

bool visibleAt(const QImage& image, QPoint pixel) {
    return qAlpha(image.pixel(pixel)) > visibleAlpha;
}

QRect visibleBounds(const QImage& image) {
    // A default QRect is null, and uniting it with a rectangle gives that rectangle. An image with
    // no visible pixel therefore returns an empty result.
    QRect bounds;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            if (visibleAt(image, {x, y})) {
                bounds |= QRect(x, y, 1, 1);
            }
        }
    }
    return bounds;
}

// The pixel under an art-space point when the frame is fitted, centred, into the stage.
QPoint pixelUnder(QPointF point, QSize frame) {
    // The smaller ratio makes the whole frame fit. For a 480 by 264 frame both are 1.25 and the
    // origin is (0, 0), so the point (348, 191) becomes (278.4, 152.8) and then pixel (278, 152).
    const double scale = std::min(stageWidth / frame.width(), stageHeight / frame.height());
    const QPointF origin((stageWidth - scale * frame.width()) / 2,
                         (stageHeight - scale * frame.height()) / 2);
    const QPointF pixel = (point - origin) / scale;
    return {int(pixel.x()), int(pixel.y())};
}

// The parameter is the name of a pack folder, so each TEST_P below runs once per committed pack.
class BuiltinPackArt : public testing::TestWithParam<const char*> {};

TEST_P(BuiltinPackArt, KeepsCanvasClipsAndTiming) {
    const CommittedPack pack = loadCommitted(GetParam());
    const QJsonObject& manifest = pack.manifest;
    EXPECT_EQ(manifest.value("version").toInteger(), 1);
    for (const char* key : {"name", "author", "rights"}) {
        // An absent key, a value that is not a string and one of blanks all end up empty here.
        EXPECT_FALSE(manifest.value(key).toString().trimmed().isEmpty()) << key;
    }
    const double fps = manifest.value("fps").toDouble();
    EXPECT_EQ(fps, 12.0);
    for (const QString& clip : clipNames) {
        EXPECT_FALSE(pack.clip(clip).isEmpty()) << clip.toStdString();
    }
    // At 12 frames a second, 0.7 seconds allows 8 frames (0.67 s) but not 9 (0.75 s).
    EXPECT_LE(pack.clip("entry").size() / fps, 0.7);
    EXPECT_LE(pack.clip("leave").size() / fps, 0.7);
    // Counts distinct files, not clip positions, so repeating a frame in a clip costs nothing.
    EXPECT_LE(pack.frames.size(), 32);
    for (auto frame = pack.frames.cbegin(); frame != pack.frames.cend(); ++frame) {
        EXPECT_EQ(frame.value().size(), canvas) << frame.key().toStdString();
        EXPECT_TRUE(frame.value().hasAlphaChannel()) << frame.key().toStdString();
    }
    const QStringList sleep = pack.clip("sleep");
    ASSERT_FALSE(sleep.isEmpty());
    // A name missing from the map would give a null image, whose bounds are empty, so this also
    // fails if the frame was not loaded.
    EXPECT_FALSE(visibleBounds(pack.frames.value(sleep.first())).isEmpty())
        << "the first sleep frame is the chip thumbnail";
}

TEST_P(BuiltinPackArt, RestingFramesAreSolidWhereTheAnimalIsClicked) {
    const CommittedPack pack = loadCommitted(GetParam());
    for (const char* clip : {"sleep", "pet", "click"}) {
        for (const QString& name : pack.clip(clip)) {
            const QImage& frame = pack.frames.value(name);
            for (const QPointF point : restingClicks) {
                // Each resting frame is tested at each point, since a click can arrive during any
                // frame of these clips.
                EXPECT_TRUE(visibleAt(frame, pixelUnder(point, frame.size())))
                    << clip << " " << name.toStdString() << " at " << point.x() << ", "
                    << point.y();
            }
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Committed, BuiltinPackArt,
                         testing::Values("ginger-pajama-full", "space-pajama-kitten"));

TEST(BuiltinPackArtSizes, KittenIsSmallerInItsCanvasThanTheGingerCat) {
    // Unites the bounds over the whole clip, so movement between frames counts toward the animal's
    // size.
    auto sleepBounds = [](const CommittedPack& pack) {
        QRect bounds;
        for (const QString& name : pack.clip("sleep")) {
            bounds |= visibleBounds(pack.frames.value(name));
        }
        return bounds;
    };
    const QRect ginger = sleepBounds(loadCommitted("ginger-pajama-full"));
    const QRect kitten = sleepBounds(loadCommitted("space-pajama-kitten"));
    // The kitten must stay below 80 percent in both directions; against a ginger cat 300 pixels
    // wide it could be at most 239.
    EXPECT_LT(kitten.width(), ginger.width() * 0.8);
    EXPECT_LT(kitten.height(), ginger.height() * 0.8);
}

} // namespace
