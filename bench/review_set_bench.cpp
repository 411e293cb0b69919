#include "tools/render/PreviewRenderer.h"

#include <QApplication>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>
#include <cstdlib>

// The whole review set, as `dozel --render-previews` writes it into a fresh folder, and one
// built-in pack as `--render-animation-pack` does. Both run on every change, so they have to
// stay quick. The wall time includes the settle of 0.15 s that every capture waits for layout
// and queued changes (about 130 captures in the set); the CPU time is the drawing and encoding.

namespace {

void reviewSet(benchmark::State& state) {
    for (auto _ : state) {
        QTemporaryDir folder;
        if (const auto rendered = PreviewRenderer::render(folder.path()); !rendered) {
            state.SkipWithError(rendered.error().message.toUtf8().constData());
            return;
        }
    }
}
BENCHMARK(reviewSet)->Iterations(1)->UseRealTime()->Unit(benchmark::kSecond);

void builtInPack(benchmark::State& state) {
    for (auto _ : state) {
        QTemporaryDir folder;
        const auto rendered = PreviewRenderer::renderAnimationPack(
            QStringLiteral(DOZEL_SOURCE_DIR "/assets/animations/ginger-pajama-full"),
            folder.path());
        if (!rendered) {
            state.SkipWithError(rendered.error().message.toUtf8().constData());
            return;
        }
    }
}
BENCHMARK(builtInPack)->Iterations(1)->UseRealTime()->Unit(benchmark::kSecond);

} // namespace

// The renderers need the application object and the fixed font resolution they run with; the
// catalog cats come from an empty folder of the bench's own, so the figures do not depend on
// what this machine has installed.
int main(int argc, char** argv) {
    QTemporaryDir catalog;
    setenv("DOZEL_CATALOG_DIR", catalog.path().toUtf8().constData(), 1);
    setenv("QT_FONT_DPI", "96", 0);
    setenv("DOZEL_LANGUAGE", "en", 0);
    QApplication application(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Dozel"));
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
