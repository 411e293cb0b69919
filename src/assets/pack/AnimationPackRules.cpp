// The manifest rules of an animation pack, in the order they are checked.
#include "assets/pack/AnimationPack.h"
#include "assets/pack/Graphemes.h"
#include "localization/L10n.h"

#include <QSet>

#include <algorithm>
#include <cmath>

namespace {

std::unexpected<PackError> refuse(const char* reasonKey) {
    return std::unexpected(PackError::invalid(L10n::text(reasonKey)));
}

bool isFilledText(const QString& text, int maxCharacters) {
    return !text.trimmed().isEmpty() && graphemeCount(text) <= maxCharacters;
}

// The longest a clip may play, in seconds; sleep loops and has no limit.
std::optional<double> lengthLimit(AnimationClip clip) {
    switch (clip) {
    case AnimationClip::entry:
        return 5.0;
    case AnimationClip::pet:
    case AnimationClip::click:
    case AnimationClip::leave:
        return 3.0;
    case AnimationClip::sleep:
        return std::nullopt;
    }
    return std::nullopt;
}

const char* lengthReason(AnimationClip clip) {
    switch (clip) {
    case AnimationClip::entry:
        return "入场最多 5 秒";
    case AnimationClip::leave:
        return "离场最多 3 秒";
    default:
        return "互动动作最多 3 秒";
    }
}

// Known clips in their fixed order, then any other name: the reason reported for a manifest
// that breaks several rules is the same every time.
QStringList clipCheckOrder(const QMap<QString, QStringList>& clips) {
    QStringList order;
    for (AnimationClip clip : allAnimationClips) {
        if (clips.contains(toRaw(clip)))
            order.append(toRaw(clip));
    }
    for (const QString& name : clips.keys()) {
        if (!animationClipFromRaw(name))
            order.append(name);
    }
    return order;
}

} // namespace

bool AnimationPack::isValidFrameName(const QString& name) {
    const int length = graphemeCount(name);
    if (length < 1 || length > 120)
        return false;
    // No file system holds a NUL in a name: the system would read the name only up to it.
    if (name.contains(u'/') || name.contains(u'\\') || name.contains(QChar(0)) ||
        name.startsWith(u'.'))
        return false;
    // Leading dots are already refused, so "." and ".." are too; the extension is what follows
    // the last dot.
    const qsizetype dot = name.lastIndexOf(u'.');
    return dot > 0 && name.sliced(dot + 1).toLower() == QLatin1String("png");
}

bool AnimationPack::frameNameLess(const QString& a, const QString& b) {
    const QByteArray left = a.normalized(QString::NormalizationForm_C).toUtf8();
    const QByteArray right = b.normalized(QString::NormalizationForm_C).toUtf8();
    if (left != right)
        return left < right;
    return a.toUtf8() < b.toUtf8(); // canonically equal but different names: still one order
}

std::expected<QStringList, PackError> AnimationPack::validate(const AnimationManifest& manifest) {
    const char* basics = "需要版本 1、名称、作者、授权说明、6–30 fps 和睡眠帧";
    if (manifest.version != 1 || !isFilledText(manifest.name, 80) ||
        !isFilledText(manifest.author, 120) || !isFilledText(manifest.rights, 1000))
        return refuse(basics);
    if (!std::isfinite(manifest.fps) || manifest.fps < 6 || manifest.fps > 30)
        return refuse(basics);
    const auto sleep = manifest.clips.constFind(toRaw(AnimationClip::sleep));
    if (sleep == manifest.clips.cend() || sleep->isEmpty())
        return refuse(basics);

    QSet<QString> distinct;
    for (const QString& clipName : clipCheckOrder(manifest.clips)) {
        const QStringList& frames = manifest.clips[clipName];
        const auto clip = animationClipFromRaw(clipName);
        if (!clip || frames.isEmpty() || frames.size() > 120)
            return refuse("动作名或帧数无效");
        if (const auto limit = lengthLimit(*clip);
            limit && double(frames.size()) / manifest.fps > *limit)
            return refuse(lengthReason(*clip));
        for (const QString& frame : frames) {
            if (!isValidFrameName(frame))
                return refuse("帧名必须是素材包目录内的 PNG 文件名");
            distinct.insert(frame);
        }
    }
    if (distinct.size() > maxDistinctFrames)
        return refuse("最多 32 张不同帧，可在动作中重复引用");

    QStringList names(distinct.begin(), distinct.end());
    std::sort(names.begin(), names.end(), &AnimationPack::frameNameLess);
    return names;
}
