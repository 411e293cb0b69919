#include "assets/photo/GrabCut.h"

#ifdef DOZEL_HAVE_CUTOUT_ENGINE

#include <cmath>
#include <limits>
#include <opencv2/core.hpp>
#include <opencv2/imgproc.hpp> // the labels
#include <vector>

namespace GrabCut {

namespace {

// How much parting two neighbours of the same colour costs; a pixel surely on one side costs
// more than any number of neighbours can outweigh.
constexpr double gamma = 50.0;
constexpr double certain = 9.0 * gamma;
// A component whose colours nearly lie in a plane (a flat colour, a grey photo) gets this much
// noise added to its variances so it remains a proper Gaussian.
constexpr double singularDeterminant = 1e-6;
constexpr double addedVariance = 0.01;
constexpr int kMeansIterations = 10;
// The clustering that starts the models begins from random centres, and one start decides which
// of two nearly equal readings a photo gets: the sofa dog of bench/data/cutout kept all of
// itself with some starts and only its face with others. The most compact of four clusterings
// held for the first ten starts but still lost the dog's body with two of the next thirty; of
// eight, with none of forty.
constexpr int kMeansAttempts = 8;
// Each clustering sees an even selection of at most this many of a side's colours: plenty for
// five groups, where four clusterings of all of a working copy's colours took a third of the
// cutout's time.
constexpr size_t kMeansSamples = 4000;

cv::Vec3d colourAt(const cv::Mat& image, int x, int y) {
    const cv::Vec3b& pixel = image.at<cv::Vec3b>(y, x);
    return {double(pixel[0]), double(pixel[1]), double(pixel[2])};
}

bool isBackground(uchar label) {
    return label == cv::GC_BGD || label == cv::GC_PR_BGD;
}

bool isProbable(uchar label) {
    return label == cv::GC_PR_BGD || label == cv::GC_PR_FGD;
}

} // namespace

double ColourModel::density(int component, const cv::Vec3d& colour) const {
    if (weight[size_t(component)] <= 0.0) {
        return 0.0;
    }
    const cv::Vec3d difference = colour - mean[size_t(component)];
    const double distance = difference.dot(inverse[size_t(component)] * difference);
    return scale[size_t(component)] * std::exp(-0.5 * distance);
}

double ColourModel::likelihood(const cv::Vec3d& colour) const {
    double sum = 0.0;
    for (int component = 0; component < components; ++component) {
        sum += weight[size_t(component)] * density(component, colour);
    }
    return sum;
}

int ColourModel::likeliestComponent(const cv::Vec3d& colour) const {
    int best = 0;
    double bestDensity = 0.0;
    for (int component = 0; component < components; ++component) {
        const double value = density(component, colour);
        if (value > bestDensity) {
            best = component;
            bestDensity = value;
        }
    }
    return best;
}

void ColourModel::Learning::add(int component, const cv::Vec3d& colour) {
    sums[size_t(component)] += colour;
    products[size_t(component)] += colour * colour.t();
    ++counts[size_t(component)];
    ++total;
}

ColourModel ColourModel::Learning::model() const {
    ColourModel model;
    for (size_t component = 0; component < size_t(components); ++component) {
        const int count = counts[component];
        if (count == 0) {
            continue;
        }
        model.weight[component] = double(count) / total;
        const cv::Vec3d mean = sums[component] * (1.0 / count);
        cv::Matx33d covariance = products[component] * (1.0 / count) - mean * mean.t();
        double determinant = cv::determinant(covariance);
        if (determinant <= singularDeterminant) {
            covariance += cv::Matx33d::eye() * addedVariance;
            determinant = cv::determinant(covariance);
        }
        CV_Assert(determinant > std::numeric_limits<double>::epsilon());
        model.mean[component] = mean;
        model.inverse[component] = covariance.inv(cv::DECOMP_LU);
        model.scale[component] = 1.0 / std::sqrt(determinant);
    }
    return model;
}

Image::Image(const cv::Mat& image)
    : colour(image)
    , edges(image.cols, image.rows) {
    CV_Assert(image.type() == CV_8UC3 && !image.empty());
    // How much neighbours differ on average sets how quickly the cost of parting them falls
    // with their difference, so a photo of soft contrasts is cut as well as a harsh one.
    const int width = image.cols;
    const int height = image.rows;
    auto squaredDifference = [&](int x, int y, GridMinCut::Direction direction) {
        const cv::Vec3d difference =
            colourAt(image, x, y) -
            colourAt(image, x + GridMinCut::dx[direction], y + GridMinCut::dy[direction]);
        return difference.dot(difference);
    };
    constexpr std::array backwards{GridMinCut::left, GridMinCut::upLeft, GridMinCut::up,
                                   GridMinCut::upRight};
    auto exists = [&](int x, int y, GridMinCut::Direction direction) {
        const int nx = x + GridMinCut::dx[direction];
        const int ny = y + GridMinCut::dy[direction];
        return nx >= 0 && nx < width && ny >= 0 && ny < height;
    };
    double sum = 0.0;
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            for (const auto direction : backwards) {
                if (exists(x, y, direction)) {
                    sum += squaredDifference(x, y, direction);
                }
            }
        }
    }
    const double pairs = 4.0 * width * height - 3.0 * width - 3.0 * height + 2.0;
    const double beta = sum <= std::numeric_limits<double>::epsilon() ? 0.0 : pairs / (2.0 * sum);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            for (const auto direction : backwards) {
                if (!exists(x, y, direction)) {
                    continue;
                }
                const bool diagonal =
                    GridMinCut::dx[direction] != 0 && GridMinCut::dy[direction] != 0;
                const double reach = diagonal ? gamma / std::sqrt(2.0) : gamma;
                edges.join(x, y, direction,
                           reach * std::exp(-beta * squaredDifference(x, y, direction)));
            }
        }
    }
}

Models Image::initialModels(const cv::Mat& labels) const {
    std::vector<cv::Vec3f> background;
    std::vector<cv::Vec3f> foreground;
    for (int y = 0; y < colour.rows; ++y) {
        for (int x = 0; x < colour.cols; ++x) {
            const cv::Vec3b& pixel = colour.at<cv::Vec3b>(y, x);
            (isBackground(labels.at<uchar>(y, x)) ? background : foreground)
                .emplace_back(pixel[0], pixel[1], pixel[2]);
        }
    }
    CV_Assert(!background.empty() && !foreground.empty());
    auto learn = [](const std::vector<cv::Vec3f>& samples) {
        // The clustering sees an even selection of the samples; every sample then joins the
        // group of its nearest centre.
        const size_t stride = (samples.size() + kMeansSamples - 1) / kMeansSamples;
        std::vector<cv::Vec3f> selection;
        for (size_t i = 0; i < samples.size(); i += stride) {
            selection.push_back(samples[i]);
        }
        const cv::Mat data(int(selection.size()), 3, CV_32F, selection.data());
        cv::Mat clusters;
        cv::Mat centres;
        cv::kmeans(data, std::min(ColourModel::components, int(selection.size())), clusters,
                   cv::TermCriteria(cv::TermCriteria::MAX_ITER, kMeansIterations, 0.0),
                   kMeansAttempts, cv::KMEANS_PP_CENTERS, centres);
        ColourModel::Learning learning;
        for (const cv::Vec3f& sample : samples) {
            int nearest = 0;
            float nearestDistance = std::numeric_limits<float>::max();
            for (int centre = 0; centre < centres.rows; ++centre) {
                const cv::Vec3f difference = sample - centres.at<cv::Vec3f>(centre);
                const float distance = difference.dot(difference);
                if (distance < nearestDistance) {
                    nearest = centre;
                    nearestDistance = distance;
                }
            }
            learning.add(nearest, cv::Vec3d(sample[0], sample[1], sample[2]));
        }
        return learning.model();
    };
    Models models;
    models.background = learn(background);
    models.foreground = learn(foreground);
    return models;
}

void Image::iterate(cv::Mat& labels, Models& models) const {
    CV_Assert(labels.type() == CV_8U && labels.size() == colour.size());
    ColourModel::Learning background;
    ColourModel::Learning foreground;
    for (int y = 0; y < colour.rows; ++y) {
        for (int x = 0; x < colour.cols; ++x) {
            const cv::Vec3d pixel = colourAt(colour, x, y);
            if (isBackground(labels.at<uchar>(y, x))) {
                background.add(models.background.likeliestComponent(pixel), pixel);
            } else {
                foreground.add(models.foreground.likeliestComponent(pixel), pixel);
            }
        }
    }
    models.background = background.model();
    models.foreground = foreground.model();

    GridMinCut cut(edges);
    // A colour the model has never seen costs the most a probability this small can.
    constexpr double least = std::numeric_limits<double>::min();
    for (int y = 0; y < colour.rows; ++y) {
        for (int x = 0; x < colour.cols; ++x) {
            const uchar label = labels.at<uchar>(y, x);
            if (isProbable(label)) {
                const cv::Vec3d pixel = colourAt(colour, x, y);
                cut.setTerminals(x, y,
                                 -std::log(std::max(models.background.likelihood(pixel), least)),
                                 -std::log(std::max(models.foreground.likelihood(pixel), least)));
            } else if (label == cv::GC_BGD) {
                cut.setTerminals(x, y, 0.0, certain);
            } else {
                cut.setTerminals(x, y, certain, 0.0);
            }
        }
    }
    cut.solve();
    for (int y = 0; y < colour.rows; ++y) {
        for (int x = 0; x < colour.cols; ++x) {
            uchar& label = labels.at<uchar>(y, x);
            if (isProbable(label)) {
                label = cut.inSourceSegment(x, y) ? cv::GC_PR_FGD : cv::GC_PR_BGD;
            }
        }
    }
}

} // namespace GrabCut

#endif
