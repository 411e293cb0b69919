// How long the on-device cutout takes and how well it finds the subject. Quality is measured on
// real photographs (bench/data/cutout, each with its subject traced by hand): the counter `IoU`
// is the intersection over union of the cutout's mask (above one half) with the traced subject,
// 0 when the cutout refuses the photo. `cutoutRobustness` reports each photo's worst and mean
// over sizes and starts of the clustering, `cutoutRobustnessSummary` the figures over the set.
#include "../tests/assets/SyntheticPhoto.h"
#include "assets/io/ImageCodec.h"
#include "assets/photo/BackgroundRemoval.h"
#include "assets/photo/CutoutEngine.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QPainter>
#include <QPainterPath>

#include <algorithm>
#include <array>
#include <benchmark/benchmark.h>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <string>
#include <variant>
#include <vector>

namespace {

AnimalPhoto photoOf(const QImage& image) {
    return *AnimalPhoto::decode(*ImageCodec::encodePng(image));
}

AnimalPhoto photoOfSize(int width, int height) {
    return photoOf(SyntheticPhoto::animalOnGrass(width, height));
}

void cutout(benchmark::State& state) {
    const AnimalPhoto photo = photoOfSize(int(state.range(0)), int(state.range(1)));
    for (auto _ : state) {
        auto result = BackgroundRemoval::remove(photo);
        if (!result) {
            state.SkipWithError("the cutout failed");
            break;
        }
        benchmark::DoNotOptimize(result);
    }
}

// --- real photographs ---------------------------------------------------------------------------

struct EvaluationPhoto {
    const char* name; // <name>.jpg and <name>.json in bench/data/cutout
    bool grey;        // judged on a grey copy (an ordinary black-and-white photo)
};

// Every photo of bench/data/cutout (its README tells what each one tests), the pets first.
constexpr std::array evaluationPhotos{
    EvaluationPhoto{"kitten", false},
    EvaluationPhoto{"kitten", true},
    EvaluationPhoto{"dog", false},
    EvaluationPhoto{"chelsea", false},
    EvaluationPhoto{"grey-tabby", false},
    EvaluationPhoto{"ginger-kitten", false},
    EvaluationPhoto{"ginger-kitten-face", false},
    EvaluationPhoto{"shepherd", false},
    EvaluationPhoto{"shepherd-head", false},
    EvaluationPhoto{"patched-cat", false},
    EvaluationPhoto{"patched-cat-face", false},
    EvaluationPhoto{"black-dog-woods", false},
    EvaluationPhoto{"black-dog-floor", false},
    EvaluationPhoto{"dog-face", false},
    EvaluationPhoto{"rabbit", false},
    EvaluationPhoto{"spaniels", false},
    EvaluationPhoto{"spaniels-close", false},
    EvaluationPhoto{"spaniel-face", false},
    EvaluationPhoto{"golden-retriever", false},
    EvaluationPhoto{"golden-retriever-face", false},
    EvaluationPhoto{"squirrel", false},
    EvaluationPhoto{"baboon", false},
    EvaluationPhoto{"butterfly", false},
    EvaluationPhoto{"plant", false},
    EvaluationPhoto{"footballer", false},
    EvaluationPhoto{"apple", false},
};

std::string labelOf(const EvaluationPhoto& photo) {
    return std::string(photo.name) + (photo.grey ? "_grey" : "");
}

QString dataPath(const char* name, const char* suffix) {
    return QStringLiteral(DOZEL_SOURCE_DIR "/bench/data/cutout/%1.%2")
        .arg(QLatin1String(name), QLatin1String(suffix));
}

[[noreturn]] void missingData(const QString& path) {
    std::fprintf(stderr, "cutout_bench: cannot read %s\n", qPrintable(path));
    std::exit(1);
}

QImage evaluationImage(const EvaluationPhoto& photo) {
    QImage image(dataPath(photo.name, "jpg"));
    if (image.isNull()) {
        missingData(dataPath(photo.name, "jpg"));
    }
    if (photo.grey) {
        image = image.convertToFormat(QImage::Format_Grayscale8);
    }
    return image.convertToFormat(QImage::Format_RGBA8888_Premultiplied);
}

// The photo enlarged to the largest size a photo is imported at, as a camera photo would arrive.
QImage enlarged(const QImage& image) {
    return image.scaled(image.size().scaled(AnimalPhoto::maximumSide, AnimalPhoto::maximumSide,
                                            Qt::KeepAspectRatio),
                        Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
}

// The traced subject as one byte per pixel (non-zero inside), scaled to `size`.
QImage tracedSubject(const char* name, QSize photoSize, QSize size) {
    QFile file(dataPath(name, "json"));
    if (!file.open(QIODevice::ReadOnly)) {
        missingData(file.fileName());
    }
    QPainterPath subject;
    subject.setFillRule(Qt::WindingFill);
    const auto polygons = QJsonDocument::fromJson(file.readAll()).object()["polygons"].toArray();
    for (const auto& polygon : polygons) {
        QPolygonF points;
        for (const auto& point : polygon.toArray()) {
            points << QPointF(point.toArray()[0].toDouble(), point.toArray()[1].toDouble());
        }
        subject.addPolygon(points);
        subject.closeSubpath();
    }
    QImage traced(size, QImage::Format_Grayscale8);
    traced.fill(0);
    QPainter painter(&traced);
    painter.scale(double(size.width()) / photoSize.width(),
                  double(size.height()) / photoSize.height());
    painter.fillPath(subject, Qt::white);
    return traced;
}

double intersectionOverUnion(const std::vector<float>& mask, const QImage& traced) {
    long both = 0;
    long either = 0;
    for (int y = 0; y < traced.height(); ++y) {
        const uchar* truth = traced.constScanLine(y);
        const float* found = mask.data() + size_t(y) * size_t(traced.width());
        for (int x = 0; x < traced.width(); ++x) {
            both += truth[x] != 0 && found[x] > 0.5f;
            either += truth[x] != 0 || found[x] > 0.5f;
        }
    }
    return either == 0 ? 0.0 : double(both) / double(either);
}

double cutoutIoU(const QImage& image, const QImage& traced,
                 std::uint64_t chance = CutoutEngine::defaultChance) {
    const auto mask = CutoutEngine::foregroundMask(image, {}, chance);
    return mask ? intersectionOverUnion(*mask, traced) : 0.0;
}

// With CUTOUT_SHEET_DIR set, each photo's worst cutout is written there as <photo>.png: the photo
// dimmed where the mask drops it, the traced subject outlined in green, for looking at.
void writeSheet(const EvaluationPhoto& photo, const QImage& image, const std::vector<float>& mask,
                const QImage& traced) {
    const QByteArray folder = qgetenv("CUTOUT_SHEET_DIR");
    if (folder.isEmpty()) {
        return;
    }
    QImage shown = image.convertToFormat(QImage::Format_RGB32);
    for (int y = 0; y < shown.height(); ++y) {
        auto* row = reinterpret_cast<QRgb*>(shown.scanLine(y));
        for (int x = 0; x < shown.width(); ++x) {
            const float kept = mask.empty() ? 0.0f : mask[size_t(y) * size_t(shown.width()) + x];
            const QRgb pixel = row[x];
            auto dim = [&](int channel) { return int(channel * (0.25f + 0.75f * kept)); };
            row[x] = qRgb(dim(qRed(pixel)), dim(qGreen(pixel)), dim(qBlue(pixel)));
        }
    }
    QImage outline(traced.size(), QImage::Format_ARGB32_Premultiplied);
    outline.fill(Qt::transparent);
    for (int y = 1; y + 1 < traced.height(); ++y) {
        for (int x = 1; x + 1 < traced.width(); ++x) {
            auto at = [&](int column, int line) { return traced.constScanLine(line)[column] != 0; };
            const bool edge = at(x, y) != at(x + 1, y) || at(x, y) != at(x, y + 1);
            if (edge) {
                outline.setPixel(x, y, qRgb(0, 255, 0));
            }
        }
    }
    QPainter painter(&shown);
    painter.drawImage(0, 0, outline);
    painter.end();
    shown.save(QString::fromLocal8Bit(folder) + "/" + QString::fromStdString(labelOf(photo)) +
               ".png");
}

double processCpuMilliseconds() {
    timespec now{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
    return double(now.tv_sec) * 1e3 + double(now.tv_nsec) / 1e6;
}

// How much a photo's result owes to chance: the intersection with the traced subject at the
// photo's own size and enlarged to 1024 pixels, each with several starts of the colour
// clustering. A person judges the cutout by the photo in front of them, so the worst of these
// counts, not their mean. `ms1024` is the whole cutout of the enlarged photo (segmentation, mask,
// PNG and the result's decoding) in CPU time of the process, the best of three runs.
// CUTOUT_FIRST_CHANCE moves the ten starts (to 10..19 with 10, say), to see that a gain on the
// usual ones is not luck.
std::array<std::uint64_t, 10> chances() {
    const std::uint64_t first = qEnvironmentVariableIntValue("CUTOUT_FIRST_CHANCE");
    std::array<std::uint64_t, 10> starts{};
    for (size_t i = 0; i < starts.size(); ++i) {
        starts[i] = first + i;
    }
    return starts;
}

struct Robustness {
    double worst = 1.0;
    double mean = 0.0;
};
std::vector<Robustness> robustnessSeen; // filled by each photo's run, read by the summary

void cutoutRobustness(benchmark::State& state, EvaluationPhoto photo) {
    const QImage own = evaluationImage(photo);
    const QImage large = enlarged(own);
    const std::array images{own, large};
    const std::array traced{tracedSubject(photo.name, own.size(), own.size()),
                            tracedSubject(photo.name, own.size(), large.size())};
    Robustness result;
    std::array<double, 2> worstAt{1.0, 1.0};
    double fastest = 0.0;
    for (auto _ : state) {
        result = {};
        worstAt = {1.0, 1.0};
        int runs = 0;
        for (size_t size = 0; size < images.size(); ++size) {
            for (const auto chance : chances()) {
                const auto mask = CutoutEngine::foregroundMask(images[size], {}, chance);
                const double iou = mask ? intersectionOverUnion(*mask, traced[size]) : 0.0;
                if (iou <= std::min(worstAt[0], worstAt[1])) {
                    writeSheet(photo, images[size], mask ? *mask : std::vector<float>{},
                               traced[size]);
                }
                worstAt[size] = std::min(worstAt[size], iou);
                result.mean += iou;
                ++runs;
            }
        }
        result.mean /= runs;
        result.worst = std::min(worstAt[0], worstAt[1]);
        const AnimalPhoto input = photoOf(large);
        for (int run = 0; run < 3; ++run) {
            const double before = processCpuMilliseconds();
            const auto cut = BackgroundRemoval::remove(input);
            const double spent = processCpuMilliseconds() - before;
            // A refusal did the whole segmentation, so its time counts; any other failure (the
            // engine's module not found beside the program, say) did none of it.
            const auto* error = cut ? nullptr : std::get_if<BackgroundRemovalError>(&cut.error());
            if (!cut && !(error && *error == BackgroundRemovalError::noForeground())) {
                state.SkipWithError(qPrintable(BackgroundRemoval::describe(cut.error())));
                return;
            }
            benchmark::DoNotOptimize(cut);
            fastest = run == 0 ? spent : std::min(fastest, spent);
        }
    }
    robustnessSeen.push_back(result);
    state.counters["worst"] = result.worst;
    state.counters["mean"] = result.mean;
    state.counters["worstOwn"] = worstAt[0];
    state.counters["worst1024"] = worstAt[1];
    state.counters["ms1024"] = fastest;
}

// Over the photos whose robustness ran before it: the mean of their worst results, the lowest
// worst result and how many photos fall below 0.7.
void cutoutRobustnessSummary(benchmark::State& state) {
    for (auto _ : state) {
    }
    double sum = 0.0;
    double lowest = 1.0;
    int below = 0;
    for (const auto& seen : robustnessSeen) {
        sum += seen.worst;
        lowest = std::min(lowest, seen.worst);
        below += seen.worst < 0.7;
    }
    const auto count = double(std::max<size_t>(1, robustnessSeen.size()));
    state.counters["photos"] = double(robustnessSeen.size());
    state.counters["meanWorst"] = sum / count;
    state.counters["lowestWorst"] = lowest;
    state.counters["below07"] = below;
}

void cutoutQuality(benchmark::State& state, EvaluationPhoto photo) {
    const QImage image = evaluationImage(photo);
    const QImage traced = tracedSubject(photo.name, image.size(), image.size());
    double iou = 0;
    for (auto _ : state) {
        iou = cutoutIoU(image, traced);
    }
    state.counters["IoU"] = iou;
}

// The whole cutout (segmentation, mask, PNG and the result's decoding) of a real photograph
// enlarged to 1024 pixels.
void cutoutLarge(benchmark::State& state, EvaluationPhoto photo) {
    const QImage small = evaluationImage(photo);
    const QImage large = enlarged(small);
    const AnimalPhoto input = photoOf(large);
    const QImage traced = tracedSubject(photo.name, small.size(), large.size());
    double iou = 0;
    for (auto _ : state) {
        auto result = BackgroundRemoval::remove(input);
        if (!result) {
            state.SkipWithError("the cutout failed");
            break;
        }
        benchmark::DoNotOptimize(result);
        std::vector<float> alpha(result->alpha.size());
        std::ranges::transform(result->alpha, alpha.begin(),
                               [](auto a) { return float(a) / 255.0f; });
        iou = intersectionOverUnion(alpha, traced);
    }
    state.counters["IoU"] = iou;
}

// One benchmark of each kind per photo. The robustness runs come first and the summary right
// after them, so `--benchmark_filter=Robustness` gives the whole table.
const bool registered = [] {
    for (const auto& photo : evaluationPhotos) {
        benchmark::RegisterBenchmark(("cutoutRobustness/" + labelOf(photo)).c_str(),
                                     cutoutRobustness, photo)
            ->Unit(benchmark::kMillisecond)
            ->Iterations(1);
    }
    benchmark::RegisterBenchmark("cutoutRobustnessSummary", cutoutRobustnessSummary)->Iterations(1);
    for (const auto& photo : evaluationPhotos) {
        benchmark::RegisterBenchmark(("cutoutQuality/" + labelOf(photo)).c_str(), cutoutQuality,
                                     photo)
            ->Unit(benchmark::kMillisecond);
    }
    // CPU time of the whole process, every thread included: the goal is for one core.
    for (const auto& photo : evaluationPhotos) {
        benchmark::RegisterBenchmark(("cutoutLarge/" + labelOf(photo)).c_str(), cutoutLarge, photo)
            ->Unit(benchmark::kMillisecond)
            ->MeasureProcessCPUTime();
    }
    return true;
}();

// The stages of that cutout on their own, to see where its time goes.
QImage largeKitten() {
    return enlarged(evaluationImage(EvaluationPhoto{"kitten", false}));
}

void cutoutStageSegmentation(benchmark::State& state) {
    const QImage image = largeKitten();
    for (auto _ : state) {
        benchmark::DoNotOptimize(CutoutEngine::foregroundMask(image));
    }
}

void cutoutStageResultPng(benchmark::State& state) {
    const AnimalPhoto photo = photoOf(largeKitten());
    const auto soft = CutoutEngine::foregroundMask(photo.image);
    std::vector<std::uint8_t> mask(soft->size());
    std::ranges::transform(*soft, mask.begin(), BackgroundRemoval::maskByte);
    qsizetype pngBytes = 0;
    for (auto _ : state) {
        const auto result = BackgroundRemoval::applyMask(mask, photo);
        pngBytes = result ? result->png.size() : 0;
        benchmark::DoNotOptimize(result);
    }
    state.counters["PNG_kB"] = double(pngBytes) / 1024.0;
}

} // namespace

BENCHMARK(cutout)->Args({512, 512})->Args({1024, 768})->Unit(benchmark::kMillisecond);

BENCHMARK(cutoutStageSegmentation)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime();
BENCHMARK(cutoutStageResultPng)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime();
