/*
 * Turns the model's state, an animal source or an animation pack into display sentences, and
 * scales into slider numbers and percentages. Nothing is stored here: each call reads its
 * arguments afresh, so a caller has to ask again after a change. Most functions are ordered chains
 * of early returns in which the first matching case wins, so moving a test can change the text
 * shown.
 */
#include "windows/animal/AnimalTexts.h"

#include "localization/L10n.h"
#include "model/DozelModel.h"

#include <algorithm>
#include <cmath>

namespace AnimalTexts {

namespace {

// The drawn cat gets no title because caption answers for it with a full sentence before calling
// here.
QString builtinTitle(BuiltinCat cat) {
    switch (cat) {
    case BuiltinCat::drawn:
        return {};
    case BuiltinCat::gingerPajama:
        return L10n::text("橘猫睡衣");
    case BuiltinCat::spaceKitten:
        return L10n::text("太空睡衣小猫");
    }
    return {};
}

// Truncates toward zero, so 29.97 gives "29"; NaN and infinities give "0" because casting them to
// an integer is undefined.
QString integral(double value) {
    return QString::number(std::isfinite(value) ? static_cast<qint64>(value) : 0);
}

} // namespace

// The key is looked up with its placeholder still in it, so translations must keep "{0}"; every
// occurrence is replaced.
QString filled(const char* key, const QString& argument) {
    return L10n::text(key).replace(QStringLiteral("{0}"), argument);
}

QString subtitle(const AnimalSource& source) {
    if (source.isImportedAnimation())
        return L10n::text("播放你导入的 PNG 帧序列，只保存在本机。");
    return L10n::text("导入猫狗照片或动画包，只保存在本机。");
}

QString caption(const DozelModel& model) {
    const AnimalSource focused = model.focusedAnimalChoice();
    if (const auto cat = focused.builtinCat()) {
        if (*cat == BuiltinCat::drawn)
            return L10n::text("当前：原创睡眠猫咪");
        return filled("当前动画：{0}", builtinTitle(*cat));
    }
    if (const auto id = focused.installedID())
        return filled("当前动画：{0}", model.catalogTitle(*id));
    if (focused.isPhoto())
        return L10n::text("当前：你的本地照片");
    // Reached when the choice is neither built in, installed nor a photo; without a pack the name
    // is left empty.
    const auto pack = model.animationPack();
    return filled("当前动画：{0}", pack ? pack->manifest().name : QString());
}

QString provenanceOrigin(const AnimalSource& source) {
    if (source.builtinCat())
        return L10n::text("内置素材，随应用一起打包。");
    if (source.installedID())
        return L10n::text("官方素材，已下载到本机。");
    return L10n::text("你导入的素材，只保存在本机。");
}

QString provenanceCounts(const AnimationPack& pack) {
    const QSizeF canvas = pack.canvasSize();
    return L10n::text("{0} fps · {1} 张帧 · 画布 {2}×{3}")
        .replace(QStringLiteral("{0}"), integral(pack.manifest().fps))
        .replace(QStringLiteral("{1}"), QString::number(pack.frames().size()))
        .replace(QStringLiteral("{2}"), integral(canvas.width()))
        .replace(QStringLiteral("{3}"), integral(canvas.height()));
}

QString photoHint(const DozelModel& model, bool backgroundRemovalSupported) {
    const auto& photo = model.animalPhoto();
    if (!photo)
        return L10n::text("推荐透明背景 PNG。照片使用轻微呼吸与扭动效果，不是动物动作视频。");
    if (photo->hasTransparency)
        return L10n::text("透明像素不接收抚摸与点击。按原始比例显示，不拉伸。");
    if (!backgroundRemovalSupported)
        return L10n::text(
            "这张照片有背景；这个版本的 Dozel 不含自动抠图，可先导出透明 PNG 再导入。");
    // The button's word is translated separately, then inserted into the translated sentence.
    const QString action = L10n::text(model.cutoutAnimalPhoto() ? "重新抠图" : "移除背景");
    return filled("这张照片没有透明背景。可点「{0}」，或导入透明 PNG。", action);
}

QString cutoutStatus(bool removingBackground, bool backgroundRemovalSupported) {
    if (removingBackground)
        return L10n::text("正在本机分离前景…原图保留，取消后不应用结果。");
    if (backgroundRemovalSupported)
        return L10n::text("本地自动抠图，不上传。可能保留多个主体；请先预览边缘。");
    return L10n::text("这个版本的 Dozel 不含自动抠图；仍可导入透明 PNG。");
}

QString percentage(double scale) {
    return QString::number(static_cast<qint64>(std::round(scale * 100))) + QLatin1Char('%');
}

// Clamping comes first, so the result stays within 650 to 1100: 0.5 gives 650 and NaN gives 1000.
int sliderValue(double scale) {
    return static_cast<int>(std::lround(draftScale(scale) * 1000));
}

double draftScale(double value) {
    // Tested before the clamp, which would pass NaN through and turn infinity into 1.1.
    if (!std::isfinite(value))
        return 1.0;
    return std::clamp(value, 0.65, 1.1);
}

// All four conditions must hold, so a pending error alone makes this false.
bool nothingToRestore(const DozelModel& model) {
    return !model.originalAnimalPhoto() && !model.importedPack() &&
           model.animalSource() == AnimalSource::builtIn(BuiltinCat::gingerPajama) &&
           !model.animalError();
}

QString lockReason(const DozelModel& model) {
    if (model.machine().catVisible())
        return L10n::text("休息中不能更换照片或大小。先在设置窗口点「停止」。");
    if (model.removingBackground())
        return L10n::text("正在本机分离前景…原图保留，取消后不应用结果。");
    if (model.importingAnimal())
        return L10n::text("正在导入…");
    if (model.importingAnimation())
        return L10n::text("读取动画…");
    return {};
}

// An error outranks the break note here, while lockReason still reports the break.
std::optional<Notice> notice(const DozelModel& model) {
    if (const auto& error = model.animalError())
        return Notice{*error, true};
    if (model.machine().catVisible())
        return Notice{L10n::text("休息中不能更换照片或大小。先在设置窗口点「停止」。"), false};
    return std::nullopt;
}

} // namespace AnimalTexts
