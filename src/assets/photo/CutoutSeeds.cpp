#include "assets/photo/CutoutSeeds.h"

#ifdef DOZEL_HAVE_CUTOUT_ENGINE

#include <algorithm>
#include <cmath>
#include <limits>
#include <opencv2/imgproc.hpp>
#include <vector>

namespace CutoutSeeds {

namespace {

// The band along the frame, as a share of the short side.
constexpr double bandShare = 0.05;
// The oval of the centre seeding: the photo's own proportions, its reach in shares of the sides.
constexpr double centreReach = 0.35;
// How much the middle of the frame counts beside the other hints.
constexpr double centreWeight = 0.3;
// The share of the photo (in percent) that each distinct seeding leaves to the background.
double backgroundPercentile(Seeding seeding) {
    switch (seeding) {
    case Seeding::distinctBroad:
        return 45.0;
    case Seeding::distinctNarrow:
        return 80.0;
    default:
        return 60.0;
    }
}
// Colour groups along the frame: enough for a floor, a wall and a shadow.
constexpr int borderColourGroups = 6;
// The share of the band along the frame (in percent), its most blurred or plainest pixels, that
// the close-up seeding takes for sure background.
constexpr double closeUpBackgroundPercentile = 10.0;
constexpr std::uint64_t randomSeed = 0x646f7a656c2d7365ULL;

float percentile(const cv::Mat& values, double share) {
    std::vector<float> sorted(values.begin<float>(), values.end<float>());
    const auto nth =
        sorted.begin() + std::ptrdiff_t(std::lround(share / 100.0 * (sorted.size() - 1)));
    std::nth_element(sorted.begin(), nth, sorted.end());
    return *nth;
}

// Stretches `values` (CV_32F) so that the `low` percentile becomes 0 and the `high` one 1,
// clipped: a few extreme pixels then do not flatten the rest.
cv::Mat normalised(const cv::Mat& values, double low = 5.0, double high = 95.0) {
    const float bottom = percentile(values, low);
    const float top = percentile(values, high);
    cv::Mat result = (values - bottom) / std::max(top - bottom, 1e-6f);
    cv::min(cv::max(result, 0.0), 1.0, result);
    return result;
}

cv::Mat centrePrior(cv::Size size) {
    cv::Mat prior(size, CV_32F);
    for (int y = 0; y < size.height; ++y) {
        const double dy = (y - (size.height - 1) / 2.0) / (centreReach * size.height);
        auto* row = prior.ptr<float>(y);
        for (int x = 0; x < size.width; ++x) {
            const double dx = (x - (size.width - 1) / 2.0) / (centreReach * size.width);
            row[x] = float(std::exp(-0.5 * (dx * dx + dy * dy)));
        }
    }
    return prior;
}

// How far each pixel's colour lies from the nearest colour group found along the frame.
cv::Mat borderContrast(const cv::Mat& image, bool colourful, std::uint64_t chance) {
    cv::Mat space;
    if (colourful) {
        // Brightness apart from two colour differences. Not Lab: OpenCV builds Lab's tables in
        // software floating point the first time, which costs more than the whole cutout.
        cv::cvtColor(image, space, cv::COLOR_RGB2YCrCb);
    } else {
        space = image;
    }
    space.convertTo(space, CV_32FC3);
    const cv::Mat border = borderMask(image.size());
    cv::Mat samples(cv::countNonZero(border), 3, CV_32F);
    int next = 0;
    for (int y = 0; y < space.rows; ++y) {
        const auto* pixel = space.ptr<cv::Vec3f>(y);
        const auto* inBand = border.ptr<uchar>(y);
        for (int x = 0; x < space.cols; ++x) {
            if (inBand[x] != 0) {
                samples.at<cv::Vec3f>(next++) = pixel[x];
            }
        }
    }
    const int groups = std::min(borderColourGroups, samples.rows);
    cv::Mat labels;
    cv::Mat centres;
    cv::theRNG() = cv::RNG(randomSeed + chance);
    cv::kmeans(samples, groups, labels, cv::TermCriteria(cv::TermCriteria::MAX_ITER, 10, 0), 1,
               cv::KMEANS_PP_CENTERS, centres);

    cv::Mat distance(image.size(), CV_32F);
    for (int y = 0; y < space.rows; ++y) {
        const auto* pixel = space.ptr<cv::Vec3f>(y);
        auto* out = distance.ptr<float>(y);
        for (int x = 0; x < space.cols; ++x) {
            float nearest = std::numeric_limits<float>::max();
            for (int group = 0; group < centres.rows; ++group) {
                const cv::Vec3f difference = pixel[x] - centres.at<cv::Vec3f>(group);
                nearest = std::min(nearest, difference.dot(difference));
            }
            out[x] = std::sqrt(nearest);
        }
    }
    return distance;
}

cv::Mat greyOf(const cv::Mat& image, bool colourful) {
    cv::Mat grey;
    if (colourful) {
        cv::cvtColor(image, grey, cv::COLOR_RGB2GRAY);
    } else {
        cv::extractChannel(image, grey, 0);
    }
    return grey;
}

} // namespace

int borderBand(cv::Size size) {
    return std::max(1,
                    static_cast<int>(std::lround(bandShare * std::min(size.width, size.height))));
}

std::array<cv::Mat, 4> borderSides(cv::Size size) {
    const int band = borderBand(size);
    std::array<cv::Mat, 4> sides;
    for (auto& side : sides) {
        side = cv::Mat::zeros(size, CV_8U);
    }
    sides[0].rowRange(0, std::min(band, size.height)).setTo(255);
    sides[1].rowRange(std::max(0, size.height - band), size.height).setTo(255);
    sides[2].colRange(0, std::min(band, size.width)).setTo(255);
    sides[3].colRange(std::max(0, size.width - band), size.width).setTo(255);
    return sides;
}

cv::Mat borderMask(cv::Size size) {
    const auto sides = borderSides(size);
    return sides[0] | sides[1] | sides[2] | sides[3];
}

cv::Mat focusMap(const cv::Mat& grey) {
    cv::Mat level;
    grey.convertTo(level, CV_32F, 1.0 / 255.0);
    cv::Mat detail;
    cv::Laplacian(level, detail, CV_32F, 1);
    detail = cv::abs(detail);
    const int radius =
        std::max(2, static_cast<int>(std::lround(0.04 * std::max(grey.cols, grey.rows))));
    cv::blur(detail, detail, cv::Size(2 * radius + 1, 2 * radius + 1));
    return detail;
}

cv::Mat greyFeatures(const cv::Mat& grey) {
    cv::Mat smooth;
    cv::blur(grey, smooth, cv::Size(5, 5));
    cv::Mat sharpness;
    normalised(focusMap(grey), 1.0, 99.0).convertTo(sharpness, CV_8U, 255.0);
    cv::Mat features;
    cv::merge(std::vector<cv::Mat>{grey, smooth, sharpness}, features);
    return features;
}

Seeder::Seeder(const cv::Mat& image, bool colourful, std::uint64_t chance)
    : size(image.size())
    , centre(centrePrior(image.size())) {
    focus = focusMap(greyOf(image, colourful));
    const cv::Mat unlike =
        (normalised(borderContrast(image, colourful, chance)) + normalised(focus)) * 0.5;
    distinct = unlike * (1.0 - centreWeight) + centre * centreWeight;
}

cv::Mat Seeder::labels(Seeding seeding) const {
    cv::Mat labels(size, CV_8U, cv::Scalar(cv::GC_PR_FGD));
    switch (seeding) {
    case Seeding::centre:
        labels.setTo(cv::GC_PR_BGD, centre < 0.5);
        break;
    case Seeding::distinctBroad:
    case Seeding::distinct:
    case Seeding::distinctNarrow:
        labels.setTo(cv::GC_PR_BGD, distinct < percentile(distinct, backgroundPercentile(seeding)));
        break;
    case Seeding::closeUp: {
        // Definite, not probable: with nearly every pixel probable subject, the colour models
        // would otherwise soon take the whole frame for the subject.
        const cv::Mat band = borderMask(size);
        std::vector<float> values;
        values.reserve(size_t(cv::countNonZero(band)));
        for (int y = 0; y < size.height; ++y) {
            for (int x = 0; x < size.width; ++x) {
                if (band.at<uchar>(y, x) != 0) {
                    values.push_back(focus.at<float>(y, x));
                }
            }
        }
        const float blurred = percentile(cv::Mat(values, false), closeUpBackgroundPercentile);
        labels.setTo(cv::GC_BGD, band & (focus <= blurred));
        break;
    }
    }
    return labels;
}

} // namespace CutoutSeeds

#endif
