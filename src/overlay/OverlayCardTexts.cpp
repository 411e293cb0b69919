/*
 * Builds the card's texts afresh from the model's phase, photo, countdown and whether the break
 * can be dismissed. Nothing is kept between calls, so two results can be compared to see whether a
 * text changed.
 */
#include "overlay/OverlayCardTexts.h"

#include "localization/L10n.h"
#include "model/DozelModel.h"

OverlayCardTexts OverlayCardTexts::of(const DozelModel& model) {
    const bool leaving = model.machine().phase() == SessionPhase::leaving;
    const bool photo = model.displayedPhoto() != nullptr;
    const bool canDismiss = model.machine().canDismiss();
    const QString countdown = model.countdown();
    OverlayCardTexts texts;
    texts.title = L10n::text(leaving ? "待会儿见" : "陪你休息一会儿");
    texts.subtitle = L10n::text(leaving ? "猫咪回去睡了"
                                : photo ? "抚摸会呼噜，点击会扭动"
                                        : "抚摸会呼噜，点击伸个懒腰");
    texts.badge = leaving ? QStringLiteral("…") : countdown;
    // The time goes in after translation, so the text looked up stays the same while the countdown
    // runs, and a translation can place {0} where its grammar needs it.
    texts.badgeAccessible = L10n::text("休息剩余 {0}").replace(QStringLiteral("{0}"), countdown);
    texts.canSendBack = canDismiss;
    texts.sendBack = L10n::text(canDismiss ? "回去吧" : "休息中");
    texts.sendBackHelp = L10n::text(canDismiss ? "结束这次休息" : "完整休息结束后猫咪会自动离开");
    texts.animalLabel = L10n::text(photo ? "你的动物照片" : "睡着的猫咪");
    texts.animalHint = L10n::text(photo ? "点击让照片轻微扭动，也可以用鼠标来回抚摸"
                                        : "点击让猫咪伸个懒腰，也可以用鼠标来回抚摸");
    texts.animalHelp =
        L10n::text(photo ? "点击扭一扭；用鼠标来回抚摸" : "点击伸个懒腰；用鼠标来回抚摸");
    return texts;
}
