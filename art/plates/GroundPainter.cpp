#include "GroundPainter.h"

#include <QColor>
#include <QPainter>
#include <QPainterPath>
#include <QPen>

#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

namespace {

// Knuth's MMIX generator, as the paper kit uses it; here only to place the marks.
class Generator {
public:
    explicit Generator(std::uint64_t seed)
        : state_(seed) {}

    // Uniform in [0, 1).
    double unit() {
        state_ = state_ * 6364136223846793005ULL + 1442695040888963407ULL;
        return double(state_ >> 11) / double(1ULL << 53);
    }
    double between(double low, double high) { return low + (high - low) * unit(); }

private:
    std::uint64_t state_;
};

// The window ground, 364433.
constexpr double groundRed = 54;
constexpr double groundGreen = 68;
constexpr double groundBlue = 51;

// Value noise on a periodic lattice of `cells` × `cells`: it wraps at the tile's edge.
class PeriodicNoise {
public:
    PeriodicNoise(int cells, Generator& generator)
        : cells_(cells)
        , values_(std::size_t(cells) * std::size_t(cells)) {
        for (double& value : values_)
            value = generator.between(-1, 1);
    }

    // At (u, v) in tile units, 0 to 1.
    double at(double u, double v) const {
        const double x = u * cells_;
        const double y = v * cells_;
        const int x0 = int(std::floor(x));
        const int y0 = int(std::floor(y));
        const double fx = smooth(x - x0);
        const double fy = smooth(y - y0);
        const double top = mix(value(x0, y0), value(x0 + 1, y0), fx);
        const double bottom = mix(value(x0, y0 + 1), value(x0 + 1, y0 + 1), fx);
        return mix(top, bottom, fy);
    }

private:
    static double smooth(double t) { return t * t * (3 - 2 * t); }
    static double mix(double a, double b, double t) { return a + (b - a) * t; }
    double value(int x, int y) const {
        const int wx = ((x % cells_) + cells_) % cells_;
        const int wy = ((y % cells_) + cells_) % cells_;
        return values_[std::size_t(wy) * std::size_t(cells_) + std::size_t(wx)];
    }

    int cells_;
    std::vector<double> values_;
};

QRgb groundPixel(double light, double warmth) {
    // Light scales the whole colour; warmth leans it towards olive (+) or blue-green (−).
    const auto channel = [](double value) { return std::clamp(int(std::lround(value)), 0, 255); };
    return qRgb(channel(groundRed * light * (1 + 0.05 * warmth)),
                channel(groundGreen * light * (1 + 0.015 * warmth)),
                channel(groundBlue * light * (1 - 0.06 * warmth)));
}

// The underpainting: large soft patches of light and warmth.
void underpaint(QImage& image, Generator& generator) {
    const int side = image.width();
    const PeriodicNoise broad(3, generator);
    const PeriodicNoise middle(7, generator);
    const PeriodicNoise fine(17, generator);
    const PeriodicNoise warm(5, generator);
    for (int y = 0; y < side; ++y) {
        QRgb* row = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < side; ++x) {
            const double u = double(x) / side;
            const double v = double(y) / side;
            const double light =
                1 + 0.05 * broad.at(u, v) + 0.03 * middle.at(u, v) + 0.015 * fine.at(u, v);
            row[x] = groundPixel(light, warm.at(u, v));
        }
    }
}

// One soft brush stroke: a slightly curved band built of a few overlapping passes, wide and
// faint first, narrower and a little stronger inside, with bristle lines along it.
void stroke(QPainter& painter, Generator& generator, int side, double angle) {
    const QPointF centre(generator.between(0, side), generator.between(0, side));
    const double length = generator.between(70, 240);
    const double width = generator.between(12, 42);
    const double bend = generator.between(-0.25, 0.25) * length;
    const double light = generator.between(0.84, 1.18);
    const double warmth = generator.between(-1, 1);
    const double alpha = generator.between(0.05, 0.14);
    const QPointF along(std::cos(angle) * length / 2, std::sin(angle) * length / 2);
    const QPointF across(-std::sin(angle), std::cos(angle));

    QPainterPath band;
    band.moveTo(centre - along);
    band.quadTo(centre + across * bend, centre + along);

    QColor colour(groundPixel(light, warmth));
    const std::array<std::pair<double, double>, 3> passes{{{1.0, 0.45}, {0.72, 0.7}, {0.45, 1.0}}};
    const int bristles = 5 + int(generator.between(0, 6));
    std::vector<double> bristleOffsets(static_cast<std::size_t>(bristles));
    for (double& offset : bristleOffsets)
        offset = generator.between(-0.45, 0.45) * width;
    // Drawn at every copy that reaches into the tile, so the strokes wrap around its edges.
    const double reach = length / 2 + std::abs(bend) + width;
    for (int dy = -1; dy <= 1; ++dy) {
        for (int dx = -1; dx <= 1; ++dx) {
            const QPointF shift(dx * side, dy * side);
            const QPointF at = centre + shift;
            if (at.x() + reach < 0 || at.x() - reach > side || at.y() + reach < 0 ||
                at.y() - reach > side)
                continue;
            painter.save();
            painter.translate(shift);
            for (const auto& [share, strength] : passes) {
                colour.setAlphaF(float(alpha * strength));
                painter.strokePath(
                    band, QPen(colour, width * share, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
            }
            QColor bristle(groundPixel(light * 1.06, warmth));
            bristle.setAlphaF(float(alpha * 0.9));
            for (const double offset : bristleOffsets) {
                painter.strokePath(band.translated(across * offset),
                                   QPen(bristle, 1.3, Qt::SolidLine, Qt::RoundCap));
            }
            painter.restore();
        }
    }
}

// A fine grain: one pixel in three a level lighter or darker, chosen by a hash of its place and
// the same in every channel (a denser grain would triple the file for no visible gain).
void grain(QImage& image, std::uint64_t seed) {
    const int side = image.width();
    for (int y = 0; y < side; ++y) {
        QRgb* row = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < side; ++x) {
            std::uint64_t h = seed ^ (std::uint64_t(y) << 32 | std::uint64_t(x));
            h = (h ^ (h >> 30)) * 0xbf58476d1ce4e5b9ULL;
            h = (h ^ (h >> 27)) * 0x94d049bb133111ebULL;
            h ^= h >> 31;
            const int pick = int(h % 6);
            const int delta = pick == 0 ? -1 : pick == 1 ? 1 : 0;
            const auto shift = [delta](int value) { return std::clamp(value + delta, 0, 255); };
            row[x] = qRgb(shift(qRed(row[x])), shift(qGreen(row[x])), shift(qBlue(row[x])));
        }
    }
}

} // namespace

QImage GroundPainter::paint(std::uint64_t seed, int side) {
    QImage image(side, side, QImage::Format_RGB32);
    Generator generator(seed);
    underpaint(image, generator);
    {
        QPainter painter(&image);
        painter.setRenderHint(QPainter::Antialiasing);
        // Two loose directions of work, as a painter's hand sweeps, plus a few strays.
        const double main = generator.between(-0.5, -0.25);
        const double cross = main + generator.between(1.2, 1.5);
        const int strokes = side * side / 900;
        for (int i = 0; i < strokes; ++i) {
            const double pick = generator.unit();
            const double base = pick < 0.62  ? main
                                : pick < 0.9 ? cross
                                             : generator.between(0, 3.1416);
            stroke(painter, generator, side, base + generator.between(-0.22, 0.22));
        }
    }
    grain(image, seed);
    return image.convertToFormat(QImage::Format_RGB888);
}
