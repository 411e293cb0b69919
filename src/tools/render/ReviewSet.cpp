/*
 * Drives one model through its states and captures a window or card after each change, writing
 * pictures, a sound and fixture files into a single folder. Order matters because later steps feed
 * on earlier output: the cat drawing captured as a PNG is imported as a photo, then read back to
 * build a record that a second model opens. Both models start from the same clock value. The
 * sequences and the type specimen come last, and the closing message is printed only once the
 * whole set has succeeded.
 */
#include "assets/io/ImageCodec.h"
#include "assets/photo/AnimalPhoto.h"
#include "assets/photo/BackgroundRemovalError.h"
#include "assets/selection/AnimalStore.h"
#include "cli/StandardOutput.h"
#include "core/cat/PurrAudio.h"
#include "model/BackgroundWork.h"
#include "overlay/CatArtwork.h"
#include "overlay/OverlayView.h"
#include "tools/acceptance/AcceptanceController.h"
#include "tools/acceptance/AcceptanceView.h"
#include "tools/common/EventPump.h"
#include "tools/common/SettingsChange.h"
#include "tools/common/ToolFiles.h"
#include "tools/render/PreviewRenderer.h"
#include "tools/render/ReviewModels.h"
#include "tools/render/ReviewProvenance.h"
#include "tools/render/ReviewSequences.h"
#include "tools/render/ReviewWindows.h"
#include "tools/render/TypeSpecimen.h"

#include <QDir>
#include <QFuture>
#include <QPainter>
#include <QPromise>

#include <memory>

namespace PreviewRenderer {

namespace {

using ReviewModels::failure;

// The review set's windows and cards move on a clock of their own, so that countdowns and
// animation instants are the same on every run.
constexpr Instant windowsStart = 40000;

constexpr QSize cardSize{640, 420};
constexpr QSize artSize{600, 330};
// How long the removal previews let the model take up a removal before the capture.
constexpr double removalPump = 0.1;

QString in(const QString& folder, const char* name) {
    return QDir(folder).filePath(QString::fromUtf8(name));
}

Result captureCard(const ReviewModels::Review& review, const QString& path) {
    // The card is built anew for each capture, so the picture shows whatever state the model was
    // left in by the calls just before.
    OverlayView card(review.model.get(), false);
    return capture(card, cardSize, path, review.clock);
}

// The acceptance window as a run for this folder opens, before any check.
Result captureAcceptanceIntro(const QString& folder, const QString& path) {
    AcceptanceController controller(folder);
    AcceptanceView view(controller);
    // At its fixed width the view says how much height it needs; minimumHeight takes over when
    // that is less.
    const int height =
        std::max(view.heightForWidth(AcceptanceView::width), AcceptanceView::minimumHeight);
    return capture(view, {AcceptanceView::width, height}, path);
}

// The photo drawn over an opaque pale ground: the same cat as the cutout, without its alpha.
std::expected<AnimalPhoto, DozelError> opaqueFixture(const AnimalPhoto& photo) {
    // A null image here means the photo had an empty size or the pixels could not be allocated. It
    // is caught before painting, since a painter cannot draw on it.
    QImage image(photo.image.size(), QImage::Format_RGBA8888_Premultiplied);
    if (image.isNull())
        return std::unexpected(
            failure("Dozel.Photo", describe(PhotoFailure{PhotoError::invalidImage})));
    // The ground goes down first, at full alpha, and drawing over it keeps every pixel opaque.
    // Where the photo is fully transparent the result is the plain ground, about 214, 224, 237 in
    // 8-bit values; a half-transparent edge pixel becomes a blend of cat and ground.
    image.fill(QColor::fromRgbF(0.84f, 0.88f, 0.93f, 1.0f));
    {
        // The painter's own block ends it before the image is encoded, so all drawing is complete
        // by then.
        QPainter painter(&image);
        // The target rectangle spans the whole image, so the two pictures line up pixel for pixel
        // whatever device pixel ratio the photo carries.
        painter.drawImage(QRect(QPoint(), image.size()), photo.image);
    }
    const auto png = ImageCodec::encodePng(image);
    if (!png)
        return std::unexpected(
            failure("Dozel.Photo", describe(PhotoFailure{PhotoError::invalidImage})));
    // Decoding the bytes just encoded yields a photo made the same way as one from a file, with
    // both its image and the png that the fixture record needs.
    auto decoded = AnimalPhoto::decode(*png);
    if (!decoded)
        return std::unexpected(failure("Dozel.Photo", describe(decoded.error())));
    return *decoded;
}

// Saves a record holding both versions of one picture: the opaque one as the photo and the one
// with alpha as its cutout. Both have the same pixel size, so switching versions changes only the
// background.
Result writeCutoutFixture(const QString& folder, const AnimalPhoto& opaque,
                          const AnimalPhoto& cutout) {
    AnimalSelection record;
    record.png = opaque.png;
    record.scale = 1.0;
    record.cutoutPNG = cutout.png;
    // The record starts on the cutout, so the first capture of the second model shows it selected
    // without a call to the model.
    record.useCutout = true;
    record.effect = PhotoEffect::breathe;
    record.rainbowOutline = false;
    const auto saved = AnimalStore(in(folder, "cutout-fixture.json")).save(record);
    if (!saved)
        return std::unexpected(failure("Dozel.AnimalStore", describe(saved.error())));
    return {};
}

Result renderSet(const QString& folder) {
    // Every later step writes into this folder, so it has to exist first.
    TRY(ToolFiles::makeFolder(folder));
    ReviewModels::Review m1 = ReviewModels::make(windowsStart);
    DozelModel& model = *m1.model;

    // Taken before anything is imported; after the import below, this model no longer shows its
    // default animal.
    TRY(ReviewWindows::animal(m1, in(folder, "animal-settings-default.png")));
    TRY(captureAcceptanceIntro(folder, in(folder, "acceptance-intro.png")));
    TRY(ReviewWindows::settings(m1, in(folder, "settings-idle.png")));
    TRY(ReviewWindows::settingsNotes(m1, in(folder, "settings-notes-panel.png")));
    model.start();
    TRY(ReviewWindows::settings(m1, in(folder, "settings-working.png")));
    model.pause();
    TRY(ReviewWindows::settings(m1, in(folder, "settings-paused.png")));
    model.callCat();
    TRY(ReviewWindows::settings(m1, in(folder, "settings-resting.png")));
    TRY(captureCard(m1, in(folder, "cat-resting.png")));
    // The setting changes first, then the model is stopped and the cat called again, so the next
    // three captures show a call made with completeBreak on.
    changeSettings(model, [](SessionSettings& s) { s.completeBreak = true; });
    model.stop();
    model.callCat();
    TRY(ReviewWindows::settings(m1, in(folder, "settings-complete-break.png")));
    TRY(ReviewWindows::settingsNotes(m1, in(folder, "settings-notes-complete-break.png")));
    TRY(captureCard(m1, in(folder, "cat-complete-break.png")));
    {
        CatArtwork cat;
        // This capture is also an input: it is imported as a photo further down and supplies the
        // alpha for the cutout fixture. Moving or renaming it breaks those steps.
        TRY(capture(cat, artSize, in(folder, "cat-artwork.png"), m1.clock));
    }
    TRY(ToolFiles::write(in(folder, "purr.wav"), PurrAudio::wavData()));

    model.stop();
    const auto artwork = ReviewModels::readFile(in(folder, "cat-artwork.png"));
    if (!artwork)
        return std::unexpected(artwork.error());
    // The model gets the encoded PNG bytes, not a decoded image.
    model.importAnimalData(*artwork);
    TRY(ReviewWindows::animal(m1, in(folder, "animal-settings-imported.png")));
    model.callCat();
    TRY(captureCard(m1, in(folder, "animal-photo-overlay.png")));
    model.stop();
    // Refused: the capture shows the error beside the photo imported before.
    model.importAnimalData(QByteArrayLiteral("invalid"));
    TRY(ReviewWindows::animal(m1, in(folder, "animal-settings-error.png")));

    // Read as a photo this time, because the fixture needs the decoded pixels as well as the
    // bytes.
    const auto photo = AnimalPhoto::read(in(folder, "cat-artwork.png"));
    if (!photo)
        return std::unexpected(failure("Dozel.Photo", describe(photo.error())));
    const auto opaque = opaqueFixture(*photo);
    if (!opaque)
        return std::unexpected(opaque.error());
    // The fixture must be on disk before the second model is made, since that model is given its
    // path.
    TRY(writeCutoutFixture(folder, *opaque, *photo));

    {
        ReviewModels::Review m2 =
            ReviewModels::make(windowsStart, false, in(folder, "cutout-fixture.json"));
        TRY(ReviewWindows::animal(m2, in(folder, "animal-cutout-selected.png")));
        // The model saves the changed record before it applies it.
        m2.model->selectAnimalVersion(false);
        TRY(ReviewWindows::animal(m2, in(folder, "animal-original-selected.png")));

        // A removal that would take a minute: the window shows it in progress.
        auto slowCut = std::make_shared<QPromise<PhotoResult>>();
        // Started but given no result, the promise keeps its future running for as long as the
        // capture needs. A QPromise cannot be copied, so the lambda shares it with this block,
        // which ends it later.
        slowCut->start();
        m2.model->removeAnimalBackground(
            [slowCut](const AnimalPhoto&) { return slowCut->future(); });
        EventPump::pump(removalPump);
        TRY(ReviewWindows::animal(m2, in(folder, "animal-cutout-processing.png")));

        // Given up, then a removal that finds nothing to keep: the window shows why.
        m2.model->cancelBackgroundRemoval();
        // The model lets go first, then the future is ended. Cancelling alone does not mark a
        // future finished; finish() does, so nothing is left waiting when the next removal begins.
        slowCut->future().cancel();
        slowCut->finish();
        // This future already holds its error when the model receives it, so no promise has to be
        // kept alive.
        m2.model->removeAnimalBackground([](const AnimalPhoto&) {
            return QtFuture::makeReadyFuture(
                PhotoResult(std::unexpected(BackgroundRemovalError::noForeground().description())));
        });
        EventPump::pump(removalPump);
        TRY(ReviewWindows::animal(m2, in(folder, "animal-cutout-failure.png")));
    }
    // The same bytes that the fixture record holds as its photo, without the cutout.
    TRY(ToolFiles::write(in(folder, "cutout-engine-input.png"), opaque->png));
    TRY(ReviewProvenance::write(
        in(folder, "photo-preview-provenance.json"),
        {{QStringLiteral("fixture"),
          QStringLiteral(
              "Original Dozel Canvas drawing rasterized by the native preview renderer")},
         {QStringLiteral("purpose"),
          QStringLiteral("Local preview of photo import and original/cutout selection using known "
                         "Canvas alpha; not a real animal photo or Vision segmentation result")},
         {QStringLiteral("shipping"),
          QStringLiteral("Review captures are not application resources")}}));

    // The sequences read files written above, so they cannot move ahead of the fixtures.
    TRY(ReviewSequences::renderMotion(folder));
    TRY(ReviewSequences::renderInterruptions(folder));
    TRY(ReviewSequences::renderScreenLayouts(folder));
    TRY(ReviewSequences::renderRoamingPhoto(folder));
    TRY(ReviewSequences::renderDurationValues(folder));
    TRY(ReviewSequences::renderAnimationFixture(folder));

    {
        TypeSpecimen specimen;
        // No clock is passed, as the specimen's texts and ground do not change with time.
        TRY(capture(specimen, TypeSpecimen::size, in(folder, "type-specimen.png")));
    }
    return {};
}

} // namespace

// An error from any step is returned in place of the message, and a failure to write the message
// is itself returned as the result.
Result render(const QString& folder) {
    TRY(renderSet(folder));
    return StandardOutput::writeLine(QStringLiteral("Rendered native previews to ") + folder);
}

} // namespace PreviewRenderer
