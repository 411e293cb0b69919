#pragma once

#ifdef DOZEL_HAVE_CUTOUT_ENGINE

#include "assets/photo/GridMinCut.h"

#include <array>
#include <opencv2/core.hpp>

// Iterated graph-cut segmentation (GrabCut, Rother, Kolmogorov and Blake 2004): a mixture of
// Gaussians models the colours of each side, every pixel pays for the side it is put on by how
// unlikely its colour is there, and neighbours of similar colour pay for being parted. Each round
// learns the models from the labels and cuts the graph anew.
//
// The cutout tries several seedings of the same image, and only the pixels' costs differ between
// them: the costs of parting neighbours are worked out once per image and shared.
namespace GrabCut {

// A mixture of five Gaussians over a colour's three channels.
class ColourModel {
public:
    static constexpr int components = 5;

    // How likely `colour` is (up to a constant factor).
    double likelihood(const cv::Vec3d& colour) const;
    // The component that explains `colour` best.
    int likeliestComponent(const cv::Vec3d& colour) const;

    // Learns the model from colours sorted into components.
    class Learning {
    public:
        void add(int component, const cv::Vec3d& colour);
        ColourModel model() const;

    private:
        std::array<cv::Vec3d, components> sums{};
        std::array<cv::Matx33d, components> products{};
        std::array<int, components> counts{};
        int total = 0;
    };

private:
    double density(int component, const cv::Vec3d& colour) const;

    std::array<double, components> weight{};
    std::array<cv::Vec3d, components> mean{};
    std::array<cv::Matx33d, components> inverse{};
    std::array<double, components> scale{}; // 1 / sqrt(determinant)
};

struct Models {
    ColourModel background;
    ColourModel foreground;
};

// An image (CV_8UC3) as the segmentation sees it. Labels are OpenCV's GC_BGD, GC_FGD, GC_PR_BGD
// and GC_PR_FGD, one byte per pixel; only the probable ones change.
class Image {
public:
    explicit Image(const cv::Mat& colour);

    // The first models, from a k-means clustering of each side's colours (drawing on cv::theRNG).
    Models initialModels(const cv::Mat& labels) const;

    // One round: each pixel to its likeliest component, the models learnt anew, the graph cut.
    void iterate(cv::Mat& labels, Models& models) const;

private:
    cv::Mat colour;
    GridMinCut::Edges edges;
};

} // namespace GrabCut

#endif
