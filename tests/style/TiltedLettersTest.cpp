#include "style/buttons/PaperChipButton.h"
#include "style/buttons/PaperTabButton.h"
#include "style/palette/DozelPalette.h"

#include <QDir>
#include <QImage>
#include <QPainter>

#include <algorithm>
#include <cmath>
#include <functional>
#include <gtest/gtest.h>
#include <memory>
#include <vector>

// Lettering on the tilted paper buttons runs straight: its baseline has no step in the middle of
// a word, at 1x and at 2x. Drawn as text through the tilt, each glyph landed on the pixel grid on
// its own and the baseline stepped a whole pixel between two letters.
namespace {

// The widget drawn at a device pixel ratio, on the transparent image of its own size.
QImage render(QWidget& widget, double ratio) {
    QImage image(widget.size() * ratio, QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(ratio);
    image.fill(Qt::transparent);
    {
        QPainter painter(&image);
        widget.render(&painter, QPoint(), QRegion(), QWidget::DrawChildren);
    }
    return image.convertToFormat(QImage::Format_ARGB32);
}

// How much of a pixel is ink rather than the paper's fill: 0 paper, 1 ink.
double inkCover(QRgb pixel, QColor paper) {
    const double paperLight = qGray(paper.rgb());
    const double inkLight = qGray(DozelPalette::ink.rgb());
    return std::clamp((paperLight - qGray(pixel)) / (paperLight - inkLight), 0.0, 1.0);
}

struct Baseline {
    int points = 0;
    double worstStep = 0; // device pixels, after the tilt's own slope is taken out
};

// The lettering's lower edge, column by column, where the edge lies on the baseline (every letter
// of the label stands on it with a flat foot), measured to a fraction of a pixel where the cover
// crosses a half; then the largest jump between neighbouring baseline columns.
Baseline measure(const QImage& image, QColor paper, QRect letters) {
    std::vector<QPointF> edge;
    const auto onPaper = [&](QRgb pixel) {
        return qAlpha(pixel) == 255 && std::abs(qRed(pixel) - paper.red()) < 24 &&
               std::abs(qGreen(pixel) - paper.green()) < 24 &&
               std::abs(qBlue(pixel) - paper.blue()) < 24;
    };
    for (int x = letters.left(); x <= letters.right(); ++x) {
        // Up from the bottom: first onto the paper (past the shadow and the edge), then to
        // the first ink.
        bool paperFound = false;
        for (int y = letters.bottom(); y > letters.top() + 4; --y) {
            const QRgb pixel = image.pixel(x, y);
            if (!paperFound) {
                paperFound = onPaper(pixel);
                continue;
            }
            if (qAlpha(image.pixel(x, y - 4)) != 255)
                break; // the paper's far edge: no letter in this column
            const double below = inkCover(pixel, paper);
            const double at = inkCover(image.pixel(x, y - 1), paper);
            if (at < 0.3 || below >= at)
                continue;
            // The stroke's own cover in this column, just above its foot: at a stroke's side a
            // column is only partly covered, and the edge is where the cover falls to half of
            // that.
            double stroke = 0;
            for (int up = 2; up <= 4; ++up)
                stroke = std::max(stroke, inkCover(image.pixel(x, y - up), paper));
            if (stroke < 0.6 || at < 0.5 * stroke)
                continue;
            const double half = 0.5 * stroke;
            if (below < half) {
                edge.emplace_back(x, y - 1 + (at - half) / (at - below) + 0.5);
                break;
            }
        }
    }
    Baseline result;
    if (edge.size() < 2)
        return result;
    // The baseline is the lowest edge; columns whose lowest ink is a crossbar lie far above it.
    std::vector<double> ys;
    for (const QPointF& point : edge)
        ys.push_back(point.y());
    std::sort(ys.begin(), ys.end());
    const double low = ys[ys.size() * 3 / 4];
    std::vector<QPointF> feet;
    for (const QPointF& point : edge)
        if (std::abs(point.y() - low) < 1.6)
            feet.push_back(point);
    // The tilt's slope from a straight fit, taken out of each step.
    double sx = 0, sy = 0, sxx = 0, sxy = 0;
    for (const QPointF& p : feet) {
        sx += p.x();
        sy += p.y();
        sxx += p.x() * p.x();
        sxy += p.x() * p.y();
    }
    const double n = double(feet.size());
    const double slope = (n * sxy - sx * sy) / std::max(1e-9, n * sxx - sx * sx);
    result.points = int(feet.size());
    // A step is a lasting change of height: the middle height of the baseline just before a
    // column against just after it, so a single stem read a little high does not count.
    std::vector<double> level;
    for (const QPointF& p : feet)
        level.push_back(p.y() - slope * p.x());
    const auto middle = [](std::vector<double> values) {
        std::nth_element(values.begin(), values.begin() + values.size() / 2, values.end());
        return values[values.size() / 2];
    };
    constexpr double reach = 12;
    for (std::size_t i = 0; i < feet.size(); ++i) {
        std::vector<double> before, after;
        for (std::size_t j = 0; j < feet.size(); ++j) {
            const double dx = feet[j].x() - feet[i].x();
            if (dx >= -reach && dx < 0)
                before.push_back(level[j]);
            if (dx >= 0 && dx < reach)
                after.push_back(level[j]);
        }
        if (before.size() >= 4 && after.size() >= 4)
            result.worstStep = std::max(result.worstStep, std::abs(middle(after) - middle(before)));
    }
    return result;
}

struct Case {
    const char* name;
    std::function<std::unique_ptr<QWidget>()> make;
    QColor paper;
    // A chip's 11-point strokes are about a pixel wide at 1x, too thin to read their edge to a
    // fraction of a pixel: chips are measured at 2x.
    std::vector<double> ratios{1.0, 2.0};
};

} // namespace

TEST(TiltedLetters, TheBaselineRunsStraightAtOneAndTwoTimes) {
    // Labels of letters that all stand on the baseline with a flat foot, long enough to cross
    // several pixel rows at the tilt.
    const QString label = QStringLiteral("FILL THE LITTLE HEEL LIFT");
    const Case cases[] = {
        {"sun tab",
         [&] {
             auto tab = std::make_unique<PaperTabButton>(label, PaperTone::sun, false);
             tab->resize(tab->sizeHint());
             return std::unique_ptr<QWidget>(std::move(tab));
         },
         DozelPalette::sun},
        {"cream tab",
         [&] {
             auto tab = std::make_unique<PaperTabButton>(label, PaperTone::cream, true);
             tab->resize(tab->sizeHint());
             return std::unique_ptr<QWidget>(std::move(tab));
         },
         DozelPalette::cream},
        {"selected chip",
         [&] {
             auto chip = std::make_unique<PaperChipButton>(label, true);
             chip->resize(chip->sizeHint());
             return std::unique_ptr<QWidget>(std::move(chip));
         },
         DozelPalette::sun,
         {2.0}},
        {"chip",
         [&] {
             auto chip = std::make_unique<PaperChipButton>(label, false);
             chip->resize(chip->sizeHint());
             return std::unique_ptr<QWidget>(std::move(chip));
         },
         DozelPalette::pale,
         {2.0}},
    };
    const QByteArray folder = qgetenv("DOZEL_REVIEW_RENDERS");
    for (const Case& item : cases) {
        for (const double ratio : item.ratios) {
            SCOPED_TRACE(std::string(item.name) + " at " + std::to_string(int(ratio)) + "x");
            const std::unique_ptr<QWidget> button = item.make();
            const QImage image = render(*button, ratio);
            if (!folder.isEmpty())
                image.save(QDir(QString::fromLocal8Bit(folder))
                               .filePath(QStringLiteral("tilted-%1-%2x.png")
                                             .arg(QString::fromLatin1(item.name))
                                             .arg(int(ratio))
                                             .replace(QLatin1Char(' '), QLatin1Char('-'))));
            // The letters sit in the middle of the paper, well inside its edges.
            const int side = int(24 * ratio);
            const QRect letters(side, 0, image.width() - 2 * side, image.height());
            const Baseline baseline = measure(image, item.paper, letters);
            EXPECT_GT(baseline.points, int(30 * ratio));
            EXPECT_LT(baseline.worstStep, 0.35);
        }
    }
}
