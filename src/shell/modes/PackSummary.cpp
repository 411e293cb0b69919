/*
 * Builds the summary object from an already loaded pack, taking credits and fps from the manifest,
 * durations and frame count from the pack itself. Nothing is checked here: the fixed "validated"
 * status relies on the caller having loaded the pack successfully first.
 */
#include "shell/modes/PackSummary.h"

#include "assets/pack/AnimationPack.h"
#include "localization/L10n.h"

#include <QJsonArray>

namespace PackSummary {

QJsonObject json(const AnimationPack& pack) {
    const AnimationManifest& manifest = pack.manifest();
    return QJsonObject{
        {QStringLiteral("author"), manifest.author},
        {QStringLiteral("entrySeconds"), pack.entryDuration()},
        {QStringLiteral("fps"), manifest.fps},
        {QStringLiteral("frames"), qint64(pack.frames().size())},
        {QStringLiteral("leaveSeconds"), pack.leaveDuration()},
        {QStringLiteral("limitations"),
         QJsonArray{L10n::text("文件结构通过，不证明摄影质量、授权真实性或真实桌面播放验收")}},
        {QStringLiteral("name"), manifest.name},
        {QStringLiteral("rights"), manifest.rights},
        {QStringLiteral("status"), QStringLiteral("validated")},
    };
}

} // namespace PackSummary
