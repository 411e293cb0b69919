#pragma once

#include "assets/pack/AnimationArchive.h"
#include "assets/pack/AnimationFrame.h"
#include "assets/pack/AnimationManifest.h"
#include "assets/pack/AnimationStage.h"
#include "assets/pack/PackError.h"
#include "core/animation/AnimationClip.h"
#include "core/animation/AnimationSample.h"
#include "core/animation/AnimationTimeline.h"

#include <QMap>
#include <QPointF>
#include <QRect>
#include <QRectF>
#include <QSizeF>
#include <QString>
#include <QStringList>

#include <expected>
#include <map>

// A validated animation pack in memory: the archive with every frame normalised to PNG, every
// distinct frame decoded with its alpha, and the opaque bounds of each clip. It is only ever made
// by reading a pack folder or decoding an archive, so every pack met elsewhere obeys every rule:
// all frames share one canvas size and no sleep frame is fully transparent. Copies are cheap
// (the maps and images are shared).
class AnimationPack {
public:
    // The manifest's name inside every pack folder.
    static inline const QString manifestFileName = QStringLiteral("animation.json");

    // Byte and pixel budgets; a value equal to its limit passes.
    static constexpr qint64 manifestByteLimit = 65'536;
    static constexpr qint64 frameByteLimit = 2'097'152;
    static constexpr qint64 allFramesByteLimit = 20'971'520;
    static constexpr int maxFrameSide = 512;
    static constexpr qint64 decodedPixelLimit = 8'388'608; // 32 frames of 512 by 512
    static constexpr int maxDistinctFrames = 32;

    // Reads "animation.json" and the frames it names from a pack folder, never following a link
    // inside the folder and never reading past a limit. Fails with PackError for a broken rule,
    // FileError for a file that cannot be read, JsonError for a manifest of the wrong shape.
    static std::expected<AnimationPack, PackLoadError> load(const QString& folder);

    // Validates and decodes an archive, normalising every frame.
    static std::expected<AnimationPack, PackError> decode(const AnimationArchive& archive);

    // The manifest rules, checked before any frame is touched. Gives the distinct frame names in
    // the order frames are read and decoded.
    static std::expected<QStringList, PackError> validate(const AnimationManifest& manifest);

    // A frame name names a PNG directly inside the pack folder: this rule is what keeps every
    // frame read inside it.
    static bool isValidFrameName(const QString& name);

    // The order in which frames are read and decoded (the first is the canvas reference).
    static bool frameNameLess(const QString& a, const QString& b);

    const AnimationArchive& archive() const { return packArchive; }
    const AnimationManifest& manifest() const { return packArchive.manifest; }
    const QMap<QString, AnimationFrame>& frames() const { return packFrames; }
    // Per clip, the smallest rectangle (frame pixels, origin top-left) holding the visible pixels
    // of its frames; no entry for a clip without any.
    const std::map<AnimationClip, QRect>& clipBounds() const { return packClipBounds; }

    // The entries of each of the five clips, repeats counted; 0 for a clip the pack lacks.
    AnimationFrameCounts counts() const;
    double entryDuration() const;
    double leaveDuration() const;

    // The frame for a timeline sample: from the sample's clip, or from the sleep clip when the
    // pack has no such clip, the index held within the list. Valid while the pack lives.
    const AnimationFrame& frame(const AnimationSample& sample) const;

    // The pixel size of the first sleep frame.
    QSizeF canvasSize() const;

    // Where in the art space the whole frame image is drawn for a stage (it may overflow it).
    QRectF imageRect(const AnimationFrame& frame, const AnimationStage& stage) const;

    // Whether an art-space point lands on a visible pixel of the frame placed for the stage.
    bool contains(QPointF point, const AnimationFrame& frame, const AnimationStage& stage) const;

private:
    AnimationPack() = default;

    int count(AnimationClip clip) const;

    AnimationArchive packArchive;
    QMap<QString, AnimationFrame> packFrames;
    std::map<AnimationClip, QRect> packClipBounds;
};
