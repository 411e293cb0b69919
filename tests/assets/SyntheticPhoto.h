#pragma once

#include <QImage>

#include <algorithm>
#include <cmath>
#include <random>

// Photos made in code for the cutout: an orange, striped animal (an oval body with a round
// head) on a textured green ground, both with sensor-like noise.
namespace SyntheticPhoto {

inline bool insideAnimal(int x, int y, int width, int height) {
    const double bx = (x - width * 0.45) / (width * 0.28);
    const double by = (y - height * 0.6) / (height * 0.22);
    const double hx = (x - width * 0.7) / (height * 0.17);
    const double hy = (y - height * 0.38) / (height * 0.17);
    return bx * bx + by * by <= 1.0 || hx * hx + hy * hy <= 1.0;
}

inline QImage animalOnGrass(int width, int height) {
    QImage image(width, height, QImage::Format_RGBA8888_Premultiplied);
    std::mt19937 random(7);
    std::normal_distribution<double> noise(0.0, 9.0);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            double r, g, b;
            if (insideAnimal(x, y, width, height)) {
                const double stripe = std::sin(x * 0.35) > 0.6 ? 0.55 : 1.0;
                r = 230 * stripe, g = 140 * stripe, b = 60 * stripe;
            } else {
                const double grass = 0.8 + 0.2 * std::sin(x * 0.9 + y * 0.4);
                r = 70 * grass, g = 150 * grass, b = 80 * grass;
            }
            auto channel = [&](double v) { return std::clamp(int(v + noise(random)), 0, 255); };
            image.setPixel(x, y, qRgba(channel(r), channel(g), channel(b), 255));
        }
    }
    return image;
}

// Intersection over union of "is subject" against the true shape.
template <typename IsSubject>
double intersectionOverUnion(int width, int height, IsSubject isSubject) {
    int both = 0;
    int either = 0;
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            const bool truth = insideAnimal(x, y, width, height);
            const bool found = isSubject(x, y);
            both += truth && found;
            either += truth || found;
        }
    }
    return double(both) / either;
}

} // namespace SyntheticPhoto
