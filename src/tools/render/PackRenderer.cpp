/*
 * Draws the review pictures of one animation pack. The pack is imported into a fresh model on a
 * hand-set clock; three windows are captured first, then one break is played through entry, sleep,
 * click, petting and departure. Each stage moves the clock, ticks the model and captures stills,
 * starting from the state and time the stage before it left, so their order matters. A stage whose
 * clip has too few frames is skipped, and the first failure ends the run.
 */
#include "assets/pack/AnimationPack.h"
#include "cli/PrettyJson.h"
#include "cli/StandardOutput.h"
#include "overlay/AnimalArtwork.h"
#include "tools/common/ToolFiles.h"
#include "tools/render/PreviewRenderer.h"
#include "tools/render/ReviewModels.h"
#include "tools/render/ReviewWindows.h"

#include <QDir>
#include <QJsonObject>

#include <algorithm>
#include <optional>

namespace PreviewRenderer {

namespace {

using ReviewModels::failure;

constexpr Instant packStart = 30000;
constexpr QSize artSize{600, 330};

QString in(const QString& folder, const QString& name) {
    return QDir(folder).filePath(name);
}
// The index is padded to two digits, so files sort in playing order: "pack-entry" and 3 give
// "pack-entry-03.png".
QString numbered(const char* prefix, int index) {
    return QStringLiteral("%1-%2.png")
        .arg(QString::fromLatin1(prefix))
        .arg(index, 2, 10, QLatin1Char('0'));
}

// The animal as the break shows it at the clock's instant: the whole frame canvas, motion on.
Result still(const ReviewModels::Review& review, const QString& path) {
    AnimalArtworkFields fields;
    fields.sampledDate = review.clock->now();
    fields.fixedReducedMotion = false;
    AnimalArtwork artwork(review.model.get(), fields);
    return capture(artwork, artSize, path, review.clock);
}

// A clip the pack does not have counts as 0 frames, so callers need only compare numbers.
int countOf(const AnimationFrameCounts& counts, AnimationClip clip) {
    const auto found = counts.find(clip);
    return found == counts.end() ? 0 : found->second;
}

QByteArray summary(const QString& packFolder, const AnimationPack& pack) {
    QJsonObject clips;
    for (auto it = pack.manifest().clips.cbegin(); it != pack.manifest().clips.cend(); ++it)
        clips.insert(it.key(), int(it.value().size()));
    QJsonObject document{
        {QStringLiteral("folder"), packFolder},
        {QStringLiteral("frames"), int(pack.frames().size())},
        {QStringLiteral("clips"), clips},
        {QStringLiteral("scope"),
         QStringLiteral("Native Canvas capture of one animation pack; not real desktop event "
                        "recording")},
    };
    return PrettyJson::write(document).value_or(QByteArray());
}

Result renderPack(const QString& packFolder, const QString& folder) {
    TRY(ToolFiles::makeFolder(folder));
    const auto loaded = AnimationPack::load(packFolder);
    if (!loaded)
        return std::unexpected(failure("Dozel.AnimationPack", describe(loaded.error())));
    const AnimationPack& pack = *loaded;
    const AnimationFrameCounts counts = pack.counts();
    const double fps = pack.manifest().fps;

    ReviewModels::Review review = ReviewModels::make(packStart);
    DozelModel& model = *review.model;
    ManualClock& clock = *review.clock;
    model.importAnimationPack(pack);
    model.start();
    TRY(ReviewWindows::settings(review, in(folder, QStringLiteral("pack-main-window.png"))));
    TRY(ReviewWindows::animal(review, in(folder, QStringLiteral("pack-animal-window.png"))));
    TRY(ReviewWindows::packProvenance(review,
                                      in(folder, QStringLiteral("pack-provenance-panel.png"))));

    model.stop();
    model.callCat();
    // No overlay window opens here to report its appearance, so the instant is set by hand. The
    // entry stills below count from the same instant.
    model.setOverlayPresentedAt(packStart);

    // Six stills spread evenly over the clip, the last one before its end: 12 frames at 12 fps
    // last 1 s and are sampled at 0, 0.17, 0.33, 0.5, 0.67 and 0.83 s.
    if (const int entries = countOf(counts, AnimationClip::entry); entries >= 2) {
        for (int i = 0; i < 6; ++i) {
            clock.set(packStart + entries / fps * i / 6);
            model.tick();
            TRY(still(review, in(folder, numbered("pack-entry", i))));
        }
    }
    clock.set(packStart + pack.entryDuration() + 0.5);
    model.tick();
    TRY(still(review, in(folder, QStringLiteral("pack-sleep.png"))));

    std::optional<Instant> clickEnds;
    if (const int clicks = countOf(counts, AnimationClip::click); clicks >= 1) {
        clickEnds = clock.now() + clicks / fps;
        model.wiggle();
        for (int j = 0; j < 6; ++j) {
            // The stills fall 0.05, 0.15, 0.25, 0.35, 0.45 and 0.55 s after the wiggle, whatever
            // the clip's length.
            clock.advance(j == 0 ? 0.05 : 0.1);
            model.tick();
            TRY(still(review, in(folder, numbered("pack-click", j))));
        }
    }
    // The click action has to be over before the strokes, or they could not start the pet
    // action. 1.5 s covers most click clips; a longer one (a clip may play 3 s) is waited out.
    clock.advance(1.5);
    // The clock now stands 2.05 s after the wiggle. A clip of 24 frames at 8 fps ends at 3 s, so
    // the clock moves on to 3.1 s; one of 12 frames at 12 fps ended at 1 s, and max() keeps the
    // clock from going back.
    if (clickEnds)
        clock.set(std::max(clock.now(), *clickEnds + 0.1));
    model.tick();

    if (countOf(counts, AnimationClip::pet) >= 1) {
        // Two strokes there and back across the middle of the artwork (165 is half its height of
        // 330): 24 samples 0.05 s apart, 1.2 s in all.
        for (int pass = 0; pass < 2; ++pass) {
            for (const double x : {150, 210, 270, 330, 390, 450, 450, 390, 330, 270, 210, 150}) {
                clock.advance(0.05);
                model.samplePointer(x, 165, true);
                model.tick();
            }
        }
        // The action may begin at any of the strokes, so the stills count from the start the model
        // reports, which can lie before the clock's present time.
        const std::optional<Instant> petted = model.pettingStarted();
        if (!petted)
            return std::unexpected(error(RenderError::petNotTriggered));
        for (int k = 0; k < 6; ++k) {
            clock.set(*petted + 0.05 + 0.1 * k);
            model.tick();
            TRY(still(review, in(folder, numbered("pack-pet", k))));
        }
    }

    model.dismiss();
    clock.advance(0.1);
    model.tick();
    if (const int leaves = countOf(counts, AnimationClip::leave); leaves >= 2) {
        // The stills count from the reported start of the departure, not from the clock, which has
        // already moved 0.1 s past the dismissal.
        const std::optional<Instant> leaving = model.leaveStarted();
        if (!leaving)
            return std::unexpected(error(RenderError::leaveNotTriggered));
        for (int i = 0; i < 6; ++i) {
            clock.set(*leaving + leaves / fps * i / 6);
            model.tick();
            TRY(still(review, in(folder, numbered("pack-leave", i))));
        }
    }
    model.stop();
    // Written last, so in a fresh folder the summary is there only when every capture before it
    // succeeded.
    return ToolFiles::write(in(folder, QStringLiteral("pack-render.json")),
                            summary(packFolder, pack));
}

} // namespace

Result renderAnimationPack(const QString& packFolder, const QString& folder) {
    TRY(renderPack(packFolder, folder));
    return StandardOutput::writeLine(QStringLiteral("Rendered pack previews to ") + folder);
}

} // namespace PreviewRenderer
