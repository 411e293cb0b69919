// Loading the default cat's pack from disk, as the model does on start-up and on every switch to
// it, and validating its manifest alone.
#include "assets/pack/AnimationPack.h"
#include "assets/pack/BuiltinCats.h"

#include <QDir>
#include <QFile>

#include <benchmark/benchmark.h>

namespace {

// The folder is named by the cat's raw value, directly below the directory of built-in cats.
QString defaultPackFolder() {
    return QDir(BuiltinCats::directory()).filePath(toRaw(BuiltinCat::gingerPajama));
}

void loadDefaultPack(benchmark::State& state) {
    const QString folder = defaultPackFolder();
    // One untimed load comes first, because the loop does not look at its result: with a pack that
    // fails to load it would time the failure instead.
    if (!AnimationPack::load(folder)) {
        state.SkipWithError("the default pack does not load");
        return;
    }
    for (auto _ : state) {
        auto pack = AnimationPack::load(folder);
        benchmark::DoNotOptimize(pack);
    }
}
BENCHMARK(loadDefaultPack)->Unit(benchmark::kMillisecond);

// The file is read and parsed once, before the loop, so only the validation is timed.
void validateDefaultManifest(benchmark::State& state) {
    QFile file(QDir(defaultPackFolder()).filePath("animation.json"));
    // A file that does not open becomes an error of the same kind as a failed parse, so the single
    // test below covers both.
    const auto manifest = file.open(QIODevice::ReadOnly)
                              ? AnimationManifest::fromJson(file.readAll())
                              : std::unexpected(JsonError{"missing"});
    if (!manifest) {
        state.SkipWithError("the default pack has no readable manifest");
        return;
    }
    for (auto _ : state) {
        auto names = AnimationPack::validate(*manifest);
        benchmark::DoNotOptimize(names);
    }
}
BENCHMARK(validateDefaultManifest)->Unit(benchmark::kMicrosecond);

} // namespace
