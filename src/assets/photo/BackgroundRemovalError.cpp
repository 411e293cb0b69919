/*
 * Maps each kind of cutout failure to one translated text for the user.
 */
#include "assets/photo/BackgroundRemovalError.h"

#include "localization/L10n.h"

QString BackgroundRemovalError::description() const {
    switch (kind) {
    case Kind::engineFailure:
        return L10n::text("本机分割引擎未能完成处理。原图未更改；请稍后重试或使用透明 PNG。");
    case Kind::unsupportedSystem:
        return L10n::text("这个版本的 Dozel 不含自动抠图。你仍可导入透明 PNG。");
    case Kind::noForeground:
        return L10n::text("没有识别到可分离的主体。原图未更改，请尝试背景更简单的照片。");
    // Leaves for the text after the switch, which thereby also answers for a value outside the
    // enumerators.
    case Kind::invalidResult:
        break;
    }
    return L10n::text("抠图结果无效或没有透明背景。原图未更改，请换一张照片重试。");
}
