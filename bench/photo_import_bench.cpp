// Importing a camera-sized photo: decoding, scaling to 1024 pixels, alpha, PNG and outline.
#include "assets/photo/AnimalPhoto.h"

#include <QBuffer>
#include <QImage>
#include <QImageWriter>

#include <benchmark/benchmark.h>
#include <random>

namespace {

QByteArray cameraJpeg(int width, int height) {
    QImage image(width, height, QImage::Format_RGB32);
    // The fixed seed gives the same grain, and so the same picture, on every run.
    std::mt19937 random(1);
    std::uniform_int_distribution<int> grain(-12, 12);
    for (int y = 0; y < height; ++y) {
        auto* row = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < width; ++x) {
            // The mask wraps the shade instead of clamping it: at the right edge of a 4000 pixel
            // row, 254 plus a grain of 12 is 266, which becomes 10.
            const int shade = (x * 255 / width + grain(random)) & 0xff;
            row[x] = qRgb(shade, (y * 255 / height) & 0xff, 128);
        }
    }
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, "jpeg");
    writer.setQuality(90);
    writer.write(image);
    return bytes;
}

void importJpeg(benchmark::State& state) {
    // Made once outside the loop, so drawing and encoding the picture are not in the figure.
    const QByteArray jpeg = cameraJpeg(4000, 3000);
    for (auto _ : state) {
        auto photo = AnimalPhoto::decode(jpeg);
        // A refused photo ends the run with an error, so no time is reported for a failed import.
        if (!photo) {
            state.SkipWithError("the photo was refused");
            break;
        }
        benchmark::DoNotOptimize(photo);
    }
}

} // namespace

BENCHMARK(importJpeg)->Unit(benchmark::kMillisecond);
