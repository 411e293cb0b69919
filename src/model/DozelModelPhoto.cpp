// The photo side of the model: importing the user's photo, cutting the animal out of it, choosing
// between the two versions, and the photo's presentation settings.
#include "assets/photo/BackgroundRemoval.h"
#include "localization/L10n.h"
#include "model/DeferredResult.h"
#include "model/DozelModel.h"
#include "model/FailureText.h"
#include "model/ModelTexts.h"

#include <QMetaObject>
#include <QPointer>
#include <QPromise>

#include <algorithm>
#include <cmath>

namespace {

// Both ends are reachable sizes: sanitisedScale clamps to them inclusively.
constexpr double smallestScale = 0.65;
constexpr double largestScale = 1.1;

// Turns 2.0 into 1.1 and 0.2 into 0.65. The finite test has to come first: std::clamp would hand a
// NaN straight back, and an infinity would become a limit instead of 1.0.
double sanitisedScale(double scale) {
    if (!std::isfinite(scale))
        return 1.0;
    return std::clamp(scale, smallestScale, largestScale);
}

// A future that has already finished, for operations that end before they wait.
QFuture<void> finishedFuture() {
    // The promise is finished before it goes out of scope; QPromise cancels its future when it is
    // destroyed unfinished.
    QPromise<void> promise;
    promise.start();
    promise.finish();
    return promise.future();
}

} // namespace

// --- Effect preview and live size --------------------------------------------------------------

void DozelModel::setPreviewingPhotoEffect(bool previewing) {
    // Every assignment restarts or clears the preview, also one that keeps the value.
    photoPreviewStarted_ = previewing ? std::optional<Instant>(clock_->now()) : std::nullopt;
    publish(previewingPhotoEffect_, previewing, &DozelModel::previewingPhotoEffectChanged);
}

void DozelModel::setAnimalScaleDraft(std::optional<double> draft) {
    publish(animalScaleDraft_, draft, &DozelModel::animalScaleDraftChanged);
}

// --- Photo import ------------------------------------------------------------------------------

void DozelModel::chooseAnimalPhoto() {
    // Without a file chooser there is nothing to show, so the call ends before any flag is raised.
    if (!canEditAnimal() || !fileChooser_)
        return;
    FileChooserRequest request;
    request.kind = FileChooserRequest::Kind::file;
    request.mimeTypes = {QStringLiteral("image/png"), QStringLiteral("image/jpeg"),
                         QStringLiteral("image/heic"), QStringLiteral("image/heif")};
    request.message = L10n::text("选择本地动物照片。推荐透明 PNG；普通照片不会自动去除背景。");
    request.prompt = L10n::text("导入照片");

    // Raised before the panel opens, so an animation pack that finishes loading meanwhile is
    // refused by importAnimationPack.
    publish(importingAnimal_, true, &DozelModel::importingAnimalChanged);
    // The panel answers later and may outlive the model, so the callback holds a QPointer and not
    // a bare this.
    fileChooser_->choose(
        request, [model = QPointer<DozelModel>(this)](std::optional<QString> path) {
            if (!model)
                return;
            if (!path) {
                model->publish(model->importingAnimal_, false, &DozelModel::importingAnimalChanged);
                return;
            }
            // The flag is lowered here for the case where importPhotoFile refuses: it then returns
            // without touching the flag this flow raised. After a completed read it is already
            // down.
            model->importPhotoFile(*path, model->photoLoader_, [model] {
                model->publish(model->importingAnimal_, false, &DozelModel::importingAnimalChanged);
            });
        });
}

// The future tells only that the import has ended, also when it was refused or failed; the reason
// goes to setAnimalError. The promise is shared because QPromise can only be moved, while
// std::function needs a copyable callable.
QFuture<void> DozelModel::importAnimalFile(const QString& path, PhotoLoader loader) {
    auto done = std::make_shared<QPromise<void>>();
    done->start();
    importPhotoFile(path, loader ? loader : photoLoader_, [done] { done->finish(); });
    return done->future();
}

// Common path of the panel and importAnimalFile. `after` runs on the refusal path as well as after
// the read, so a waiting caller is released either way.
void DozelModel::importPhotoFile(const QString& path, const PhotoLoader& loader,
                                 std::function<void()> after) {
    // importingAnimal_ is not tested, because the panel flow has already set it for this very
    // import.
    if (machine_.catVisible() || removingBackground_) {
        setAnimalError(L10n::text("请停止休息或等待抠图结束后再导入照片。"));
        after();
        return;
    }
    publish(importingAnimal_, true, &DozelModel::importingAnimalChanged);
    whenFinished(this, loader(path), [this, after](std::optional<PhotoResult> result) {
        // A cancelled read is dropped without a message.
        if (result) {
            if (!*result)
                setAnimalError(result->error());
            else if (auto applied = applyAnimal(**result); !applied)
                setAnimalError(applied.error());
        }
        // Lowered before `after` runs, so whoever waits for the end finds the model no longer
        // importing.
        publish(importingAnimal_, false, &DozelModel::importingAnimalChanged);
        after();
    });
}

// Decodes and applies before it returns, with no loader and no importing flag. A failed decode or
// save leaves the current photo in place and sets the error.
void DozelModel::importAnimalData(const QByteArray& data) {
    if (!canEditAnimal()) {
        setAnimalError(L10n::text("请先停止休息，再更换照片或大小。"));
        return;
    }
    auto photo = AnimalPhoto::decode(data);
    if (!photo) {
        setAnimalError(failureText(photo.error()));
        return;
    }
    if (auto applied = applyAnimal(*photo); !applied)
        setAnimalError(applied.error());
}

// Saves first and publishes second: when the save fails, the error is returned and the model still
// shows what it showed before. Callers put the returned text into the animal error themselves.
std::expected<void, QString> DozelModel::applyAnimal(const AnimalPhoto& photo) {
    // The break may have begun while the photo was read.
    if (machine_.catVisible())
        return std::unexpected(L10n::text("休息已经开始，照片未替换。请停止后重试。"));
    AnimalSelection record = currentAnimalSelection(std::nullopt, AnimalSource::photo());
    record.png = photo.png;
    // A cutout belongs to the photo it was made from, so a new original drops the old one and the
    // choice of it.
    record.cutoutPNG.reset();
    record.useCutout = false;
    if (const auto failure = save(record))
        return std::unexpected(*failure);

    publishOriginalPhoto(photo);
    publishCutoutPhoto(std::nullopt);
    publish(usingCutout_, false, &DozelModel::usingCutoutChanged);
    // Announced once the original, the cutout and usingCutout_ are all set, so a listener never
    // meets the new photo with the old cutout.
    announce(&DozelModel::animalPhotoChanged);
    publish(animalSource_, AnimalSource::photo(), &DozelModel::animalSourceChanged);
    // An imported pack sets its own leave duration; a photo must undo that.
    setDepartureDuration(SessionMachine::minimumDeparture);
    setAnimalScaleDraft(std::nullopt);
    setAnimalError(std::nullopt);
    return {};
}

// --- Cutout ------------------------------------------------------------------------------------

void DozelModel::beginBackgroundRemoval(CutoutProcessor processor) {
    if (!canEditAnimal() || !originalAnimalPhoto() || !BackgroundRemoval::isSupported())
        return;
    // Reserved now and not in the queued call, so the busy flag is up at once and a cancel has an
    // operation to clear.
    const QUuid operation = reserveRemoval();
    CutoutProcessor cut = processor ? std::move(processor) : BackgroundWork::backgroundRemover();
    // Started from the event loop, like a task: a cancel that comes first means it never runs.
    QMetaObject::invokeMethod(
        this,
        [this, photo = *originalAnimalPhoto(), operation, cut = std::move(cut)] {
            // The photo was copied when the removal was requested, and nothing waits for the end,
            // hence the empty callback.
            performRemoval(photo, operation, cut, [] {});
        },
        Qt::QueuedConnection);
}

QFuture<void> DozelModel::removeAnimalBackground(CutoutProcessor processor) {
    // There is no default processor here: a missing one is a refusal. Refusals return a finished
    // future, so waiting on it cannot hang.
    if (!canEditAnimal() || !originalAnimalPhoto() || !processor)
        return finishedFuture();
    const QUuid operation = reserveRemoval();
    auto done = std::make_shared<QPromise<void>>();
    done->start();
    performRemoval(*originalAnimalPhoto(), operation, processor, [done] { done->finish(); });
    return done->future();
}

// The new id replaces any earlier one, which makes a result still under way for the earlier id
// stale. Both entry points pass the id on to performRemoval.
QUuid DozelModel::reserveRemoval() {
    setAnimalScaleDraft(std::nullopt);
    const QUuid operation = QUuid::createUuid();
    removalOperation_ = operation;
    publish(removingBackground_, true, &DozelModel::removingBackgroundChanged);
    setAnimalError(std::nullopt);
    return operation;
}

void DozelModel::cancelBackgroundRemoval() {
    // The processor's work is not interrupted; its result finds its operation gone.
    removalOperation_.reset();
    publish(removingBackground_, false, &DozelModel::removingBackgroundChanged);
}

// A late end of an older operation must not lower the flag of the one that replaced it, so only
// the current id may finish.
void DozelModel::finishRemoval(QUuid operation) {
    if (removalOperation_ != operation)
        return;
    publish(removingBackground_, false, &DozelModel::removingBackgroundChanged);
    removalOperation_.reset();
}

void DozelModel::performRemoval(const AnimalPhoto& photo, QUuid operation,
                                const CutoutProcessor& processor, std::function<void()> after) {
    // Reached when a cancel came between the reservation and the queued start: the processor is
    // never called, but `after` still runs.
    if (removalOperation_ != operation) {
        after();
        return;
    }
    // The photo is captured by value, so the cutout is later saved beside the exact original it
    // was made from.
    whenFinished(
        this, processor(photo), [this, photo, operation, after](std::optional<PhotoResult> result) {
            // A cancelled cutout, or one whose operation was replaced or cleared, ends silently.
            if (result && removalOperation_ == operation) {
                if (!*result)
                    setAnimalError(result->error());
                else if (machine_.catVisible())
                    setAnimalError(L10n::text("休息已开始，抠图未应用。请停止休息后重试。"));
                else
                    applyCutout(photo, **result);
            }
            // Runs for a cancelled cutout too, which would otherwise leave the busy flag up; for a
            // stale id it does nothing.
            finishRemoval(operation);
            after();
        });
}

void DozelModel::applyCutout(const AnimalPhoto& photo, const AnimalPhoto& result) {
    // The two versions must be interchangeable: an 800 by 600 photo accepts only an 800 by 600
    // cutout. A result without transparency is refused as well, since nothing was cut away.
    if (result.image.size() != photo.image.size() || !result.hasTransparency) {
        setAnimalError(BackgroundRemovalError::invalidResult().description());
        return;
    }
    AnimalSelection record = currentAnimalSelection(std::nullopt, AnimalSource::photo());
    // The original is written along with the cutout, so the saved record holds a matching pair to
    // switch between.
    record.png = photo.png;
    record.cutoutPNG = result.png;
    record.useCutout = true;
    // On failure the cutout is dropped and the model keeps showing the current version.
    if (const auto failure = save(record)) {
        setAnimalError(*failure);
        return;
    }
    publishCutoutPhoto(result);
    publish(usingCutout_, true, &DozelModel::usingCutoutChanged);
    publish(animalSource_, AnimalSource::photo(), &DozelModel::animalSourceChanged);
    setDepartureDuration(SessionMachine::minimumDeparture);
    announce(&DozelModel::animalPhotoChanged);
    setAnimalError(std::nullopt);
}

// --- Version and photo settings ----------------------------------------------------------------

void DozelModel::selectAnimalVersion(bool useCutout) {
    // Going back to the original needs only the original; choosing the cutout also needs a stored
    // cutout. Otherwise the call ends without a message.
    if (!canEditAnimal() || !originalPNG_ || (useCutout && !cutoutPNG_))
        return;
    AnimalSelection record = currentAnimalSelection(std::nullopt, AnimalSource::photo());
    record.useCutout = useCutout;
    // Nothing is published unless the choice was saved, so the shown version and the stored one
    // stay in step.
    if (!saveOrReport(record, "无法保存切换，当前照片未改变。{0}"))
        return;
    publish(usingCutout_, useCutout, &DozelModel::usingCutoutChanged);
    // Picking a version also makes the photo the source again, for example after an imported
    // animation, and so the departure duration goes back to the minimum too.
    publish(animalSource_, AnimalSource::photo(), &DozelModel::animalSourceChanged);
    setDepartureDuration(SessionMachine::minimumDeparture);
    announce(&DozelModel::animalPhotoChanged);
    setAnimalScaleDraft(std::nullopt);
    setAnimalError(std::nullopt);
}

// Changes the effect alone: unlike selectAnimalVersion it leaves animalSource_ and the departure
// duration as they are, so it does not switch an animation back to the photo.
void DozelModel::selectPhotoEffect(PhotoEffect effect) {
    if (!canEditAnimal() || !originalPNG_)
        return;
    AnimalSelection record = currentAnimalSelection();
    record.effect = effect;
    if (!saveOrReport(record, "无法保存效果，原设置未变更。{0}"))
        return;
    publish(photoEffect_, effect, &DozelModel::photoEffectChanged);
    setAnimalError(std::nullopt);
}

// Follows selectPhotoEffect: needs an original photo, saves first, and leaves the source
// untouched.
void DozelModel::setRainbowOutline(bool on) {
    if (!canEditAnimal() || !originalPNG_)
        return;
    AnimalSelection record = currentAnimalSelection();
    record.rainbowOutline = on;
    if (!saveOrReport(record, "无法保存轮廓设置，原设置未变更。{0}"))
        return;
    publish(rainbowOutline_, on, &DozelModel::rainbowOutlineChanged);
    setAnimalError(std::nullopt);
}

// Needs no photo, and reports a refusal during a break where the effect and outline setters stay
// silent. The sanitised value is both saved and published, so a request for 3.0 is stored and
// shown as 1.1.
void DozelModel::setAnimalScale(double scale) {
    const double sanitised = sanitisedScale(scale);
    if (!canEditAnimal()) {
        setAnimalError(L10n::text("请先停止休息，再调整大小。"));
        return;
    }
    if (!saveOrReport(currentAnimalSelection(sanitised), "无法保存大小，原设置未变更。{0}"))
        return;
    publish(animalScale_, sanitised, &DozelModel::animalScaleChanged);
    setAnimalError(std::nullopt);
}
