#include "FrameRenderer.h"

#include "FigurePainter.h"
#include "ShapeKit.h"

#include <QPainter>

#include <algorithm>
#include <cmath>
#include <numbers>

namespace FrameRenderer {

namespace {

// Drawing at three times the size and averaging down gives cleaner curves than antialiasing
// alone, especially on thin lines.
constexpr int supersampling = 3;

// Width of the light edge round a figure at full size, in frame pixels.
constexpr double rimWidth = 2.0;

QImage blankCanvas() {
    QImage image(frameSize * supersampling, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    return image;
}

// The figure on a slightly larger light silhouette of itself, like a sticker, so its dark
// outline never melts into a dark desktop.
QImage withRim(const QImage& figure, const QColor& rim, double width) {
    QImage sticker = blankCanvas();
    {
        QPainter painter(&sticker);
        for (const double reach : {width, width * 0.5}) {
            const int directions = reach == width ? 24 : 12;
            for (int i = 0; i < directions; ++i) {
                const double angle = 2 * std::numbers::pi * i / directions;
                painter.drawImage(QPointF(std::cos(angle) * reach, std::sin(angle) * reach),
                                  figure);
            }
        }
        painter.setCompositionMode(QPainter::CompositionMode_SourceIn);
        painter.fillRect(sticker.rect(), rim);
        painter.setCompositionMode(QPainter::CompositionMode_SourceOver);
        painter.drawImage(0, 0, figure);
    }
    return sticker;
}

void paintShadow(QPainter& painter, const Stage& stage, const FigurePose& pose) {
    const double height = (stage.ground.y() + pose.dy) - stage.floorY; // negative above the floor
    const double airborne = std::clamp(-height / 60.0, 0.0, 1.0);
    const double rx = stage.shadowRx * pose.scale * (1.0 - 0.3 * airborne) *
                      (1.0 - 0.25 * std::clamp(pose.stretch, -1.0, 1.0));
    const double alpha = stage.shadowAlpha * (1.0 - 0.45 * airborne);
    QColor colour(0x3a, 0x26, 0x30);
    colour.setAlphaF(float(alpha));
    ShapeKit::softSpot(painter, QPointF(stage.ground.x() + pose.dx, stage.floorY), rx,
                       std::max(rx * 0.085, 4.0), colour);
}

void paintDust(QPainter& painter, const FigureStyle& style, QPointF ground,
               const FigurePose& pose) {
    if (pose.dustAge < 0) {
        return;
    }
    // A little cloud on each side of the landing, spreading and thinning as it ages.
    const double age = std::clamp(pose.dustAge, 0.0, 1.0);
    painter.save();
    painter.setOpacity(painter.opacity() * (0.9 - 0.6 * age));
    const double unit = style.bodyRy * pose.scale;
    for (const int side : {-1, 1}) {
        const QPointF base =
            ground + QPointF(side * pose.scale * (style.bodyRx * 1.05 + 22 * age), 0);
        QPainterPath cloud;
        cloud.setFillRule(Qt::WindingFill);
        cloud.addEllipse(base + QPointF(0, -unit * 0.16), unit * 0.2, unit * 0.16);
        cloud.addEllipse(base + QPointF(side * unit * 0.2, -unit * 0.1), unit * 0.15, unit * 0.12);
        cloud.addEllipse(base + QPointF(-side * unit * 0.18, -unit * 0.08), unit * 0.13,
                         unit * 0.1);
        const QPainterPath puff = cloud.simplified();
        ShapeKit::fill(painter, puff, style.trim);
        ShapeKit::shade(painter, puff, style.clothShadow, 0.6);
        ShapeKit::outline(painter, puff, style.ink, style.line * 0.7 * pose.scale);
    }
    painter.restore();
}

} // namespace

QImage render(const FigureStyle& style, const Stage& stage, const std::optional<FigurePose>& pose) {
    QImage canvas = blankCanvas();
    if (pose) {
        // The figure is drawn on a layer of its own so that fading it never lets its inner
        // lines show through its shapes.
        const QPointF ground = stage.ground + QPointF(pose->dx, 0);
        auto place = [&](QPainter& figure) {
            figure.setRenderHint(QPainter::Antialiasing);
            figure.scale(supersampling, supersampling);
            figure.translate(ground + QPointF(0, pose->dy));
            figure.rotate(pose->lean);
            const double tall = 1.0 + pose->stretch;
            figure.scale(pose->scale / std::sqrt(tall), pose->scale * tall);
        };
        QImage layer = blankCanvas();
        {
            QPainter figure(&layer);
            place(figure);
            FigurePainter(figure, style, *pose).paint();
        }
        layer = withRim(layer, style.rim, rimWidth * supersampling * pose->scale);
        {
            QPainter figure(&layer);
            place(figure);
            FigurePainter(figure, style, *pose).paintAccents();
        }
        QPainter painter(&canvas);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.scale(supersampling, supersampling);
        painter.setOpacity(pose->opacity);
        paintShadow(painter, stage, *pose);
        painter.resetTransform();
        painter.drawImage(0, 0, layer);
        painter.scale(supersampling, supersampling);
        paintDust(painter, style, QPointF(ground.x(), stage.ground.y()), *pose);
    }
    return canvas.scaled(frameSize, Qt::IgnoreAspectRatio, Qt::SmoothTransformation)
        .convertToFormat(QImage::Format_ARGB32);
}

} // namespace FrameRenderer
