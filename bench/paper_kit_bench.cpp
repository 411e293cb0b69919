#include "style/paper/PaperCard.h"
#include "style/paper/PaperShapes.h"
#include "style/paper/TapeStrip.h"

#include <QImage>
#include <QPainter>

#include <benchmark/benchmark.h>

// The compact overlay card repaints its paper 30 times a second: with the outline and the
// shadows kept, a frame costs two blits and a path fill.
static void BM_PaperCardRepaint(benchmark::State& state) {
    QImage frame(640, 420, QImage::Format_ARGB32_Premultiplied);
    const PaperCard card(-0.6, 91, 1.2, 0);
    const TapeStrip tape(1.4, 86);
    for (auto _ : state) {
        frame.fill(Qt::transparent);
        QPainter painter(&frame);
        card.paint(painter, QRectF(84, 347, 472, 64));
        tape.paint(painter, QPointF(320, 347));
    }
}
BENCHMARK(BM_PaperCardRepaint);

// A card whose size changes (a window being resized) builds its outline and shadows again.
static void BM_PaperCardResized(benchmark::State& state) {
    QImage frame(640, 420, QImage::Format_ARGB32_Premultiplied);
    const PaperCard card(-0.6, 91, 1.2, 0);
    double width = 400;
    for (auto _ : state) {
        frame.fill(Qt::transparent);
        QPainter painter(&frame);
        card.paint(painter, QRectF(40, 40, width, 200));
        width = width >= 560 ? 400 : width + 1;
    }
}
BENCHMARK(BM_PaperCardResized);

static void BM_TornPaperPath(benchmark::State& state) {
    const TornPaperShape shape{83, 1.2};
    for (auto _ : state)
        benchmark::DoNotOptimize(shape.path(QRectF(0, 0, 600, 400)));
}
BENCHMARK(BM_TornPaperPath);
