#pragma once

#include "core/Instant.h"
#include "core/cat/CatPose.h"
#include "model/Clock.h"
#include "overlay/AnimalFrame.h"
#include "overlay/FramePictures.h"

#include <QPointer>
#include <QWidget>

#include <memory>
#include <optional>

class AnimationSchedule;
class DozelModel;

// How a host shows the animal: on the view's own schedule, or at an instant it fixes so that
// the picture and its hit test share that instant.
struct AnimalArtworkFields {
    bool animated = false;      // run the schedule; false draws a still
    bool closeUpAnimal = false; // pack frames zoomed onto the sampled clip's visible pixels
    std::optional<CatPose> fixedCatPose;    // the drawn cat's fixed pose
    std::optional<Instant> sampledDate;     // pack and photo drawn at this instant, schedule paused
    std::optional<bool> fixedReducedMotion; // the reduced-motion flag for pack and photo

    bool operator==(const AnimalArtworkFields&) const = default;
};

// The one view that draws the model's current animal: its pack frame, the user's photo with its
// effect and rainbow outline, or else the drawn cat, in the 600 by 330 art space laid out at
// 20:11 inside the view. It repaints whenever the model publishes a change and, while visible,
// animated and motion is not reduced, 30 times a second on its own schedule. It reads the
// reduce-motion setting from the shared MotionEnvironment and follows it live.
class AnimalArtwork final : public QWidget {
    Q_OBJECT

public:
    AnimalArtwork(DozelModel* model, AnimalArtworkFields fields = {}, QWidget* parent = nullptr);

    const AnimalArtworkFields& fields() const { return fields_; }
    void setFields(const AnimalArtworkFields& fields);
    void setAnimated(bool animated);
    void setCloseUpAnimal(bool closeUp);
    void setFixedCatPose(std::optional<CatPose> pose);
    void setSampledDate(std::optional<Instant> date);
    void setFixedReducedMotion(std::optional<bool> reduced);

    // The environment's reduce-motion setting, which the view follows while it lives.
    bool reduceMotion() const { return reduceMotion_; }

    // The clock of the schedule's dates; the system clock by default.
    void setClock(std::shared_ptr<Clock> clock);

    bool isScheduleRunning() const;

    // The frame the view draws when its schedule stands at `scheduleDate`.
    static AnimalFrame frameAt(const DozelModel& model, const AnimalArtworkFields& fields,
                               Instant scheduleDate, bool reduceMotion);

    QSize sizeHint() const override { return {300, 165}; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    void rebuild();
    void refresh();
    void setReduceMotion(bool reduce);

    QPointer<DozelModel> model_;
    AnimalArtworkFields fields_;
    bool reduceMotion_ = false;
    std::shared_ptr<Clock> clock_;
    AnimationSchedule* schedule_ = nullptr;
    std::optional<AnimalFrame> shown_;   // what the last paint drew
    std::optional<AnimalFrame> pending_; // what the damage waiting to be painted was measured for
    std::optional<FramePictures::Hold> pictures_; // while shown
};
