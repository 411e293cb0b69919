// What the overlay asks the model for the instant it draws or hit-tests, and the pointer samples
// and clicks it reports back.
#include "assets/pack/BuiltinCats.h"
#include "core/animation/AnimationTimeline.h"
#include "core/cat/CatGeometry.h"
#include "core/cat/PurrAudio.h"
#include "localization/L10n.h"
#include "model/DozelModel.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr Seconds purrFeedback = 1.4;
constexpr Seconds shortestClickAction = 0.8;
constexpr Seconds shortestPetAction = 1.4;
constexpr int visibleAlpha = 24; // an alpha above this is a visible pixel

std::optional<Seconds> ageAt(Instant at, std::optional<Instant> start) {
    return InstantMath::age(start, at);
}

// A difference that is not a number counts as no time at all.
Seconds nonNegative(Seconds value) {
    return value > 0 ? value : 0;
}

Seconds actionDuration(const std::optional<AnimationPack>& pack, AnimationClip clip,
                       Seconds shortest) {
    if (!pack)
        return shortest;
    const AnimationFrameCounts counts = pack->counts();
    const auto found = counts.find(clip);
    const int frames = found == counts.end() ? 0 : found->second;
    return std::max(frames / pack->manifest().fps, shortest);
}

} // namespace

std::optional<AnimationPack> DozelModel::animationPack() const {
    return packFor(animalSource_);
}

// Each call asks the sources again; they keep their own caches. A pack folder that did not load
// is not read again until the next release or choice: the overlay asks many times a frame, and a
// damaged pack can take as long as a whole one to refuse.
std::optional<AnimationPack> DozelModel::packFor(const AnimalSource& source) const {
    if (source.isImportedAnimation())
        return importedPack();
    if (source.isPhoto() || source.builtinCat() == BuiltinCat::drawn)
        return std::nullopt;
    if (unloadablePack_ == source)
        return std::nullopt;
    std::optional<AnimationPack> pack;
    if (const auto cat = source.builtinCat())
        pack = BuiltinCats::pack(*cat);
    else if (const auto id = source.installedID(); id && catalogStore_)
        pack = catalogStore_->pack(*id);
    if (!pack)
        unloadablePack_ = source;
    return pack;
}

const AnimalPhoto* DozelModel::displayedPhoto() const {
    if (!animalSource_.isPhoto())
        return nullptr;
    const auto& photo = animalPhoto();
    return photo ? &*photo : nullptr;
}

// The running time of the break's animations: the overlay's presentation during a break, the
// break's start before the overlay stamps it, the effect preview in the windows.
static std::optional<Instant> anchorOf(std::optional<Instant> presented,
                                       std::optional<Instant> rest,
                                       std::optional<Instant> preview) {
    if (presented)
        return presented;
    if (rest)
        return rest;
    return preview;
}

std::optional<AnimationSample> DozelModel::animationSample(Instant at, bool reducedMotion) const {
    const auto pack = animationPack();
    if (!pack)
        return std::nullopt;
    const auto anchor = anchorOf(overlayPresentedAt_, restStarted_, photoPreviewStarted_);
    // Without a break or preview the sleep loop shows as if the entry had finished.
    const Seconds restAge = anchor ? nonNegative(at - *anchor) : pack->entryDuration();
    return AnimationTimeline::sample(pack->counts(), pack->manifest().fps, restAge,
                                     ageAt(at, pettingStarted_), ageAt(at, wiggleStarted_),
                                     ageAt(at, leaveStarted_), reducedMotion);
}

CatPose DozelModel::catPose(Instant at, bool reducedMotion) const {
    // The drawn cat's entry runs from the break's start, not from the overlay's presentation.
    const CatPose pose = CatPose::sample(InstantMath::referenceSeconds(at), ageAt(at, restStarted_),
                                         ageAt(at, pettingStarted_), ageAt(at, wiggleStarted_),
                                         ageAt(at, leaveStarted_), reducedMotion);
    if (departurePose_ && leaveStarted_)
        return pose.departing(*departurePose_, at - *leaveStarted_, reducedMotion);
    return pose;
}

std::optional<PhotoGeometry> DozelModel::photoGeometry(Instant at, bool reducedMotion) const {
    const AnimalPhoto* photo = displayedPhoto();
    if (!photo)
        return std::nullopt;
    return PhotoGeometry(photo->image.size(), animalScaleDraft_.value_or(animalScale_),
                         InstantMath::referenceSeconds(at), ageAt(at, wiggleStarted_),
                         reducedMotion, photoEffect_);
}

Seconds DozelModel::photoMotionElapsed(Instant at) const {
    const auto anchor = anchorOf(overlayPresentedAt_, restStarted_, photoPreviewStarted_);
    if (!anchor)
        return 0;
    const Instant end = leaveStarted_ ? std::min(*leaveStarted_, at) : at;
    return nonNegative(end - *anchor);
}

bool DozelModel::animalContains(QPointF point, Instant at, bool reducedMotion) const {
    if (const auto pack = animationPack()) {
        if (const auto sample = animationSample(at, reducedMotion))
            return pack->contains(point, pack->frame(*sample), AnimationStage::canvas());
    }
    if (const AnimalPhoto* photo = displayedPhoto()) {
        if (const auto geometry = photoGeometry(at, reducedMotion)) {
            const int width = photo->image.width();
            const int height = photo->image.height();
            const auto pixel = geometry->pixel(point, width, height);
            if (!pixel)
                return false;
            const qsizetype index = qsizetype(pixel->y()) * width + pixel->x();
            if (index < 0 || index >= qsizetype(photo->alpha.size()))
                return false;
            return int(std::uint8_t(photo->alpha[index])) > visibleAlpha;
        }
    }
    if (!std::isfinite(point.x()) || !std::isfinite(point.y()))
        return false;
    return CatGeometry::contains(point, catPose(at, reducedMotion));
}

Seconds DozelModel::clickActionDuration() const {
    return actionDuration(animationPack(), AnimationClip::click, shortestClickAction);
}

Seconds DozelModel::petActionDuration() const {
    return actionDuration(animationPack(), AnimationClip::pet, shortestPetAction);
}

// --- Interaction -------------------------------------------------------------------------------

void DozelModel::samplePointer(double x, double y, bool inside) {
    if (machine_.phase() != SessionPhase::resting) {
        petting_.reset();
        return;
    }
    const Instant at = clock_->now();
    if (!petting_.sample(x, y, inside, at))
        return;

    publish(purrUntil_, std::optional<Instant>(at + purrFeedback), &DozelModel::purrUntilChanged);

    const auto pack = animationPack();
    const bool clickRunning =
        pack && wiggleStarted_ && at - *wiggleStarted_ < clickActionDuration();
    const bool petRunning = pettingStarted_ && at - *pettingStarted_ < petActionDuration();
    if (!clickRunning && !petRunning)
        publish(pettingStarted_, std::optional<Instant>(at), &DozelModel::pettingStartedChanged);

    const bool soundOn = settings_.soundEnabled;
    emit interactionDidOccur(DozelInteraction::purr(soundOn));

    if (!soundOn)
        return;
    if (!sound_ && makePurrPlayer_)
        sound_ = makePurrPlayer_(PurrAudio::wavData());
    if (sound_ && !sound_->isPlaying())
        sound_->play();
}

void DozelModel::wiggle() {
    if (machine_.phase() != SessionPhase::resting)
        return;
    const Instant at = clock_->now();
    if (wiggleStarted_ && !(at - *wiggleStarted_ > clickActionDuration()))
        return;
    publish(wiggleStarted_, std::optional<Instant>(at), &DozelModel::wiggleStartedChanged);
    // The click clip replaces a running pet clip.
    if (animationPack())
        publish(pettingStarted_, std::optional<Instant>(), &DozelModel::pettingStartedChanged);
    emit interactionDidOccur(DozelInteraction::wiggle());
}

// --- Accessibility -----------------------------------------------------------------------------

QString DozelModel::animalAccessibilityLabel() const {
    if (const auto cat = animalSource_.builtinCat()) {
        switch (*cat) {
        case BuiltinCat::drawn:
            return L10n::text("休息猫咪");
        case BuiltinCat::gingerPajama:
            return L10n::text("橘猫睡衣");
        case BuiltinCat::spaceKitten:
            return L10n::text("太空睡衣小猫");
        }
    }
    if (const auto id = animalSource_.installedID()) {
        // The installed cat's name is already in the interface language.
        for (const InstalledCat& cat : installedCats_) {
            if (cat.id == *id)
                return cat.displayName;
        }
        return L10n::text("休息猫咪");
    }
    if (animalSource_.isPhoto())
        return L10n::text("你的动物照片");
    return L10n::text("你的动物动画");
}

QString DozelModel::animalAccessibilityHint() const {
    if (animalSource_.builtinCat() == BuiltinCat::drawn)
        return L10n::text("点击伸懒腰，用鼠标来回抚摸会呼噜");
    if (animalSource_.isPhoto())
        return L10n::text("点击照片会扭动，用鼠标来回抚摸会呼噜");
    return L10n::text("点击播放素材包互动动作，用鼠标抚摸会呼噜");
}
