/*
 * Turns each refusal into translated text; invalidImage leaves the switch to share the final
 * return, the fallback for any other value.
 */
#include "assets/photo/PhotoError.h"

#include "localization/L10n.h"

QString description(PhotoError error) {
    switch (error) {
    case PhotoError::invalidImage:
        break;
    case PhotoError::tooLarge:
        return L10n::text("图片太大，请使用 20 MB 以内、4000 万像素以内的图片。");
    case PhotoError::invisibleImage:
        return L10n::text("图片完全透明，没有可显示的动物。");
    }
    return L10n::text("无法读取这张图片，请选择 PNG、JPEG 或 HEIC 图片。");
}
