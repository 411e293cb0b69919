#include "assets/photo/CutoutEngine.h"

#ifdef DOZEL_HAVE_CUTOUT_ENGINE

#include "assets/photo/CutoutSeeds.h"
#include "assets/photo/GrabCut.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <exception>
#include <opencv2/core/utility.hpp>
#include <opencv2/imgproc.hpp>
#include <optional>

namespace CutoutEngine {

namespace {

// GrabCut's cost grows much faster than the pixel count, and a real photograph's texture makes
// each cut slower still: the colour models are learnt and the graph is cut on a copy of at most
// this many pixels on its long side. The mask is brought back to full size along the photo's own
// edges, which keeps the outline fine where the copy is coarse.
constexpr int workingLongSide = 144;
// How many rounds of learning the models and cutting the graph the most trusted result gets. On
// a copy this small a colour photo's models settle in the first round: a second one moved the
// masks of the photos in bench/data/cutout by a few pixels (their intersection with the traced
// subject rose on some and fell by at most 0.002 on the others) at the cost of a whole cut. The
// features of a grey photo start from cruder models, which a second round still mends.
constexpr int colourRounds = 1;
constexpr int greyRounds = 2;
// Alpha from which a pixel counts as visible, as everywhere else in the program.
constexpr int visibleAlpha = 25;
// A photo whose colours spread less than this (standard deviation, 0 to 255) holds no subject.
constexpr double uniformSpread = 3.0;
// A photo whose channels differ by less than this on average (0 to 255) is grey.
constexpr double greyChroma = 3.0;
// The background must hold at least this share of the visible pixels.
constexpr double minimumShare = 0.005;
// A subject smaller than this share of the visible pixels is a detail of the ground, not what
// the photo shows. A dog seen whole across a wood can take as little as 4 % of the frame.
constexpr double minimumSubjectShare = 0.015;
// Subject and background whose colour histograms share at least this much were not told apart.
constexpr double maximumOverlap = 0.6;
// How much a result loses for each share of the frame's edge it claims: a subject may touch the
// frame, but a background nearly always lines it.
constexpr double framePenalty = 0.5;
// Results whose scores lie this close to the best one's are taken together with it.
constexpr double nearlyAsTrusted = 0.03;
// How much a result gains per factor e by which the subject is sharper than its ground.
constexpr double focusWeight = 0.1;
// How much a result smaller than smallSubjectShare of the photo loses per factor e by which it is
// smaller: a photo's subject is seldom a small part (a dog's tongue) of what it shows.
constexpr double smallSubjectWeight = 0.2;
constexpr double smallSubjectShare = 0.25;
// A subject less sharp than its ground by this factor or more was seen close up: the ground is
// the rest of the animal.
constexpr double closeUpFocus = 1.5;
// How much less than the best result a close-up's reading may be trusted and still be taken: it
// pays the frame's penalty for the fur along the frame, which is the rest of the animal. The
// grey tabby whose face is larger than the frame lies 0.02 to 0.08 below its best result,
// depending on the clustering's start and the photo's size; the nearest whole animal, the sofa
// dog, lies 0.135 below.
constexpr double closeUpMargin = 0.1;
// Ground sharper than the subject tells a close-up only when the close-up's own reading keeps
// something at least this much sharper than what it drops: grass, gravel and wood grain are
// sharper than fur as well, yet a whole animal stands on them.
constexpr double closeUpSharpness = 2.0;
// The framed reading (the frame's band surely background) replaces the best result when it is
// trusted this much more, or when it is a wholer form of it (keeps at least wholerCover of the
// best subject and is wholerGrowth times as large) trusted at most this much less: the best one
// then found a part of the animal only (its dark back, its head). It pays no penalty for the
// frame, by its making, so a reading that keeps a body leaving the frame must not lose to it on
// a small difference.
constexpr double framedMargin = 0.1;
constexpr double wholerCover = 0.8;
constexpr double wholerGrowth = 1.5;
// A close-up's reading keeps whatever reaches the frame in focus: the animal's fur, and also the
// towel, the post or the boards beside it. The framed reading, cut from it, learns the
// background from the frame's band and drops those. It is right when it keeps a good part of the
// close-up's subject (at least framedKeeps) and what it drops shares few colours with what it
// keeps (less than sceneOverlap): the dropped part is then the scene around the animal. On a
// true close-up, a face larger than the frame, it keeps little more than the middle of the face
// (a third of the close-up's subject on the photos of bench/data/cutout) and drops fur.
constexpr double framedKeeps = 0.42;
constexpr double sceneOverlap = 0.52;
// Short of that, one side of a close-up's frame may still hold the scene while the others hold
// fur: the grass above a dog's back, the sofa above its head. A side whose colours the close-up's
// subject inside the band hardly shows (sharing less than foreignSide with them) is cut away on
// its own, and stays away when that reading is trusted more than the close-up's own and drops
// little of the colours it keeps. The sides of true close-ups share a third or more.
constexpr double foreignSide = 0.32;
// A pet photo frames its animal: a result that leaves the middle of the frame (a disc of this
// reach, as a share of the short side) mostly to the background found a detail or the ground
// instead, such as a cat's two eyes or the floor around a dog, and is trusted much less.
constexpr double middleReach = 0.08;
constexpr double middleShare = 0.5;
constexpr double middlePenalty = 0.4;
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
// (histogram intersection over `levels` levels per channel).
double colourOverlap(const cv::Mat& colour, const cv::Mat& subject, const cv::Mat& visible,
                     int levels) {
    const int step = 256 / levels;
    std::vector<double> inside(size_t(levels) * levels * levels, 0.0);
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
            const size_t bin = size_t(pixel[x][0] / step) * levels * levels +
                               size_t(pixel[x][1] / step) * levels + pixel[x][2] / step;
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

// The share of the visible pixels on the outermost row and column of each side that belong to
// the subject.
double frameShare(const cv::Mat& subject, const cv::Mat& visible) {
    int claimed = 0;
    int total = 0;
    auto count = [&](const cv::Mat& line, const cv::Mat& visibleLine) {
        claimed += cv::countNonZero(line & visibleLine);
        total += cv::countNonZero(visibleLine);
    };
    count(subject.row(0), visible.row(0));
    count(subject.row(subject.rows - 1), visible.row(visible.rows - 1));
    count(subject.col(0), visible.col(0));
    count(subject.col(subject.cols - 1), visible.col(visible.cols - 1));
    return total == 0 ? 0.0 : double(claimed) / total;
}

bool isGrey(const cv::Mat& colour, const cv::Mat& visible) {
    std::vector<cv::Mat> channels;
    cv::split(colour, channels);
    cv::Mat redGreen;
    cv::Mat greenBlue;
    cv::absdiff(channels[0], channels[1], redGreen);
    cv::absdiff(channels[1], channels[2], greenBlue);
    return cv::mean(redGreen, visible)[0] + cv::mean(greenBlue, visible)[0] < greyChroma;
}

// Edge-preserving smoothing of a mask (CV_32F, 0 to 1) steered by `guide` (CV_32F, the photo's
// grey levels at full size): the soft mask follows the photo's own edges instead of the blocky
// outline of the working copy. The filter's linear coefficients vary slowly, so they are worked
// out on a copy `step` times smaller and only applied at full size, which keeps the cost of the
// window's sums from growing with the photo.
cv::Mat guidedFilter(const cv::Mat& guide, const cv::Mat& mask, int radius, double epsilon,
                     int step) {
    const cv::Size reduced(std::max(1, guide.cols / step), std::max(1, guide.rows / step));
    cv::Mat smallGuide;
    cv::resize(guide, smallGuide, reduced, 0, 0, cv::INTER_AREA);
    cv::Mat smallMask;
    cv::resize(mask, smallMask, reduced, 0, 0,
               mask.cols > reduced.width ? cv::INTER_AREA : cv::INTER_LINEAR);
    const int reach = std::max(1, radius / step);
    const cv::Size window(2 * reach + 1, 2 * reach + 1);
    auto box = [&](const cv::Mat& source) {
        cv::Mat result;
        cv::boxFilter(source, result, CV_32F, window, cv::Point(-1, -1), true, cv::BORDER_REFLECT);
        return result;
    };
    const cv::Mat meanGuide = box(smallGuide);
    const cv::Mat meanMask = box(smallMask);
    const cv::Mat varianceGuide = box(smallGuide.mul(smallGuide)) - meanGuide.mul(meanGuide);
    const cv::Mat covariance = box(smallGuide.mul(smallMask)) - meanGuide.mul(meanMask);
    const cv::Mat slope = covariance / (varianceGuide + epsilon);
    const cv::Mat offset = meanMask - slope.mul(meanGuide);
    cv::Mat fullSlope;
    cv::Mat fullOffset;
    cv::resize(box(slope), fullSlope, guide.size(), 0, 0, cv::INTER_LINEAR);
    cv::resize(box(offset), fullOffset, guide.size(), 0, 0, cv::INTER_LINEAR);
    return fullSlope.mul(guide) + fullOffset;
}

// What a candidate is judged by: the pixels that count and how sharp each part of the photo is.
struct Judging {
    cv::Mat visible;
    int visibleCount = 0;
    cv::Mat middle;    // 255 on a small disc at the middle of the frame
    cv::Mat sharpness; // CutoutSeeds::focusMap of the working copy
    std::uint64_t chance = defaultChance;
};

// Whether a subject holds most of the middle of the frame.
bool holdsTheMiddle(const cv::Mat& subject, const Judging& judging) {
    const int middleCount = cv::countNonZero(judging.middle & judging.visible);
    return middleCount == 0 ||
           cv::countNonZero(subject & judging.middle) >= middleShare * middleCount;
}

// A small part of the photo away from its middle is what is left when the segmentation found
// only details of the animal (its two eyes, the tip of its tongue) or of the ground. Published,
// such a cutout would show the details floating and drop the animal, so the photo is refused.
bool isAStrayDetail(const cv::Mat& subject, const Judging& judging) {
    return !holdsTheMiddle(subject, judging) &&
           cv::countNonZero(subject) < smallSubjectShare * judging.visibleCount;
}

// One segmentation of the working copy from one seeding, and how far it can be trusted.
class Candidate {
public:
    Candidate() = default;
    Candidate(const CutoutSeeds::Seeder& seeder, CutoutSeeds::Seeding seeding,
              const cv::Mat& visible)
        : labels(seeder.labels(seeding)) {
        labels.setTo(cv::GC_BGD, visible == 0);
    }
    // Starts from `subject` as probable subject with `frame` (the band along the frame, or a side
    // of it) surely background.
    static Candidate framed(const cv::Mat& subject, const cv::Mat& visible, const cv::Mat& frame) {
        Candidate candidate;
        candidate.labels = cv::Mat(subject.size(), CV_8U, cv::Scalar(cv::GC_PR_BGD));
        candidate.labels.setTo(cv::GC_PR_FGD, subject);
        candidate.labels.setTo(cv::GC_BGD, frame);
        candidate.labels.setTo(cv::GC_BGD, visible == 0);
        return candidate;
    }

    // One more round of learning the colour models and cutting the graph.
    void refine(const GrabCut::Image& segmentation, const cv::Mat& image, const Judging& judging) {
        if (!models) {
            cv::theRNG() = cv::RNG(
                randomSeed + judging.chance); // the colour models start from a k-means clustering
            models = segmentation.initialModels(labels);
        }
        segmentation.iterate(labels, *models);
        judge(image, judging);
    }

    const cv::Mat& subject() const { return subjectMask; }
    // Whether this keeps nearly all of `other`'s subject and a good deal more around it.
    bool isAWholerFormOf(const Candidate& other) const {
        const int otherCount = cv::countNonZero(other.subjectMask);
        return cv::countNonZero(subjectMask) >= wholerGrowth * otherCount &&
               cv::countNonZero(subjectMask & other.subjectMask) >= wholerCover * otherCount;
    }
    double score() const { return trust; }
    // How many times sharper the subject is than its ground.
    double focusRatio() const { return sharperBy; }

private:
    void judge(const cv::Mat& image, const Judging& judging) {
        const cv::Mat& visible = judging.visible;
        subjectMask = cleaned(((labels & 1) != 0) & visible) & visible;
        trust = -1.0;
        const int subjectCount = cv::countNonZero(subjectMask);
        if (subjectCount < minimumSubjectShare * judging.visibleCount ||
            judging.visibleCount - subjectCount < minimumShare * judging.visibleCount) {
            return;
        }
        // Trusted: a subject whose colours the background does not share, that leaves the frame
        // to the background, that the camera focused on rather than on its ground, and that is
        // not a small detail.
        const cv::Mat background = visible & ~subjectMask;
        sharperBy = (cv::mean(judging.sharpness, subjectMask)[0] + 1e-6) /
                    (cv::mean(judging.sharpness, background)[0] + 1e-6);
        trust = 1.0 - colourOverlap(image, subjectMask, visible, 8) -
                framePenalty * frameShare(subjectMask, visible) + focusWeight * std::log(sharperBy);
        const double share = double(subjectCount) / judging.visibleCount;
        trust += smallSubjectWeight * std::min(0.0, std::log(share / smallSubjectShare));
        if (!holdsTheMiddle(subjectMask, judging)) {
            trust -= middlePenalty;
        }
    }

    cv::Mat labels; // GrabCut's
    std::optional<GrabCut::Models> models;
    cv::Mat subjectMask; // 0/255
    double trust = -1.0;
    double sharperBy = 1.0;
};

std::expected<std::vector<float>, Failure> segment(const QImage& image, std::stop_token stop,
                                                   std::uint64_t chance) {
    const QImage rgba = image.convertToFormat(QImage::Format_RGBA8888);
    if (rgba.isNull() || rgba.width() < 1 || rgba.height() < 1) {
        return std::unexpected(BackgroundRemovalError::invalidResult());
    }
    const int width = rgba.width();
    const int height = rgba.height();
    const Planes full = planesOf(rgba);

    const double scale = std::min(1.0, double(workingLongSide) / std::max(width, height));
    Planes working; // changed below, so never sharing the full-size planes' pixels
    if (scale < 1.0) {
        const cv::Size size(std::max(1, static_cast<int>(std::lround(width * scale))),
                            std::max(1, static_cast<int>(std::lround(height * scale))));
        cv::resize(full.colour, working.colour, size, 0, 0, cv::INTER_AREA);
        cv::resize(full.alpha, working.alpha, size, 0, 0, cv::INTER_AREA);
    } else {
        working = Planes{full.colour.clone(), full.alpha.clone()};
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

    const cv::Mat band = CutoutSeeds::borderMask(working.colour.size());
    const cv::Mat visibleBand = band & visible;
    if (cv::countNonZero(visibleBand) == 0) {
        // Nothing visible along the border: the photo's own transparency already frames its
        // subject, so the subject is everything visible.
        return std::vector<float>(size_t(width) * size_t(height), 1.0f);
    }
    const int inner = cv::countNonZero(visible & ~band);
    if (inner < minimumSeeds || working.colour.total() - inner < size_t(minimumSeeds)) {
        return std::unexpected(BackgroundRemovalError::noForeground());
    }
    // Transparent pixels have no colour of their own; giving them the border's mean colour keeps
    // them from teaching the background model a colour (black) that the subject may well have.
    working.colour.setTo(cv::mean(working.colour, visibleBand), visible == 0);

    const bool colourful = !isGrey(working.colour, visible);
    cv::Mat seen = working.colour;
    if (!colourful) {
        cv::Mat level;
        cv::extractChannel(working.colour, level, 1);
        seen = CutoutSeeds::greyFeatures(level);
    }
    cv::Mat grey;
    cv::cvtColor(working.colour, grey, cv::COLOR_RGB2GRAY);
    cv::Mat middle = cv::Mat::zeros(visible.size(), CV_8U);
    cv::circle(middle, cv::Point(middle.cols / 2, middle.rows / 2),
               std::max(1, int(std::lround(middleReach * std::min(middle.cols, middle.rows)))),
               cv::Scalar(255), cv::FILLED);
    const Judging judging{visible, visibleCount, middle, CutoutSeeds::focusMap(grey), chance};
    const CutoutSeeds::Seeder seeder(seen, colourful, chance);
    const GrabCut::Image segmentation(seen);
    // Every seeding gets one round; only the most trusted result is worth the further ones.
    std::optional<Candidate> best;
    std::vector<Candidate> candidates;
    for (const auto seeding : CutoutSeeds::allSeedings) {
        if (stop.stop_requested()) {
            return std::unexpected(CutoutCancelled{});
        }
        Candidate candidate(seeder, seeding, visible);
        candidate.refine(segmentation, seen, judging);
        candidates.push_back(candidate);
        if (!best || candidate.score() > best->score()) {
            best = std::move(candidate);
        }
    }
    if (stop.stop_requested()) {
        return std::unexpected(CutoutCancelled{});
    }
    if (best->score() < 0.0) {
        return std::unexpected(BackgroundRemovalError::noForeground());
    }
    cv::Mat subject;
    // A close-up's subject reaches the frame, which every other seeding takes for background.
    // Its reading is taken when it is trusted about as much as the best one, or when the ground
    // around the best subject is clearly sharper than the subject itself: the camera had that
    // ground in focus as well, and in a close-up it is the rest of the animal. What reaches the
    // frame beside the animal may yet be the scene around it, which the framed reading, or a
    // reading framed on one side only, tells.
    Candidate closeUp(seeder, CutoutSeeds::Seeding::closeUp, visible);
    closeUp.refine(segmentation, seen, judging);
    if (closeUp.score() >= 0.0 &&
        (best->score() - closeUp.score() <= closeUpMargin ||
         (best->focusRatio() * closeUpFocus < 1.0 && closeUp.focusRatio() >= closeUpSharpness))) {
        subject = closeUp.subject().clone();
        if (stop.stop_requested()) {
            return std::unexpected(CutoutCancelled{});
        }
        Candidate framed = Candidate::framed(closeUp.subject(), visible, band);
        framed.refine(segmentation, seen, judging);
        if (framed.score() >= 0.0 &&
            cv::countNonZero(framed.subject()) >= framedKeeps * cv::countNonZero(subject) &&
            colourOverlap(seen, framed.subject(), subject, 8) < sceneOverlap) {
            subject = framed.subject().clone();
        } else {
            const cv::Mat inside = closeUp.subject() & ~band;
            for (const cv::Mat& side : CutoutSeeds::borderSides(visible.size())) {
                const cv::Mat sideShown = side & visible;
                if (stop.stop_requested() || cv::countNonZero(sideShown) == 0 ||
                    cv::countNonZero(inside) == 0 ||
                    colourOverlap(seen, sideShown, sideShown | inside, 8) >= foreignSide) {
                    continue;
                }
                Candidate without = Candidate::framed(closeUp.subject(), visible, side);
                without.refine(segmentation, seen, judging);
                if (without.score() > closeUp.score() &&
                    colourOverlap(seen, without.subject(), closeUp.subject(), 8) < sceneOverlap) {
                    subject &= without.subject();
                }
            }
        }
    }
    if (subject.empty() && closeUp.score() >= 0.0) {
        // Not a close-up, so most likely a whole animal with ground around it, and the close-up
        // reading holds the animal with that ground. Cut once more from it with the frame's band
        // surely background: the colour models then learn the ground from the band, which drops
        // the grass or the box the animal stands on and keeps the parts of the animal (a dark
        // head, a pale back) that no seeding took for subject.
        if (stop.stop_requested()) {
            return std::unexpected(CutoutCancelled{});
        }
        Candidate framed = Candidate::framed(closeUp.subject(), visible, band);
        framed.refine(segmentation, seen, judging);
        if (framed.score() >= 0.0 &&
            (framed.score() - best->score() > framedMargin ||
             (framed.isAWholerFormOf(*best) && best->score() - framed.score() <= framedMargin))) {
            best = std::move(framed);
        }
    }
    if (subject.empty()) {
        for (int round = 1; round < (colourful ? colourRounds : greyRounds); ++round) {
            if (stop.stop_requested()) {
                return std::unexpected(CutoutCancelled{});
            }
            best->refine(segmentation, seen, judging);
        }
        // Results trusted nearly as much as the best one each found part of the subject: a
        // seeding that keeps the head may lose a paw that another one keeps.
        subject = best->subject().clone();
        for (const auto& candidate : candidates) {
            // Near in trust either way: the best one may be the framed reading, taken over
            // results trusted more that keep the ground, and those must not come back with it.
            if (candidate.score() >= 0.0 &&
                std::abs(best->score() - candidate.score()) <= nearlyAsTrusted) {
                subject |= candidate.subject();
            }
        }
    }
    if (stop.stop_requested()) {
        return std::unexpected(CutoutCancelled{});
    }
    if (colourOverlap(seen, subject, visible, 16) >= maximumOverlap ||
        isAStrayDetail(subject, judging)) {
        return std::unexpected(BackgroundRemovalError::noForeground());
    }

    cv::Mat hard;
    subject.convertTo(hard, CV_32F, 1.0 / 255.0);
    cv::Mat guide;
    cv::cvtColor(full.colour, guide, cv::COLOR_RGB2GRAY);
    guide.convertTo(guide, CV_32F, 1.0 / 255.0);
    const int radius = std::max(2, static_cast<int>(std::ceil(1.0 / scale)) + 1);
    cv::Mat soft = guidedFilter(guide, hard, radius, 1e-3, std::max(1, radius / 3));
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

std::expected<std::vector<float>, Failure> foregroundMask(const QImage& image, std::stop_token stop,
                                                          std::uint64_t chance) {
    // The segmentation works on a copy of a few thousand pixels and its steps are short: OpenCV's
    // worker threads would only add their waking and waiting to the CPU time the cutout costs,
    // and the program uses OpenCV for nothing else. Every step gives the same pixels either way.
    static const bool singleThreaded = [] {
        cv::setNumThreads(0);
        return true;
    }();
    (void)singleThreaded;
    try {
        return segment(image, std::move(stop), chance);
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

std::expected<std::vector<float>, Failure> foregroundMask(const QImage&, std::stop_token,
                                                          std::uint64_t) {
    return std::unexpected(BackgroundRemovalError::unsupportedSystem());
}

} // namespace CutoutEngine

#endif
