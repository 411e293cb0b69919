#pragma once

#include "core/Instant.h"
#include "core/cat/CatPose.h"
#include "model/Clock.h"

#include <QPainter>
#include <QRectF>
#include <QRegion>
#include <QWidget>

#include <memory>
#include <optional>
#include <vector>

class AnimationSchedule;

// What the creator of a drawn cat hands it; every rebuild passes a whole new set.
struct CatArtworkFields {
    std::optional<Instant> wiggleStarted; // start of the stretch a click starts
    bool purring = false;                 // the purr text instead of the sleep letters
    bool animated = false;                // false draws one still frame
    std::optional<Instant> entryStarted;
    std::optional<Instant> petStarted;
    std::optional<Instant> leaveStarted;
    std::optional<CatPose> fixedPose; // drawn unchanged when present: nothing is sampled
    std::optional<CatPose> departurePose;

    bool operator==(const CatArtworkFields&) const = default;
};

// The cat drawn in code from the core library's outlines, at the pose its fields and the moment
// give it. It lays itself out at 20:11 inside its frame and runs its own 30-per-second schedule
// while it is visible, animated and motion is not reduced.
class CatArtwork final : public QWidget {
    Q_OBJECT

public:
    // One frame of the cat: the pose and the seconds that move the text (0 holds it still).
    struct Frame {
        CatPose pose;
        double time = 0;
        bool purring = false;

        bool operator==(const Frame&) const = default;
    };

    explicit CatArtwork(CatArtworkFields fields = {}, QWidget* parent = nullptr);

    const CatArtworkFields& fields() const { return fields_; }
    void setFields(const CatArtworkFields& fields);

    // The environment's reduce-motion setting, which the view follows while it lives.
    bool reduceMotion() const { return reduceMotion_; }

    // The clock of the schedule's dates; the system clock by default.
    void setClock(std::shared_ptr<Clock> clock);

    bool isScheduleRunning() const;

    // The frame the fields give at an instant.
    static Frame frameAt(const CatArtworkFields& fields, Instant now, bool reduceMotion);

    // Paints one frame; the painter is already scaled to the art space. `parts` are the
    // rectangles being repainted, in the painter's untransformed coordinates, when the host
    // repaints a region of many (CatLayers::draw says why).
    static void drawCat(QPainter& painter, const Frame& frame, const QRegion& parts = {});

    // Art-space rectangles outside which the two frames look the same: the swept outlines of the
    // parts that moved and the text that moved or changed.
    static std::vector<QRectF> changedAreas(const Frame& from, const Frame& to);

    // Whether the two frames differ in the breath and the text's motion at most, as a sleeping
    // cat's frames do through a break.
    static bool onlyBreathDiffers(const Frame& from, const Frame& to);
    // Between two such frames, the changed areas of what is not the body, for a host that works
    // out the body's change from its picture (CatLayers::markBreathChange): the front leg, which
    // the head's layer (with the front paw) is drawn over, and the text, drawn over everything.
    struct BreathChange {
        std::vector<QRectF> frontLeg;
        std::vector<QRectF> text;
    };
    static BreathChange breathChange(const Frame& from, const Frame& to);

    // What a host drawing the art space at `pixelsPerPoint` device pixels shows for `next` while
    // `shown` is on screen: the breath and the letters' bob as `shown` has them while they would
    // move nothing by a whole device pixel, the rest from `next`. A sleeping cat's breath moves
    // its body's top a fraction of a pixel a frame, and each change redraws its edges and its
    // cut; held, it moves by whole pixels a few times a second and looks the same.
    static Frame held(const Frame& shown, const Frame& next, double pixelsPerPoint);

    // Where the drawn cat's pixels can lie for a frame (the text and the stroke included).
    static QRectF bounds(const Frame& frame);

    QSize sizeHint() const override { return {300, 165}; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void reconsiderSchedule();
    void setReduceMotion(bool reduce);

    CatArtworkFields fields_;
    bool reduceMotion_ = false;
    std::shared_ptr<Clock> clock_;
    AnimationSchedule* schedule_ = nullptr;
};
