// Importing an animation pack folder of the user's own: loaded off the GUI thread, dropped when
// it has become stale, installed by saving the choice first.
#include "localization/L10n.h"
#include "model/DeferredResult.h"
#include "model/DozelModel.h"
#include "model/ModelTexts.h"

#include <QPointer>

namespace {

const char* const animationNotReplaced = "动画未替换：{0}";

} // namespace

void DozelModel::chooseAnimationPack() {
    if (!canEditAnimal() || !fileChooser_)
        return;
    FileChooserRequest request;
    request.kind = FileChooserRequest::Kind::folder;
    request.prompt = L10n::text("导入动画包");
    request.message =
        L10n::text("选择含 animation.json 与 PNG 帧的原创或已授权素材文件夹；最多 32 张不同帧。");

    // A break that begins while the panel is still open also makes the pack stale.
    const qint64 generation = animalSessionGeneration_;
    const QUuid operation = QUuid::createUuid();
    animationImportOperation_ = operation;
    publish(importingAnimation_, true, &DozelModel::importingAnimationChanged);

    fileChooser_->choose(request, [model = QPointer<DozelModel>(this), operation,
                                   generation](std::optional<QString> folder) {
        if (!model || model->animationImportOperation_ != operation)
            return;
        if (folder) {
            model->loadAnimation(*folder, operation, generation, model->packLoader_);
            return;
        }
        model->finishPackImport(operation);
    });
}

void DozelModel::importAnimationFolder(const QString& folder) {
    if (!canEditAnimal()) {
        setAnimalError(L10n::text("请停止休息并等待图片处理结束，再导入动画。"));
        return;
    }
    const QUuid operation = QUuid::createUuid();
    animationImportOperation_ = operation;
    publish(importingAnimation_, true, &DozelModel::importingAnimationChanged);
    loadAnimation(folder, operation, animalSessionGeneration_, packLoader_);
}

void DozelModel::loadAnimation(const QString& folder, QUuid operation, qint64 generation,
                               const PackLoader& loader) {
    whenFinished(
        this, loader(folder), [this, operation, generation](std::optional<PackResult> result) {
            // A cancelled load, or one whose operation is no longer current, ends silently.
            if (result && animationImportOperation_ == operation) {
                if (!*result)
                    setAnimalError(ModelTexts::withDetail(animationNotReplaced, result->error()));
                else if (animalSessionGeneration_ != generation)
                    setAnimalError(L10n::text("读取期间发生了休息，动画未替换。请停止后重试。"));
                else
                    importAnimationPack(**result);
            }
            finishPackImport(operation);
        });
}

void DozelModel::finishPackImport(QUuid operation) {
    if (animationImportOperation_ != operation)
        return;
    animationImportOperation_.reset();
    publish(importingAnimation_, false, &DozelModel::importingAnimationChanged);
}

void DozelModel::importAnimationPack(const AnimationPack& pack) {
    // The panel flow installs while its own import is marked as running, so that flag is no
    // reason to refuse here.
    if (machine_.catVisible() || importingAnimal_ || removingBackground_) {
        setAnimalError(L10n::text("请停止休息并等待图片处理结束，再导入动画。"));
        return;
    }
    AnimalSelection record =
        currentAnimalSelection(std::nullopt, AnimalSource::importedAnimation());
    record.animation = pack.archive();
    if (!saveOrReport(record, animationNotReplaced))
        return;
    publishImportedPack(pack);
    publish(animalSource_, AnimalSource::importedAnimation(), &DozelModel::animalSourceChanged);
    setPreviewingPhotoEffect(false);
    setDepartureDuration(pack.leaveDuration());
    setAnimalError(std::nullopt);
}
