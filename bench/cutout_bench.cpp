// How long the on-device cutout takes and how well it finds the subject. Quality is measured on
// real photographs (bench/data/cutout, each with its subject traced by hand): the counter `IoU`
// is the intersection over union of the cutout's mask (above one half) with the traced subject,
// 0 when the cutout refuses the photo. `cutoutQualityAverage` reports the mean over all photos.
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

#include <array>
#include <benchmark/benchmark.h>
#include <cstdio>
#include <cstdlib>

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

constexpr std::array evaluationPhotos{
    EvaluationPhoto{"kitten", false},     EvaluationPhoto{"kitten", true},
    EvaluationPhoto{"squirrel", false},   EvaluationPhoto{"baboon", false},
    EvaluationPhoto{"butterfly", false},  EvaluationPhoto{"plant", false},
    EvaluationPhoto{"footballer", false}, EvaluationPhoto{"apple", false},
    EvaluationPhoto{"dog", false},
};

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

double cutoutIoU(const QImage& image, const QImage& traced) {
    const auto mask = CutoutEngine::foregroundMask(image);
    return mask ? intersectionOverUnion(*mask, traced) : 0.0;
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

void cutoutQualityAverage(benchmark::State& state) {
    std::vector<QImage> images;
    std::vector<QImage> traced;
    for (const auto& photo : evaluationPhotos) {
        images.push_back(evaluationImage(photo));
        traced.push_back(tracedSubject(photo.name, images.back().size(), images.back().size()));
    }
    double sum = 0;
    for (auto _ : state) {
        sum = 0;
        for (size_t i = 0; i < images.size(); ++i) {
            sum += cutoutIoU(images[i], traced[i]);
        }
    }
    state.counters["IoU"] = sum / double(images.size());
}

// The whole cutout (segmentation, mask, PNG and the result's decoding) of a real photograph
// enlarged to the largest size a photo is imported at, as a camera photo would arrive.
void cutoutLarge(benchmark::State& state, EvaluationPhoto photo) {
    const QImage small = evaluationImage(photo);
    const QImage large =
        small.scaled(small.size().scaled(AnimalPhoto::maximumSide, AnimalPhoto::maximumSide,
                                         Qt::KeepAspectRatio),
                     Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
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

// The stages of that cutout on their own, to see where its time goes.
QImage largeKitten() {
    const QImage small = evaluationImage(EvaluationPhoto{"kitten", false});
    return small.scaled(AnimalPhoto::maximumSide, AnimalPhoto::maximumSide, Qt::KeepAspectRatio,
                        Qt::SmoothTransformation);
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

BENCHMARK_CAPTURE(cutoutQuality, kitten, EvaluationPhoto{"kitten", false})
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(cutoutQuality, kitten_grey, EvaluationPhoto{"kitten", true})
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(cutoutQuality, squirrel, EvaluationPhoto{"squirrel", false})
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(cutoutQuality, baboon, EvaluationPhoto{"baboon", false})
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(cutoutQuality, butterfly, EvaluationPhoto{"butterfly", false})
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(cutoutQuality, plant, EvaluationPhoto{"plant", false})
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(cutoutQuality, footballer, EvaluationPhoto{"footballer", false})
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(cutoutQuality, apple, EvaluationPhoto{"apple", false})
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(cutoutQuality, dog, EvaluationPhoto{"dog", false})->Unit(benchmark::kMillisecond);
BENCHMARK(cutoutQualityAverage)->Unit(benchmark::kMillisecond)->Iterations(1);

// CPU time of the whole process, every thread of OpenCV's included: the goal is for one core.
BENCHMARK_CAPTURE(cutoutLarge, kitten, EvaluationPhoto{"kitten", false})
    ->Unit(benchmark::kMillisecond)
    ->MeasureProcessCPUTime();
BENCHMARK_CAPTURE(cutoutLarge, kitten_grey, EvaluationPhoto{"kitten", true})
    ->Unit(benchmark::kMillisecond)
    ->MeasureProcessCPUTime();
BENCHMARK_CAPTURE(cutoutLarge, squirrel, EvaluationPhoto{"squirrel", false})
    ->Unit(benchmark::kMillisecond)
    ->MeasureProcessCPUTime();
BENCHMARK_CAPTURE(cutoutLarge, baboon, EvaluationPhoto{"baboon", false})
    ->Unit(benchmark::kMillisecond)
    ->MeasureProcessCPUTime();
BENCHMARK_CAPTURE(cutoutLarge, butterfly, EvaluationPhoto{"butterfly", false})
    ->Unit(benchmark::kMillisecond)
    ->MeasureProcessCPUTime();
BENCHMARK_CAPTURE(cutoutLarge, plant, EvaluationPhoto{"plant", false})
    ->Unit(benchmark::kMillisecond)
    ->MeasureProcessCPUTime();
BENCHMARK_CAPTURE(cutoutLarge, footballer, EvaluationPhoto{"footballer", false})
    ->Unit(benchmark::kMillisecond)
    ->MeasureProcessCPUTime();
BENCHMARK_CAPTURE(cutoutLarge, apple, EvaluationPhoto{"apple", false})
    ->Unit(benchmark::kMillisecond)
    ->MeasureProcessCPUTime();
BENCHMARK_CAPTURE(cutoutLarge, dog, EvaluationPhoto{"dog", false})
    ->Unit(benchmark::kMillisecond)
    ->MeasureProcessCPUTime();
BENCHMARK(cutoutStageSegmentation)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime();
BENCHMARK(cutoutStageResultPng)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime();
