// Placing pack frames on the art space, and hit testing them there.
#include "assets/pack/AnimationStage.h"

#include "assets/pack/AnimationPack.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr double stageWidth = 600;
constexpr double stageHeight = 330;
// A close-up fills 0.88 of the stage each way, leaving a margin of 6% on every side.
constexpr double closeUpWidth = 528;
constexpr double closeUpHeight = 290.4;

} // namespace

QRectF AnimationPack::imageRect(const AnimationFrame& frame, const AnimationStage& stage) const {
    const double w = frame.size.width();
    const double h = frame.size.height();
    if (w <= 0 || h <= 0)
        return {};
    const double s = std::min(stageWidth / w, stageHeight / h);
    const QRectF fitted((stageWidth - s * w) / 2, (stageHeight - s * h) / 2, s * w, s * h);

    const auto* closeUp = std::get_if<AnimationStage::CloseUp>(&stage.placement);
    if (!closeUp)
        return fitted;
    const auto bounds = packClipBounds.find(closeUp->clip);
    if (bounds == packClipBounds.end() || bounds->second.width() <= 0 ||
        bounds->second.height() <= 0)
        return fitted;

    const QRectF b(bounds->second);
    const double k = fitted.width() / w; // points per frame pixel once fitted
    const double z = std::min(closeUpWidth / (k * b.width()), closeUpHeight / (k * b.height()));
    const QPointF centre = b.center();
    return QRectF(stageWidth / 2 - z * k * centre.x(), stageHeight / 2 - z * k * centre.y(),
                  z * fitted.width(), z * fitted.height());
}

bool AnimationPack::contains(QPointF point, const AnimationFrame& frame,
                             const AnimationStage& stage) const {
    if (!std::isfinite(point.x()) || !std::isfinite(point.y()))
        return false;
    const QRectF r = imageRect(frame, stage);
    // The left and top edges belong to the frame, the right and bottom edges do not.
    if (r.isEmpty() || point.x() < r.left() || point.x() >= r.right() || point.y() < r.top() ||
        point.y() >= r.bottom())
        return false;
    const int width = frame.size.width();
    const int height = frame.size.height();
    // Rounding may carry a point just inside the far edge onto the next column or row.
    const int column =
        std::clamp(static_cast<int>((point.x() - r.left()) / r.width() * width), 0, width - 1);
    const int row =
        std::clamp(static_cast<int>((point.y() - r.top()) / r.height() * height), 0, height - 1);
    const auto index = static_cast<size_t>(row) * static_cast<size_t>(width) + column;
    return index < frame.visible.size() && frame.visible[index];
}

QSizeF AnimationPack::canvasSize() const {
    const QStringList sleep = manifest().clips.value(toRaw(AnimationClip::sleep));
    if (sleep.isEmpty())
        return {0, 0};
    const auto found = packFrames.constFind(sleep.first());
    if (found == packFrames.cend())
        return {0, 0};
    return QSizeF(found->size);
}
