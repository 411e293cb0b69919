/*
 * Turns session and animal state into localized texts and, for the two action buttons, into states
 * as well. The functions keep no state of their own: the result follows from the arguments, the
 * language lookup and, for an installed cat, the model's catalog. Numbers go into translated
 * patterns by replacing {0}, so a translation can put the number where its grammar needs it.
 */
#include "windows/settings/SettingsTexts.h"

#include "localization/L10n.h"
#include "model/DozelModel.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace SettingsTexts {
namespace {

// Truncates toward zero; a value that is not a number reads as 0 and one beyond the integers is
// held at their end, so no setting can make the conversion undefined.
qint64 truncated(double value) {
    // Checked before the clamp, since NaN compares false with both limits and would pass through
    // to the cast.
    if (std::isnan(value))
        return 0;
    // Just under the largest qint64, about 9.22e18, so the cast stays in range at both ends.
    constexpr double limit = 9.0e18;
    return static_cast<qint64>(std::trunc(std::clamp(value, -limit, limit)));
}

} // namespace

QString durationValue(double seconds) {
    // 59.9 reads as 59 seconds and 150 as 2 minutes. NaN fails this comparison and reads as 0
    // minutes.
    if (seconds < 60)
        return L10n::text("{0} 秒").replace(QStringLiteral("{0}"),
                                            QString::number(truncated(seconds)));
    return minutesItem(truncated(seconds / 60));
}

QString minutesItem(qint64 minutes) {
    return L10n::text("{0} 分钟").replace(QStringLiteral("{0}"), QString::number(minutes));
}

QString changeNote(SessionPhase phase, bool activeCompleteBreak) {
    if (phase != SessionPhase::resting)
        return L10n::text("时长与完整休息的修改从下一阶段生效。");
    // The flag counts during a rest alone; the other phases have returned above.
    if (activeCompleteBreak)
        return L10n::text("本轮完整休息，可停止或退出；其余修改从下一阶段生效。");
    return L10n::text("本轮可提前结束；其余修改从下一阶段生效。");
}

QString interactionHint(bool demo, bool hasAnimationPack, bool hasDisplayedPhoto) {
    if (demo)
        return L10n::text("演示：专注 10 秒，休息 20 秒。");
    if (hasAnimationPack)
        return L10n::text("鼠标来回抚摸 · 点击播放互动动画");
    if (hasDisplayedPhoto)
        return L10n::text("鼠标来回抚摸 · 点击照片轻微扭动");
    return L10n::text("鼠标来回抚摸 · 点击猫咪伸懒腰");
}

QString chipTitle(const AnimalSource& source, const DozelModel& model) {
    // The kinds are tried in turn: built-in cat, installed cat, imported animation. Whatever
    // matches none of them is titled as the local photo.
    if (const auto cat = source.builtinCat()) {
        switch (*cat) {
        case BuiltinCat::drawn:
            return L10n::text("手绘猫咪");
        case BuiltinCat::gingerPajama:
            return L10n::text("橘猫睡衣");
        case BuiltinCat::spaceKitten:
            return L10n::text("太空睡衣小猫");
        }
    }
    if (const auto id = source.installedID())
        return model.catalogTitle(*id);
    if (source.isImportedAnimation())
        return L10n::text("你的动物动画");
    return L10n::text("你的本地照片");
}

QString animalLinkTitle(bool photoIsTheAnimal) {
    return photoIsTheAnimal ? L10n::text("更换动物照片…") : L10n::text("动物与照片…");
}

PrimaryAction primaryAction(SessionPhase phase, bool canDismiss) {
    using Operation = PrimaryAction::Operation;
    switch (phase) {
    case SessionPhase::idle:
        return {L10n::text("开始专注"), Operation::start, true, true, false};
    case SessionPhase::working:
        return {L10n::text("暂停计时"), Operation::pause, true, true, false};
    case SessionPhase::paused:
        return {L10n::text("继续专注"), Operation::resume, true, true, false};
    case SessionPhase::resting:
        // canDismiss affects just the enabled flag; the shortcut flag stays true through the whole
        // rest.
        return {L10n::text("让猫咪回去"), Operation::dismiss, canDismiss, false, true};
    case SessionPhase::leaving:
        // Leaving shares the disabled result below the switch, which also gives the function a
        // return value for a phase outside the cases.
        break;
    }
    return {L10n::text("猫咪正在离开…"), Operation::none, false, false, false};
}

CallButton callButton(bool catVisible) {
    if (catVisible)
        return {L10n::text("猫咪已经在桌面"), false};
    return {L10n::text("现在就叫猫咪来"), true};
}

} // namespace SettingsTexts
