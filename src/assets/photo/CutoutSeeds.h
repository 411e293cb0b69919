#pragma once

#ifdef DOZEL_HAVE_CUTOUT_ENGINE

#include <array>
#include <cstdint>
#include <opencv2/core.hpp>

// Where the cutout first looks for the subject. A pet photo gives its subject away in more than
// one manner: the subject sits towards the middle, it differs from what lines the frame, and the
// camera focused on it while the ground blurs away. No single hint holds for every photo, so the
// engine starts its segmentation from each seeding here and keeps the result it trusts most.
namespace CutoutSeeds {

enum class Seeding {
    centre, // an oval around the middle of the frame
    // What differs most from the colours along the frame and is sharpest, towards the middle,
    // taking the given share of the photo: subjects come large and small.
    distinctBroad,
    distinct,
    distinctNarrow,
    // Everything is probably subject; only the most blurred or plainest parts of the band along
    // the frame are surely background: a close-up's subject fills the frame wherever the camera
    // had it in focus. Not among allSeedings: the engine weighs its reading apart, since it pays
    // the penalty for claiming the frame that the others avoid.
    closeUp,
};

inline constexpr std::array allSeedings{Seeding::centre, Seeding::distinctBroad, Seeding::distinct,
                                        Seeding::distinctNarrow};

// The width of the band along the frame, in pixels of an image of `size`.
int borderBand(cv::Size size);

// 255 on that band, 0 inside it.
cv::Mat borderMask(cv::Size size);

// That band's four sides apart (top, bottom, left, right), each 255 on its side only.
std::array<cv::Mat, 4> borderSides(cv::Size size);

// How sharply focused each pixel's neighbourhood is (CV_32F, larger is sharper), from an 8-bit
// grey image.
cv::Mat focusMap(const cv::Mat& grey);

// What the segmentation sees of a grey photo (CV_8UC3 from 8-bit grey): its grey level, the
// level of its neighbourhood and its sharpness. Grey fur on a grey floor differs in little but
// focus, and the colour models then learn that difference too.
cv::Mat greyFeatures(const cv::Mat& grey);

// GrabCut labels (GC_PR_FGD / GC_PR_BGD) for one image under each seeding. The hints are worked
// out once for all seedings.
class Seeder {
public:
    // `image` (CV_8UC3) holds the colours the segmentation sees: for a colour photo its RGB, for a
    // grey one greyFeatures; `colourful` tells which.
    // `chance` picks the random start of the clustering of the frame's colours.
    Seeder(const cv::Mat& image, bool colourful, std::uint64_t chance);

    cv::Mat labels(Seeding seeding) const;

private:
    cv::Size size;
    cv::Mat centre;   // CV_32F, 1 in the middle of the frame
    cv::Mat distinct; // CV_32F, how much each pixel looks like a subject, 0 to 1
    cv::Mat focus;    // CV_32F, focusMap of the image
};

} // namespace CutoutSeeds

#endif
