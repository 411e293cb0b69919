/*
 * Turns a pack folder or an archive into a checked pack whose frames are re-encoded as PNG.
 * Loading from a folder only gathers the manifest and the frame bytes into an archive, then passes
 * it to decode, so both sources meet the same rules there. Decoding works on the frames in
 * parallel, then judges the results one after another, so the error reported doesn't depend on
 * which thread finished first. The remaining methods answer playback questions from the manifest,
 * the clip lists and the decoded frames.
 */
#include "assets/pack/AnimationPack.h"

#include "assets/io/BoundedFile.h"
#include "assets/io/ImageCodec.h"
#include "localization/L10n.h"

#include <QSet>
#include <QtConcurrent/QtConcurrentMap>

#include <algorithm>

namespace {

PackError invalid(const char* reasonKey) {
    return PackError::invalid(L10n::text(reasonKey));
}

// A refused read of a pack file: the platform's own error when the file could not be examined
// or read, one of the pack's reasons when it is not a plain file within its limit.
PackLoadError packReadError(const BoundedFile::Error& error) {
    using Kind = BoundedFile::Error::Kind;
    switch (error.kind) {
    case Kind::notPlainFile:
        return invalid("素材文件不能是链接或目录");
    case Kind::cannotOpen:
        return invalid("素材不能跟随链接或无法读取");
    case Kind::notRegular:
        return invalid("素材必须为普通文件");
    case Kind::tooLarge:
        return invalid("文件超出大小限制");
    case Kind::system:
        break;
    }
    return error.file;
}

qint64 totalBytes(const QMap<QString, QByteArray>& files) {
    qint64 total = 0;
    for (const QByteArray& bytes : files)
        total += bytes.size();
    return total;
}

// What one frame's own work found. Decoding comes before the checks across frames (canvas size,
// pixel budget) and reading alpha and encoding after them, so the two kinds of failure are kept
// apart to report the first broken rule in the order the rules are checked.
struct DecodedFrame {
    enum class Failure { none, notAFrame, undecodable, noAlpha, noEncoder, cannotSave };
    Failure decodeFailure = Failure::none;
    Failure laterFailure = Failure::none;
    AnimationFrame frame;
    std::optional<QRect> visible;
};

// Runs on several threads at once, so it touches only its argument and its own result. Failures
// are recorded instead of reported, because the caller decides which frame's failure comes first.
DecodedFrame decodeFrame(const QByteArray& bytes) {
    using Failure = DecodedFrame::Failure;
    DecodedFrame result;
    auto withinSide = [](int side) { return side >= 1 && side <= AnimationPack::maxFrameSide; };
    // The cheap checks run first, and the stored pixel size is compared with the limit before the
    // image is decoded, so an oversized picture is refused without its pixels being unpacked.
    const auto stored = bytes.size() <= AnimationPack::frameByteLimit &&
                                ImageCodec::sniff(bytes) == ImageFormat::png
                            ? ImageCodec::pixelSize(bytes, ImageFormat::png)
                            : std::nullopt;
    if (!stored || !withinSide(stored->width()) || !withinSide(stored->height())) {
        result.decodeFailure = Failure::notAFrame;
        return result;
    }
    const auto image =
        ImageCodec::decode(bytes, ImageFormat::png, AnimationPack::maxFrameSide,
                           double(AnimationPack::maxFrameSide) * AnimationPack::maxFrameSide);
    if (!image) {
        result.decodeFailure = Failure::undecodable;
        return result;
    }
    // Set before the steps that can fail later, because the caller checks canvas size and pixel
    // budget before it looks at `laterFailure`.
    result.frame.size = image->size();

    auto alpha = alphaBytes(*image);
    if (!alpha) {
        result.laterFailure = Failure::noAlpha;
        return result;
    }
    result.visible = visibleBounds(*alpha, image->width());
    // One entry per pixel in row order: in an image 100 wide, the pixel at x 3, y 2 is entry 2 *
    // 100 + 3 = 203.
    result.frame.visible.reserve(alpha->size());
    for (const std::uint8_t value : *alpha)
        result.frame.visible.push_back(isVisibleAlpha(value));
    auto png = ImageCodec::encodePng(*image);
    if (!png) {
        result.laterFailure = png.error() == ImageCodec::EncodeFailure::noEncoder
                                  ? Failure::noEncoder
                                  : Failure::cannotSave;
        return result;
    }
    result.frame.png = *png;
    return result;
}

PackError frameFailure(DecodedFrame::Failure failure, const QString& name) {
    using Failure = DecodedFrame::Failure;
    switch (failure) {
    case Failure::notAFrame:
        return invalid("每帧必须是 512 × 512 以内、2 MB 以内的 PNG");
    case Failure::undecodable:
        // The name goes in after translation, so each language can place it where its sentence
        // needs it.
        return PackError::invalid(
            L10n::text("无法解码帧 {0}").replace(QStringLiteral("{0}"), name));
    case Failure::noAlpha:
        return invalid("无法读取帧透明度");
    case Failure::noEncoder:
        return invalid("无法转换帧");
    case Failure::cannotSave:
    // Callers ask only about a real failure; `none` is listed so that the switch covers the whole
    // enum.
    case Failure::none:
        break;
    }
    return invalid("无法保存帧");
}

} // namespace

std::expected<AnimationPack, PackLoadError> AnimationPack::load(const QString& folderPath) {
    auto folder = BoundedFile::Folder::open(folderPath);
    if (!folder)
        return std::unexpected(PackLoadError(folder.error().file));
    auto manifestBytes = folder->read(manifestFileName, manifestByteLimit);
    if (!manifestBytes)
        return std::unexpected(packReadError(manifestBytes.error()));
    auto manifest = AnimationManifest::fromJson(*manifestBytes);
    if (!manifest)
        return std::unexpected(manifest.error());
    // Validation comes before any frame is read, and the names it returns are the files the loop
    // below opens.
    auto names = validate(*manifest);
    if (!names)
        return std::unexpected(names.error());

    AnimationArchive archive{*manifest, {}};
    qint64 total = 0;
    for (const QString& name : *names) {
        auto bytes = folder->read(name, frameByteLimit);
        if (!bytes)
            return std::unexpected(packReadError(bytes.error()));
        total += bytes->size();
        // Checked after each file, so reading stops at the first one that crosses the limit and at
        // most one frame beyond it is held.
        if (total > allFramesByteLimit)
            return std::unexpected(invalid("所有帧合计不能超过 20 MB"));
        archive.frames.insert(name, *bytes);
    }
    auto pack = decode(archive);
    if (!pack)
        return std::unexpected(pack.error());
    return *pack;
}

std::expected<AnimationPack, PackError> AnimationPack::decode(const AnimationArchive& archive) {
    auto names = validate(archive.manifest);
    if (!names)
        return std::unexpected(names.error());
    const QStringList archived = archive.frames.keys();
    // Compared as sets, so order doesn't matter but a missing or a surplus frame both fail. Past
    // this point every name looked up in the archive is there.
    if (QSet<QString>(names->begin(), names->end()) !=
        QSet<QString>(archived.begin(), archived.end()))
        return std::unexpected(invalid("帧列表与文件不一致"));
    // Repeated here because an archive can also arrive without passing through `load`, for example
    // from JSON.
    if (totalBytes(archive.frames) > allFramesByteLimit)
        return std::unexpected(invalid("素材数据超过 20 MB"));

    // Frames are independent until they are compared, so they are decoded and normalised side
    // by side (encoding dominates the time); the results are then judged in name order.
    const QList<DecodedFrame> decoded =
        QtConcurrent::blockingMapped<QList<DecodedFrame>>(*names, [&archive](const QString& name) {
            // The results keep the order of the names, so entry i below belongs to name i. The
            // call blocks until all frames are done, which keeps the captured reference valid.
            return decodeFrame(archive.frames.value(name));
        });

    AnimationPack pack;
    pack.packArchive.manifest = archive.manifest;
    QSize canvas;
    qint64 pixels = 0;
    std::map<QString, QRect> frameBounds;
    for (qsizetype i = 0; i < names->size(); ++i) {
        const QString& name = names->at(i);
        const DecodedFrame& result = decoded.at(i);
        if (result.decodeFailure != DecodedFrame::Failure::none)
            return std::unexpected(frameFailure(result.decodeFailure, name));
        const QSize size = result.frame.size;
        // A default QSize counts as empty, so the first frame sets the canvas and the others must
        // equal it.
        if (canvas.isEmpty())
            canvas = size;
        else if (size != canvas)
            return std::unexpected(invalid("所有帧画布尺寸必须相同"));
        // Counts decoded pixels, not file bytes, as a small PNG can unpack to a large image: ten
        // frames of 200 by 100 add up to 200,000. The sum is made in 64 bits.
        pixels += qint64(size.width()) * size.height();
        if (pixels > decodedPixelLimit)
            return std::unexpected(invalid("解码后画布总像素超过内存预算"));
        if (result.laterFailure != DecodedFrame::Failure::none)
            return std::unexpected(frameFailure(result.laterFailure, name));

        // A fully transparent frame gets no entry, and both the sleep check and the clip bounds
        // below rely on that absence.
        if (result.visible)
            frameBounds[name] = *result.visible;
        // The archive keeps the re-encoded bytes, not those it was given, so it agrees with the
        // frames of the pack.
        pack.packArchive.frames.insert(name, result.frame.png);
        pack.packFrames.insert(name, result.frame);
    }

    for (const QString& name : archive.manifest.clips.value(toRaw(AnimationClip::sleep))) {
        if (!frameBounds.contains(name))
            return std::unexpected(invalid("睡眠循环不能包含完全透明的帧"));
    }
    // Encoding again can make a frame larger than its source, so the limit is applied once more to
    // the bytes that will be kept.
    if (totalBytes(pack.packArchive.frames) > allFramesByteLimit)
        return std::unexpected(invalid("规范化后所有帧超过 20 MB，请减少帧或分辨率"));

    // A frame that several clips list counts toward the bounds of each of them.
    for (AnimationClip clip : allAnimationClips) {
        for (const QString& name : archive.manifest.clips.value(toRaw(clip))) {
            const auto bounds = frameBounds.find(name);
            if (bounds == frameBounds.end())
                continue;
            // The first visible frame starts the clip's rectangle and later ones widen it: 10 by
            // 10 at (0, 0) and 10 by 10 at (5, 5) give 15 by 15 at (0, 0). A clip with no visible
            // frame gets no entry.
            auto [united, inserted] = pack.packClipBounds.try_emplace(clip, bounds->second);
            if (!inserted)
                united->second = united->second.united(bounds->second);
        }
    }
    return pack;
}

// A clip the manifest doesn't list reads as an empty list and counts 0.
int AnimationPack::count(AnimationClip clip) const {
    return static_cast<int>(manifest().clips.value(toRaw(clip)).size());
}

AnimationFrameCounts AnimationPack::counts() const {
    AnimationFrameCounts counts;
    for (AnimationClip clip : allAnimationClips)
        counts[clip] = count(clip);
    return counts;
}

// In seconds; `fps` is a double, so the division keeps fractions: 18 frames at 12 per second last
// 1.5.
double AnimationPack::entryDuration() const {
    return count(AnimationClip::entry) / manifest().fps;
}

double AnimationPack::leaveDuration() const {
    return count(AnimationClip::leave) / manifest().fps;
}

// A clip without frames falls back to the sleep clip, which must have at least one, or the clamp
// below would get an upper bound of -1. The reference points into the pack's own map, so it holds
// only while the pack lives unchanged.
const AnimationFrame& AnimationPack::frame(const AnimationSample& sample) const {
    QStringList list = manifest().clips.value(toRaw(sample.clip));
    if (list.isEmpty())
        list = manifest().clips.value(toRaw(AnimationClip::sleep));
    // Out of range indexes stick to the ends: in a list of 4, index 9 gives 3 and -1 gives 0.
    const auto index = std::clamp<qsizetype>(sample.index, 0, list.size() - 1);
    return packFrames.constFind(list.at(index)).value();
}
