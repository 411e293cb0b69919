#include "assets/photo/CutoutEngine.h"

#ifdef DOZEL_HAVE_CUTOUT_ENGINE

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <exception>
#include <opencv2/imgproc.hpp>

namespace CutoutEngine {

namespace {

// GrabCut's cost grows faster than the pixel count; the graph is cut on a copy of at most this
// many pixels on its long side and the mask is brought back to full size along the photo's edges.
constexpr int workingLongSide = 512;
constexpr int rounds = 5;
// Alpha from which a pixel counts as visible, as everywhere else in the program.
constexpr int visibleAlpha = 25;
// The seed band along the border, as a share of the short side. It is *probable* background:
// pet photos are often close-ups whose subject touches the frame, and a definite-background
// border would teach the colour model the subject's own edge as background.
constexpr double seedBandShare = 0.05;
// A photo whose colours spread less than this (standard deviation, 0 to 255) holds no subject.
constexpr double uniformSpread = 3.0;
// The subject and the background must each hold at least this share of the visible pixels.
constexpr double minimumShare = 0.005;
// Subject and background whose colour histograms share at least this much were not told apart.
constexpr double maximumOverlap = 0.6;
// Pieces of the subject smaller than this share of the largest piece are specks of the ground.
constexpr double keptPieceShare = 0.15;
// Enclosed gaps smaller than this share of the image are texture, not holes in the subject.
constexpr double filledHoleShare = 0.005;
constexpr int minimumSeeds = 16; // the colour models need a handful of samples on each side
constexpr std::uint64_t randomSeed = 0x646f7a656c2d6763ULL;

struct Planes {
    cv::Mat colour; // CV_8UC3, unpremultiplied
    cv::Mat alpha;  // CV_8U
};

Planes planesOf(const QImage& rgba) {
    // The QImage stays alive for the whole call; the planes are copies.
    const cv::Mat wrapped(rgba.height(), rgba.width(), CV_8UC4,
                          const_cast<uchar*>(rgba.constBits()),
                          static_cast<size_t>(rgba.bytesPerLine()));
    Planes planes;
    cv::cvtColor(wrapped, planes.colour, cv::COLOR_RGBA2RGB);
    cv::extractChannel(wrapped, planes.alpha, 3);
    return planes;
}

cv::Mat seedMask(const cv::Mat& visible) {
    const int w = visible.cols;
    const int h = visible.rows;
    const int band = std::max(1, static_cast<int>(std::lround(seedBandShare * std::min(w, h))));
    cv::Mat seeds(h, w, CV_8U, cv::Scalar(cv::GC_PR_FGD));
    seeds.rowRange(0, std::min(band, h)).setTo(cv::GC_PR_BGD);
    seeds.rowRange(std::max(0, h - band), h).setTo(cv::GC_PR_BGD);
    seeds.colRange(0, std::min(band, w)).setTo(cv::GC_PR_BGD);
    seeds.colRange(std::max(0, w - band), w).setTo(cv::GC_PR_BGD);
    seeds.setTo(cv::GC_BGD, visible == 0);
    return seeds;
}

// Drops specks, closes pinholes and fills small enclosed gaps of a 0/255 subject mask.
cv::Mat cleaned(const cv::Mat& subject) {
    const int w = subject.cols;
    const int h = subject.rows;
    cv::Mat labels;
    cv::Mat stats;
    cv::Mat centroids;
    const int count = cv::connectedComponentsWithStats(subject, labels, stats, centroids, 8);
    int largest = 0;
    for (int label = 1; label < count; ++label) {
        largest = std::max(largest, stats.at<int>(label, cv::CC_STAT_AREA));
    }
    cv::Mat kept = cv::Mat::zeros(h, w, CV_8U);
    for (int label = 1; label < count; ++label) {
        if (stats.at<int>(label, cv::CC_STAT_AREA) >= keptPieceShare * largest) {
            kept.setTo(255, labels == label);
        }
    }

    const int radius = std::max(1, static_cast<int>(std::lround(0.01 * std::min(w, h))));
    const cv::Mat kernel =
        cv::getStructuringElement(cv::MORPH_ELLIPSE, cv::Size(2 * radius + 1, 2 * radius + 1));
    cv::morphologyEx(kept, kept, cv::MORPH_CLOSE, kernel);

    const cv::Mat gaps = kept == 0;
    const int gapCount = cv::connectedComponentsWithStats(gaps, labels, stats, centroids, 4);
    for (int label = 1; label < gapCount; ++label) {
        const int left = stats.at<int>(label, cv::CC_STAT_LEFT);
        const int top = stats.at<int>(label, cv::CC_STAT_TOP);
        const bool touchesBorder = left == 0 || top == 0 ||
                                   left + stats.at<int>(label, cv::CC_STAT_WIDTH) == w ||
                                   top + stats.at<int>(label, cv::CC_STAT_HEIGHT) == h;
        if (!touchesBorder && stats.at<int>(label, cv::CC_STAT_AREA) < filledHoleShare * w * h) {
            kept.setTo(255, labels == label);
        }
    }
    return kept;
}

// How much the colour distributions of the subject and the background have in common, 0 to 1
// (histogram intersection over 16 levels per channel).
double colourOverlap(const cv::Mat& colour, const cv::Mat& subject, const cv::Mat& visible) {
    constexpr int levels = 16;
    std::vector<double> inside(levels * levels * levels, 0.0);
    std::vector<double> outside(inside.size(), 0.0);
    double insideCount = 0;
    double outsideCount = 0;
    for (int y = 0; y < colour.rows; ++y) {
        const auto* pixel = colour.ptr<cv::Vec3b>(y);
        const auto* isSubject = subject.ptr<uchar>(y);
        const auto* isVisible = visible.ptr<uchar>(y);
        for (int x = 0; x < colour.cols; ++x) {
            if (isVisible[x] == 0) {
                continue;
            }
            const size_t bin = (pixel[x][0] / 16) * levels * levels + (pixel[x][1] / 16) * levels +
                               pixel[x][2] / 16;
            if (isSubject[x] != 0) {
                inside[bin] += 1;
                insideCount += 1;
            } else {
                outside[bin] += 1;
                outsideCount += 1;
            }
        }
    }
    double shared = 0;
    for (size_t bin = 0; bin < inside.size(); ++bin) {
        shared += std::min(inside[bin] / insideCount, outside[bin] / outsideCount);
    }
    return shared;
}

// Edge-preserving smoothing of `mask` steered by `guide` (both CV_32F): the soft mask follows
// the photo's own edges instead of the blocky outline of the working copy.
cv::Mat guidedFilter(const cv::Mat& guide, const cv::Mat& mask, int radius, double epsilon) {
    const cv::Size window(2 * radius + 1, 2 * radius + 1);
    auto box = [&](const cv::Mat& source) {
        cv::Mat result;
        cv::boxFilter(source, result, CV_32F, window, cv::Point(-1, -1), true, cv::BORDER_REFLECT);
        return result;
    };
    const cv::Mat meanGuide = box(guide);
    const cv::Mat meanMask = box(mask);
    const cv::Mat varianceGuide = box(guide.mul(guide)) - meanGuide.mul(meanGuide);
    const cv::Mat covariance = box(guide.mul(mask)) - meanGuide.mul(meanMask);
    const cv::Mat slope = covariance / (varianceGuide + epsilon);
    const cv::Mat offset = meanMask - slope.mul(meanGuide);
    return box(slope).mul(guide) + box(offset);
}

std::expected<std::vector<float>, Failure> segment(const QImage& image, std::stop_token stop) {
    const QImage rgba = image.convertToFormat(QImage::Format_RGBA8888);
    if (rgba.isNull() || rgba.width() < 1 || rgba.height() < 1) {
        return std::unexpected(BackgroundRemovalError::invalidResult());
    }
    const int width = rgba.width();
    const int height = rgba.height();
    const Planes full = planesOf(rgba);

    const double scale = std::min(1.0, double(workingLongSide) / std::max(width, height));
    Planes working{full.colour.clone(), full.alpha.clone()};
    if (scale < 1.0) {
        const cv::Size size(std::max(1, static_cast<int>(std::lround(width * scale))),
                            std::max(1, static_cast<int>(std::lround(height * scale))));
        cv::resize(full.colour, working.colour, size, 0, 0, cv::INTER_AREA);
        cv::resize(full.alpha, working.alpha, size, 0, 0, cv::INTER_AREA);
    }
    const cv::Mat visible = working.alpha >= visibleAlpha;
    const int visibleCount = cv::countNonZero(visible);
    if (visibleCount == 0) {
        return std::unexpected(BackgroundRemovalError::noForeground());
    }
    cv::Scalar mean;
    cv::Scalar spread;
    cv::meanStdDev(working.colour, mean, spread, visible);
    if (std::max({spread[0], spread[1], spread[2]}) < uniformSpread) {
        return std::unexpected(BackgroundRemovalError::noForeground());
    }

    cv::Mat labels = seedMask(visible);
    const cv::Mat probableBackground = labels == cv::GC_PR_BGD;
    if (cv::countNonZero(probableBackground) == 0) {
        // Nothing visible along the border: the photo's own transparency already frames its
        // subject, so the subject is everything visible.
        return std::vector<float>(size_t(width) * size_t(height), 1.0f);
    }
    if (cv::countNonZero(labels == cv::GC_PR_FGD) < minimumSeeds ||
        cv::countNonZero(labels != cv::GC_PR_FGD) < minimumSeeds) {
        return std::unexpected(BackgroundRemovalError::noForeground());
    }
    // Transparent pixels have no colour of their own; giving them the border's mean colour keeps
    // them from teaching the background model a colour (black) that the subject may well have.
    working.colour.setTo(cv::mean(working.colour, probableBackground), visible == 0);

    cv::Mat backgroundModel;
    cv::Mat foregroundModel;
    cv::theRNG() = cv::RNG(randomSeed); // the colour models start from a k-means clustering
    for (int round = 0; round < rounds; ++round) {
        if (stop.stop_requested()) {
            return std::unexpected(CutoutCancelled{});
        }
        cv::grabCut(working.colour, labels, cv::Rect(), backgroundModel, foregroundModel, 1,
                    round == 0 ? cv::GC_INIT_WITH_MASK : cv::GC_EVAL);
    }
    if (stop.stop_requested()) {
        return std::unexpected(CutoutCancelled{});
    }

    const cv::Mat subject = cleaned(((labels & 1) != 0) & visible) & visible;
    const int subjectCount = cv::countNonZero(subject);
    const int backgroundCount = visibleCount - subjectCount;
    if (subjectCount < minimumShare * visibleCount ||
        backgroundCount < minimumShare * visibleCount ||
        colourOverlap(working.colour, subject, visible) >= maximumOverlap) {
        return std::unexpected(BackgroundRemovalError::noForeground());
    }

    cv::Mat hard;
    subject.convertTo(hard, CV_32F, 1.0 / 255.0);
    if (scale < 1.0) {
        cv::resize(hard, hard, cv::Size(width, height), 0, 0, cv::INTER_LINEAR);
    }
    cv::Mat grey;
    cv::cvtColor(full.colour, grey, cv::COLOR_RGB2GRAY);
    grey.convertTo(grey, CV_32F, 1.0 / 255.0);
    const int radius = std::max(2, static_cast<int>(std::ceil(1.0 / scale)) + 1);
    cv::Mat soft = guidedFilter(grey, hard, radius, 1e-3);
    cv::min(cv::max(soft, 0.0), 1.0, soft);
    if (stop.stop_requested()) {
        return std::unexpected(CutoutCancelled{});
    }

    std::vector<float> mask(size_t(width) * size_t(height));
    for (int y = 0; y < height; ++y) {
        std::copy_n(soft.ptr<float>(y), width, mask.begin() + ptrdiff_t(y) * width);
    }
    return mask;
}

} // namespace

bool isAvailable() {
    return true;
}

std::expected<std::vector<float>, Failure> foregroundMask(const QImage& image,
                                                          std::stop_token stop) {
    try {
        return segment(image, std::move(stop));
    } catch (const cv::Exception& error) {
        return std::unexpected(
            BackgroundRemovalError::engineFailure(QString::fromStdString(error.what())));
    } catch (const std::exception& error) {
        return std::unexpected(
            BackgroundRemovalError::engineFailure(QString::fromLocal8Bit(error.what())));
    }
}

} // namespace CutoutEngine

#else // a build without the segmentation library

namespace CutoutEngine {

bool isAvailable() {
    return false;
}

std::expected<std::vector<float>, Failure> foregroundMask(const QImage&, std::stop_token) {
    return std::unexpected(BackgroundRemovalError::unsupportedSystem());
}

} // namespace CutoutEngine

#endif
