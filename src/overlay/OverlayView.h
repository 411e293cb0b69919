#pragma once

#include "core/Instant.h"
#include "core/overlay/OverlayPresentation.h"
#include "model/Clock.h"
#include "overlay/AnimalArtwork.h"
#include "overlay/AnimalFrame.h"
#include "overlay/FramePictures.h"
#include "overlay/OverlayAccessibleElement.h"
#include "overlay/OverlayCardTexts.h"
#include "overlay/OverlaySendBackTab.h"

#include <QHash>
#include <QPixmap>
#include <QPointer>
#include <QWidget>

#include <memory>
#include <optional>

class AnimationSchedule;
class DozelModel;

// The compact style of the break overlay: a fixed 640 by 420 point card holding the animal over
// the art space (20, 30, 600, 330) and, below it, a strip of torn paper with two lines of text,
// the countdown badge and the button that sends the animal back. Outside those the card is
// transparent. It draws itself scaled to its width (the overlay layout's scale, at most 1) and
// takes clicks in card points, so its geometry always agrees with OverlayLayout.
//
// It runs its own schedule while `animateEntry` is on: the card fades and slides in and out
// unless a pack plays its own entry or departure, and the animal moves on its own clock. Between
// two frames only what changed is repainted; the strip is a pixmap made once per text and size.
//
// The send-back tab shows the paper tab's hover look while the pointer is on it and its focus
// ring while it holds the accessibility focus; the card itself never takes keyboard focus. To
// assistive technology the card holds its parts as elements of their own (see
// OverlayAccessibility): the animal button, the title, the subtitle, the countdown badge and the
// send-back button.
class OverlayView final : public QWidget {
    Q_OBJECT

public:
    static constexpr QSizeF cardSize{640, 420};
    static constexpr QRectF artworkRect{20, 30, 600, 330};
    static constexpr QRectF stripRect{84, 347, 472, 64};

    OverlayView(DozelModel* model, bool animateEntry = true,
                std::optional<Instant> reviewDate = std::nullopt, QWidget* parent = nullptr);

    // The environment's reduce-motion setting, which the card follows while it lives.
    bool reduceMotion() const { return reduceMotion_; }
    // The clock of the card's schedule; the system clock by default.
    void setClock(std::shared_ptr<Clock> clock);

    bool isScheduleRunning() const;

    // Whether the card fades and slides itself: only while its schedule runs and no pack shows
    // the motion with its own clip.
    static bool fadesItself(const DozelModel& model, bool animateEntry, bool reduceMotion);

    // One frame of the card.
    struct Frame {
        OverlayPresentation presentation;
        AnimalFrame animal;
        OverlayCardTexts texts;
    };
    Frame frameAt(Instant scheduleDate) const;
    // Where the send-back tab's ribbon lies, in card points.
    QRectF sendBackRect() const;

    const Frame& frame() const { return frame_; }
    // The look the send-back tab is drawn with now.
    OverlaySendBackTab::Look sendBackLook() const;

    // The elements assistive technology sees, in the order they are drawn.
    OverlayAccessibleElement& animalElement() const { return *animalElement_; }
    OverlayAccessibleElement& titleElement() const { return *titleElement_; }
    OverlayAccessibleElement& subtitleElement() const { return *subtitleElement_; }
    OverlayAccessibleElement& badgeElement() const { return *badgeElement_; }
    OverlayAccessibleElement& sendBackElement() const { return *sendBackElement_; }
    // Where a click on what the card draws goes to the animal button, in view pixels: the art
    // space as the card is shifted now, but for the strip drawn over its bottom edge.
    QRegion animalArea() const;

    // For a panel that measures what the card draws (its cut, and where it takes clicks):
    // everything repainted from now on is gathered until taken (in view pixels), what must be
    // measured again.
    void setGathersRepainted(bool gathers);
    QRegion takeRepainted();

    // The card's points per view pixel: the view's width over 640.
    double scale() const;

    QSize sizeHint() const override { return cardSize.toSize(); }

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    bool event(QEvent* event) override;

private:
    enum class Target { none, animal, sendBack };

    void advance();
    void setReduceMotion(bool reduce);
    QRegion changedRegion(const Frame& from, const Frame& to) const;
    QTransform cardTransform(const Frame& frame) const;
    Target targetAt(QPointF viewPoint) const;
    // What a click on a target does; the accessibility press actions do the same.
    void activate(Target target);
    void setHovered(bool hovered);
    // Schedules a repaint of `region`, gathered for the panel's measure.
    void markDirty(const QRegion& region);
    void focusElement(OverlayAccessibleElement* element);
    // The view pixels the send-back tab may paint, which a change of its look repaints.
    QRect sendBackArea() const;
    void updateAccessibleElements();
    const QPixmap& strip(double dpr);

    QPointer<DozelModel> model_;
    FramePictures::Hold pictures_; // the pack's frames stay decoded while the card shows
    bool animateEntry_;
    std::optional<Instant> reviewDate_;
    bool reduceMotion_ = false;
    std::shared_ptr<Clock> clock_;
    AnimationSchedule* schedule_ = nullptr;
    OverlaySendBackTab sendBackTab_;
    Frame frame_;
    QHash<QString, QPixmap> strips_;
    Target pressed_ = Target::none;
    bool hovered_ = false; // the pointer is on the send-back tab
    bool gathers_ = false;
    QRegion repainted_;
    OverlayAccessibleElement* animalElement_;
    OverlayAccessibleElement* titleElement_;
    OverlayAccessibleElement* subtitleElement_;
    OverlayAccessibleElement* badgeElement_;
    OverlayAccessibleElement* sendBackElement_;
};
