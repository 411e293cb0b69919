/*
 * Gathers what one redraw of the screen overlay needs into a plain value. make() first settles the
 * instant and whether motion is reduced, then derives the placement, the fade and the pose from
 * these two, so the parts of a frame belong together. The helpers above it choose between a
 * computed and a resting presentation and pick the plate's wording.
 */
#include "overlay/ScreenOverlayFrame.h"

#include "localization/L10n.h"
#include "model/DozelModel.h"

#include <algorithm>

namespace {

// Which presentation the animal gets: the fade and slide computed from the stamps, or at rest.
// A pack that plays a leave clip shows its own departure, and its entry clip its own arrival,
// unless motion is reduced.
bool computesPresentation(const DozelModel& model, bool animated, bool reduced) {
    if (!animated)
        return false;
    const auto pack = model.animationPack();
    if (!pack)
        return true;
    if (model.machine().phase() == SessionPhase::leaving)
        return pack->leaveDuration() <= 0 || reduced;
    // Outside the departure a pack's card is at rest, unless reduced motion asks for the computed
    // presentation.
    return reduced;
}

struct DismissalTexts {
    const char* label;
    const char* help;
};

DismissalTexts dismissalTexts(const SessionMachine& machine) {
    // Leaving is tested first, so its wording wins whatever canDismiss() says. The strings are
    // keys that make() passes to L10n::text().
    if (machine.phase() == SessionPhase::leaving)
        return {"正在离开", "猫咪正在离开，请稍等"};
    if (machine.canDismiss())
        return {"结束休息", "猫咪离开并结束本次休息"};
    return {"休息中", "完整休息中，可通过托盘图标停止或退出"};
}

} // namespace

double ScreenOverlayFrame::countdownFontSize(const QRectF& countdown, qsizetype characters) {
    // An empty countdown counts as one character, which avoids a division by zero. Five characters
    // in a rectangle of 100 by 60 give min(32.4, 100 / 3.4 = 29.4, 54), so the width decides.
    const double perCharacter = std::max<qsizetype>(characters, 1) * 0.68;
    return std::min({0.54 * countdown.height(), countdown.width() / perCharacter, 54.0});
}

double ScreenOverlayFrame::dismissalFontSize(const QRectF& dismiss) {
    return std::min(0.38 * dismiss.height(), 13.0);
}

QRectF ScreenOverlayFrame::animalCanvas() const {
    // The slide is in art space units and is scaled to the view's before the canvas moves.
    return placement.canvas.translated(0, presentation.offsetY * placement.scale);
}

ScreenOverlayFrame ScreenOverlayFrame::make(const DozelModel& model,
                                            const ScreenOverlayLayout& layout,
                                            const Request& request) {
    const auto& snapshot = model.screenPresentationSnapshot();
    // A review date comes first, then the presentation snapshot's date, and the model's clock only
    // when there is neither.
    const Instant instant = request.reviewDate ? *request.reviewDate
                            : snapshot         ? snapshot->date
                                               : model.now();
    // A still picture counts as reduced whatever the request or the snapshot says.
    bool reduced = true;
    if (request.animated)
        reduced = request.reviewReducedMotion ||
                  (snapshot ? snapshot->reducedMotion : request.reduceMotion);

    const bool hasPack = model.animationPack().has_value();
    const AnimalPhoto* photo = model.displayedPhoto();
    // The model's effect applies only to a photo shown without a pack; all else gets `breathe`.
    const PhotoEffect effect = !hasPack && photo ? model.photoEffect() : PhotoEffect::breathe;

    const auto presentation =
        computesPresentation(model, request.animated, reduced)
            ? OverlayPresentation(InstantMath::age(model.overlayPresentedAt(), instant),
                                  InstantMath::age(model.leaveStarted(), instant), reduced)
            : OverlayPresentation(std::nullopt, std::nullopt, true);

    AnimalArtworkFields fields;
    fields.animated = request.animated && !reduced;
    fields.closeUpAnimal = false;
    if (!photo)
        fields.fixedCatPose = model.catPose(instant, reduced);
    fields.sampledDate = instant;
    fields.fixedReducedMotion = reduced;

    const bool leaving = model.machine().phase() == SessionPhase::leaving;
    // Kept apart from the text shown: while leaving the card shows "…", but the font size and the
    // spoken text still come from the remaining time.
    const QString countdown = model.countdown();
    const DismissalTexts dismissal = dismissalTexts(model.machine());

    return ScreenOverlayFrame{
        .instant = instant,
        .reduced = reduced,
        .effect = effect,
        .placement =
            ScreenPhotoPlacement(layout, effect, model.photoMotionElapsed(instant), reduced),
        .presentation = presentation,
        .interactive = model.machine().canDismiss(),
        .artworkFields = fields,
        .animal = AnimalArtwork::frameAt(model, fields, instant, request.reduceMotion),
        .countdownText = leaving ? QStringLiteral("…") : countdown,
        .countdownSize = countdownFontSize(layout.countdown, countdown.size()),
        .countdownAccessibleText =
            L10n::text("休息剩余 {0}").replace(QStringLiteral("{0}"), countdown),
        .animalLabel = model.animalAccessibilityLabel(),
        .animalHint = model.animalAccessibilityHint(),
        .dismissalLabel = L10n::text(dismissal.label),
        .dismissalHelp = L10n::text(dismissal.help),
    };
}
