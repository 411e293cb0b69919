/*
 * Renders the review picture sequences, some with a provenance note beside them. Cat poses are
 * sampled at chosen times or taken from a model; the overlay sequences drive a fresh model on a
 * hand-set clock through calls and dismissals and capture in between. The functions depend on
 * files already in the folder: renderAnimationFixture reads the frames renderMotion writes, and
 * renderScreenLayouts and renderRoamingPhoto read cat-artwork.png. The first failure ends a
 * sequence and leaves the files written so far.
 */
#include "tools/render/ReviewSequences.h"

#include "assets/io/ImageCodec.h"
#include "assets/pack/AnimationPack.h"
#include "assets/photo/AnimalPhoto.h"
#include "core/cat/CatPose.h"
#include "core/overlay/ScreenOverlayLayout.h"
#include "overlay/AnimalArtwork.h"
#include "overlay/CatArtwork.h"
#include "overlay/OverlayView.h"
#include "overlay/ScreenOverlayView.h"
#include "tools/common/SettingsChange.h"
#include "tools/common/ToolFiles.h"
#include "tools/render/ReviewModels.h"
#include "tools/render/ReviewProvenance.h"
#include "tools/render/ReviewWindows.h"

#include <QDir>
#include <QPainter>

#include <array>

namespace ReviewSequences {

namespace {

using PreviewRenderer::capture;
using ReviewModels::failure;

constexpr QSize artSize{600, 330};
constexpr QSize cardSize{640, 420};

// The sequences that the original steps ran on the wall clock get fixed starts of their own.
constexpr Instant screenLayoutsStart = 50000;
constexpr Instant durationsStart = 60000;

QString in(const QString& folder, const QString& name) {
    return QDir(folder).filePath(name);
}

// No clock is passed on, because the pose is worked out beforehand and handed over as a fixed one.
Result captureCat(const CatPose& pose, bool purring, const QString& path) {
    CatArtworkFields fields;
    fields.fixedPose = pose;
    fields.purring = purring;
    CatArtwork cat(fields);
    return capture(cat, artSize, path);
}

// The layout area starts at the origin and has the picture's own size, so the view covers the
// whole capture. Callers that want a picture of one instant pass it as the date as well as setting
// the clock.
Result captureScreen(const ReviewModels::Review& review, QSizeF size, bool animated,
                     std::optional<Instant> date, bool reducedMotion, const QString& path) {
    const ScreenOverlayLayout layout(QRectF(QPointF(), size));
    ScreenOverlayView view(review.model.get(), layout, animated, date, reducedMotion);
    return capture(view, size.toSize(), path, review.clock);
}

// One row of the table of stills. An age is the number of seconds since that action began, and an
// empty one means the action is not going on. The order of the ages is the order in which
// CatPose::sample() takes them.
struct NamedStill {
    const char* name;
    double time;
    std::optional<Seconds> entryAge, petAge, stretchAge, leaveAge;
    bool reducedMotion;
};

} // namespace

Result renderMotion(const QString& folder) {
    const QString frames = in(folder, QStringLiteral("motion-frames"));
    TRY(ToolFiles::makeFolder(frames));
    // After the name and time, each row gives the entry, pet, stretch and leave ages. "sleeping"
    // has none of them, and "reduced-motion" repeats the stretch age of 0.4 so that it can be set
    // against "stretching".
    const std::array<NamedStill, 6> stills{{
        {"entering", 0, 0.15, {}, {}, {}, false},
        {"sleeping", 1, {}, {}, {}, {}, false},
        {"petted", 0.5, {}, 0.5, {}, {}, false},
        {"stretching", 0, {}, {}, 0.4, {}, false},
        {"leaving", 0, {}, {}, {}, 0.4, false},
        {"reduced-motion", 2, {}, {}, 0.4, {}, true},
    }};
    for (const NamedStill& still : stills) {
        const CatPose pose = CatPose::sample(still.time, still.entryAge, still.petAge,
                                             still.stretchAge, still.leaveAge, still.reducedMotion);
        // Purring follows the state the sampled pose reports, not the name of the row.
        TRY(captureCat(
            pose, pose.state == CatMotionState::petted,
            in(folder, QStringLiteral("motion-%1.png").arg(QString::fromLatin1(still.name)))));
    }
    // 72 frames at 12 a second cover 6 s, from t = 0 to 71/12 = 5.92. The three-digit file names
    // are read again by renderAnimationFixture, so the numbering and the times below belong
    // together with its list of frames.
    for (int i = 0; i < 72; ++i) {
        const double t = i / 12.0;
        // Gives the age of an action that runs from `from` up to, but not including, `to`. For 1.5
        // to 2.9, frame 18 (t = 1.5) has age 0, frame 34 (t = 2.83) has 1.33 and frame 35 (t =
        // 2.92) has none.
        auto within = [t](double from, double to) -> std::optional<Seconds> {
            if (t >= from && t < to)
                return t - from;
            return std::nullopt;
        };
        // Frames 0 to 7 carry an entry age; frame 8 is at 0.67 s, past the limit.
        const std::optional<Seconds> entry = t < 0.6 ? std::optional<Seconds>(t) : std::nullopt;
        // Petting covers frames 18 to 34 and the stretch 39 to 47. The departure starts with frame
        // 64 (t = 5.33, age 0.03), and its huge upper limit lets it last to the final frame.
        const CatPose pose =
            CatPose::sample(t, entry, within(1.5, 2.9), within(3.2, 4.0), within(5.3, 1e9), false);
        TRY(captureCat(pose, pose.state == CatMotionState::petted,
                       in(frames, QStringLiteral("%1.png").arg(i, 3, 10, QLatin1Char('0')))));
    }
    return ReviewProvenance::write(
        in(folder, QStringLiteral("motion-provenance.json")),
        {{"source", "Original Dozel Canvas geometry rendered at sampled CatPose times"},
         {"purpose", "Animation review frames, not actual desktop event recordings"},
         {"states", "entering,sleeping,petted,stretching,leaving,reduced-motion"},
         {"frameRate", "12 frames/second, 72 samples, original authoring"},
         {"shipping", "Frames are review-only; app renders paths live, no raster sprite shipped"},
         {"reference", "Not matched to Paw Warden feature videos"}});
}

// Shows a dismissal in the middle of the entry and again in the middle of a stretch. The clock
// stands still between each "before" and "after" picture, so a difference between the two comes
// from dismiss() alone.
Result renderInterruptions(const QString& folder) {
    ReviewModels::Review review = ReviewModels::make(1000);
    DozelModel& model = *review.model;
    ManualClock& clock = *review.clock;
    model.callCat();
    // The overlay counts as presented now, and the clock then moves on, so the first pair is taken
    // 0.15 s after presentation.
    model.setOverlayPresentedAt(clock.now());
    clock.advance(0.15);
    // Builds a new view for each picture, so nothing a view keeps carries over from "before" to
    // "after".
    auto card = [&](const char* name) {
        OverlayView view(&model, true, clock.now());
        return capture(view, cardSize, in(folder, QString::fromLatin1(name)), review.clock);
    };
    TRY(card("motion-entry-before-dismiss.png"));
    model.dismiss();
    TRY(card("motion-entry-after-dismiss.png"));
    // The first break has to be ended before the second call. The clock then runs from 1000.15 to
    // 1001.15 for the call, 1001.85 for the wiggle and 1002.25 for both stretch pictures.
    model.stop();
    clock.advance(1.0);
    model.callCat();
    clock.advance(0.7);
    model.wiggle();
    clock.advance(0.4);
    TRY(captureCat(model.catPose(clock.now(), false), false,
                   in(folder, QStringLiteral("motion-stretch-before-dismiss.png"))));
    model.dismiss();
    TRY(captureCat(model.catPose(clock.now(), false), false,
                   in(folder, QStringLiteral("motion-stretch-after-dismiss.png"))));
    model.stop();
    return {};
}

// Captures one plain break on four canvases, then a break with completeBreak set, then one with an
// imported picture. Each variant ends the running break and calls the cat anew after its change.
Result renderScreenLayouts(const QString& folder) {
    ReviewModels::Review review = ReviewModels::make(screenLayoutsStart);
    DozelModel& model = *review.model;
    changeSettings(model, [](SessionSettings& s) { s.soundEnabled = false; });
    model.callCat();
    const std::pair<const char*, QSizeF> canvases[] = {{"desktop", {1440, 850}},
                                                       {"reference-size", {960, 570}},
                                                       {"small", {320, 240}},
                                                       {"portrait", {600, 900}}};
    // The model is left alone between these captures, so the four pictures differ only in the
    // layout for their canvas.
    for (const auto& [name, size] : canvases)
        TRY(captureScreen(
            review, size, false, std::nullopt, false,
            in(folder, QStringLiteral("screen-overlay-%1.png").arg(QString::fromLatin1(name)))));
    model.stop();
    // Nothing below sets this back, so the photo picture is taken with it on too.
    changeSettings(model, [](SessionSettings& s) { s.completeBreak = true; });
    model.callCat();
    TRY(captureScreen(review, {1440, 850}, false, std::nullopt, false,
                      in(folder, QStringLiteral("screen-overlay-strict.png"))));
    model.stop();
    // If the artwork cannot be read, the sequence fails here with the five screen pictures already
    // written.
    const auto artwork = ReviewModels::readFile(in(folder, QStringLiteral("cat-artwork.png")));
    if (!artwork)
        return std::unexpected(artwork.error());
    model.importAnimalData(*artwork);
    model.callCat();
    TRY(captureScreen(review, {1440, 850}, false, std::nullopt, false,
                      in(folder, QStringLiteral("screen-overlay-photo.png"))));
    model.stop();
    return ReviewProvenance::write(
        in(folder, QStringLiteral("screen-layout-provenance.json")),
        {{"source", "Original Dozel Canvas artwork and its own rasterized import fixture"},
         {"scope", "Screen-layout native view captures, not desktop event recordings"},
         {"reference", "Only large animal and independent corner controls correspond; no "
                       "photographic walking asset copied"},
         {"shipping", "Reference clips and review screenshots are not bundled application "
                      "resources"}});
}

// Imports the drawn cat as if it were a photo, lets it roam with the rainbow outline on and
// captures it at several instants of one break, then draws the outline close up.
Result renderRoamingPhoto(const QString& folder) {
    constexpr Instant start = 10000;
    ReviewModels::Review review = ReviewModels::make(start);
    DozelModel& model = *review.model;
    changeSettings(model, [](SessionSettings& s) { s.soundEnabled = false; });
    const auto artwork = ReviewModels::readFile(in(folder, QStringLiteral("cat-artwork.png")));
    if (!artwork)
        return std::unexpected(artwork.error());
    model.importAnimalData(*artwork);
    // Effect and outline are chosen before the window is captured, so that the settings picture is
    // taken with them in force.
    model.selectPhotoEffect(PhotoEffect::roam);
    model.setRainbowOutline(true);
    TRY(ReviewWindows::animal(review, in(folder, QStringLiteral("roaming-settings.png"))));
    TRY(ReviewWindows::photoNotes(review, in(folder, QStringLiteral("photo-notes-panel.png"))));
    model.callCat();
    model.setOverlayPresentedAt(review.clock->now());
    // The offsets count from the start, not from one another: the clock is set to 10001, 10004,
    // 10008 and 10012, and the offset names the file.
    for (const int offset : {1, 4, 8, 12}) {
        review.clock->set(start + offset);
        model.tick();
        TRY(captureScreen(review, {1440, 850}, true, review.clock->now(), false,
                          in(folder, QStringLiteral("roaming-%1.png").arg(offset))));
    }
    // The clock still stands at offset 12, so this picture can be compared directly with
    // roaming-12.png.
    TRY(captureScreen(review, {1440, 850}, true, review.clock->now(), true,
                      in(folder, QStringLiteral("roaming-reduced-motion.png"))));
    model.stop();
    // The close-up is taken after the break has ended and with the still effect, while the outline
    // stays on.
    model.selectPhotoEffect(PhotoEffect::still);
    {
        AnimalArtwork detail(&model);
        TRY(capture(detail, artSize, in(folder, QStringLiteral("rainbow-outline-detail.png")),
                    review.clock));
    }
    return ReviewProvenance::write(
        in(folder, QStringLiteral("roaming-provenance.json")),
        {{"source",
          "Original Dozel Canvas drawing rasterized as a local transparent import fixture"},
         {"scope",
          "Sampled screen-roaming and Alpha-outline view renders, not real desktop recordings"},
         {"motion", "Original bounded trajectory, not exact reference path or speed"},
         {"outline", "Cached dilation-minus-original Alpha ring; photo interior is not recolored"},
         {"shipping", "No reference media or these review PNGs are application assets"}});
}

Result renderDurationValues(const QString& folder) {
    ReviewModels::Review review = ReviewModels::make(durationsStart);
    // 2220 s is 37 minutes of work, and 720 s below is a 12 minute break.
    changeSettings(*review.model, [](SessionSettings& s) { s.workSeconds = 2220; });
    changeSettings(*review.model, [](SessionSettings& s) { s.breakSeconds = 720; });
    TRY(ReviewWindows::settings(review,
                                in(folder, QStringLiteral("settings-duration-custom.png"))));
    // The demo picture needs a model of its own, because demo is fixed when the model is made. Its
    // durations are left as they come.
    ReviewModels::Review demo = ReviewModels::make(durationsStart, true);
    return ReviewWindows::settings(demo, in(folder, QStringLiteral("settings-duration-demo.png")));
}

// Builds an animation pack from the motion frames, loads it back from disk and plays it through
// one break. Since the pack takes the same path through AnimationPack::load() as any pack folder,
// a mistake in the frames or the manifest shows up here as a failure.
Result renderAnimationFixture(const QString& folder) {
    const QString fixture = in(folder, QStringLiteral("animation-fixture"));
    TRY(ToolFiles::makeFolder(fixture));
    // Numbers of the motion frames to use, in the order the clips need them: six from the entry,
    // four from the quiet time after it, four from petting, eight around the start of the stretch
    // and six from the departure. The manifest below cuts the list by position, so a change here
    // has to be matched there.
    constexpr std::array<int, 28> source{0,  1,  2,  3,  5,  7,  8,  10, 12, 14, 20, 22, 24, 26,
                                         38, 39, 40, 41, 42, 43, 44, 45, 64, 65, 66, 67, 68, 69};
    QStringList names;
    // Renumbers the frames without gaps: i = 10 reads motion-frames/020.png and writes
    // frame-10.png.
    for (int i = 0; i < int(source.size()); ++i) {
        const auto photo = AnimalPhoto::read(
            in(folder,
               QStringLiteral("motion-frames/%1.png").arg(source[i], 3, 10, QLatin1Char('0'))));
        if (!photo)
            return std::unexpected(failure("Dozel.Photo", describe(photo.error())));
        // 480x264 has the same proportions as the 600x330 artwork, so nothing is stretched.
        // Drawing into a fixed rectangle gives this size whatever pixel ratio the frames were
        // captured at.
        QImage frame(480, 264, QImage::Format_RGBA8888_Premultiplied);
        // A new QImage holds undefined pixels, and the painter blends onto them, so they must be
        // cleared first.
        frame.fill(Qt::transparent);
        {
            QPainter painter(&frame);
            painter.setRenderHint(QPainter::SmoothPixmapTransform);
            painter.drawImage(QRectF(0, 0, 480, 264), photo->image);
        }
        const auto png = ImageCodec::encodePng(frame);
        if (!png)
            return std::unexpected(
                failure("Dozel.Photo", describe(PhotoFailure{PhotoError::invalidImage})));
        names << QStringLiteral("frame-%1.png").arg(i, 2, 10, QLatin1Char('0'));
        TRY(ToolFiles::write(in(fixture, names.last()), *png));
    }
    AnimationManifest manifest;
    manifest.version = 1;
    manifest.name = QStringLiteral("原创绘图播放器示例（非摄影猫）");
    manifest.author = QStringLiteral("Dozel");
    manifest.rights =
        QStringLiteral("Original Dozel Canvas review fixture; not reference or stock photography");
    manifest.fps = 12;
    // The slices follow one another without gap or overlap: 6 + 4 + 4 + 8 + 6 = 28, the length of
    // the source list. At 12 fps, entry and leave last 0.5 s each and click 0.67 s.
    manifest.clips = {{QStringLiteral("entry"), names.mid(0, 6)},
                      {QStringLiteral("sleep"), names.mid(6, 4)},
                      {QStringLiteral("pet"), names.mid(10, 4)},
                      {QStringLiteral("click"), names.mid(14, 8)},
                      {QStringLiteral("leave"), names.mid(22, 6)}};
    // The frames are already on disk at this point, so the load that follows finds each file the
    // manifest names.
    TRY(ToolFiles::write(in(fixture, AnimationPack::manifestFileName), manifest.toJson()));
    const auto pack = AnimationPack::load(fixture);
    if (!pack)
        return std::unexpected(failure("Dozel.AnimationPack", describe(pack.error())));

    constexpr Instant start = 20000;
    ReviewModels::Review review = ReviewModels::make(start);
    DozelModel& model = *review.model;
    model.importAnimationPack(*pack);
    TRY(ReviewWindows::animal(review, in(folder, QStringLiteral("animation-pack-settings.png"))));
    model.callCat();
    model.setOverlayPresentedAt(review.clock->now());
    const QSizeF canvas{960, 570};
    // The entry clip lasts 0.5 s, so the first picture falls inside it and the other two after it.
    // The labels are given as text because 1.0 formatted as a number would come out as "1".
    for (const auto& [offset, label] : {std::pair{0.1, "0.1"}, {0.6, "0.6"}, {1.0, "1.0"}}) {
        review.clock->set(start + offset);
        model.tick();
        TRY(captureScreen(
            review, canvas, true, review.clock->now(), false,
            in(folder, QStringLiteral("animation-pack-%1.png").arg(QString::fromLatin1(label)))));
    }
    model.wiggle();
    // 0.3 s is inside the click clip's 0.67 s.
    review.clock->advance(0.3);
    TRY(captureScreen(review, canvas, true, review.clock->now(), false,
                      in(folder, QStringLiteral("animation-pack-click.png"))));
    model.dismiss();
    // 0.2 s is inside the leave clip's 0.5 s, so the picture is taken before the departure has run
    // out.
    review.clock->advance(0.2);
    TRY(captureScreen(review, canvas, true, review.clock->now(), false,
                      in(folder, QStringLiteral("animation-pack-leave.png"))));
    model.stop();
    return ReviewProvenance::write(
        in(folder, QStringLiteral("animation-pack-provenance.json")),
        {{"source", "Original Dozel Canvas animation sampled and resized to 480x264"},
         {"scope", "Folder/manifest/player review fixture, not photographic walk-in or real "
                   "desktop acceptance"},
         {"shipping", "Fixture stays in review output, not packaged as an application resource"},
         {"rights", "Original authoring; no Paw Warden media reused"}});
}

} // namespace ReviewSequences
