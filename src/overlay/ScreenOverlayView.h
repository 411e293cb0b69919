#pragma once

#include "core/Instant.h"
#include "core/overlay/ScreenOverlayLayout.h"
#include "overlay/FramePictures.h"
#include "overlay/OverlayAccessibleElement.h"
#include "overlay/RepaintBuffer.h"
#include "overlay/ScreenOverlayFrame.h"
#include "overlay/ScreenOverlayPieces.h"

#include <QImage>
#include <QPointer>
#include <QRegion>
#include <QWidget>

#include <array>
#include <optional>

class DozelModel;
class QPainter;

// What the user sees during a break, over the whole visible frame of a display: the animal, which
// can be clicked, a torn-paper countdown card near the top-left corner and the dismissal plate near
// the bottom-right corner, on a fully transparent ground.
//
// The view has no clock of its own: each change the model publishes (in the panel, the presentation
// snapshot the overlay controller renews at every pointer sample) gives one instant, at which the
// animal is drawn exactly as the controller hit-tests it. Between two such instants only what
// changed is repainted: the swept outline of the animal and the countdown when its text changes;
// the card and the plate are drawn from pixmaps made once per size and text.
//
// To assistive technology the view holds its three parts as elements of their own (see
// OverlayAccessibility): the animal, a button that wiggles it; the countdown card; and the
// dismissal control, a button that ends the break when it may end early, else a plain plate.
class ScreenOverlayView final : public QWidget {
    Q_OBJECT

public:
    // `animated` is true in the desktop panel and for review samples at a fixed instant; false
    // draws a still picture. `reviewDate` fixes the instant and `reviewReducedMotion` forces
    // reduced motion, for review renders.
    ScreenOverlayView(DozelModel* model, const ScreenOverlayLayout& layout, bool animated = true,
                      std::optional<Instant> reviewDate = std::nullopt,
                      bool reviewReducedMotion = false, QWidget* parent = nullptr);

    const ScreenOverlayLayout& overlayLayout() const { return layout_; }
    // A new layout (the panel moved to another display or its visible frame changed); the view
    // takes the layout's size.
    void setOverlayLayout(const ScreenOverlayLayout& layout);

    // The frame last derived from the model, which the next paint draws.
    const ScreenOverlayFrame& frame() const { return frame_; }

    QString dismissalLabel() const { return frame_.dismissalLabel; }
    QString dismissalHelp() const { return frame_.dismissalHelp; }

    // The elements assistive technology sees, in the order they are drawn. Of the two dismissal
    // elements only the one for the break's state is shown.
    OverlayAccessibleElement& animalElement() const { return *animalElement_; }
    OverlayAccessibleElement& countdownElement() const { return *countdownElement_; }
    OverlayAccessibleElement& dismissButtonElement() const { return *dismissButtonElement_; }
    OverlayAccessibleElement& dismissalPlateElement() const { return *dismissalPlateElement_; }

    // What must be repainted, in view coordinates, when the view goes from one frame to the next.
    QRegion changedRegion(const ScreenOverlayFrame& from, const ScreenOverlayFrame& to) const;

    // Derives the frame the model gives now, as every published change does.
    void refresh();

    // For a panel cut to what it draws, without a compositor to blend its pixels: every kept
    // pixel (drawn at least half opaque) goes out opaque in its own, un-premultiplied colour, the
    // rest fully transparent, and the animal is drawn at full opacity, since its fade is then
    // the cut's business.
    void setCutToDrawn(bool cut);
    bool cutToDrawn() const { return cut_; }
    // For a panel that measures what it draws (its cut, and where it takes clicks): everything
    // repainted from now on is gathered until taken (in view coordinates), what must be
    // measured again.
    void setGathersRepainted(bool gathers);
    QRegion takeRepainted();
    // Renders `region` (view coordinates, inside the view) of the current frame ahead of its
    // paint and answers where it is drawn at least half opaque, as a panel cut to its drawn
    // pixels needs it. The next paint of the same frame blits those pixels instead of painting
    // them a second time.
    QRegion drawnAhead(const QRegion& region);
    // What the pictures kept from one repaint to the next hold, in bytes: a break keeps them
    // as long as it shows.
    qint64 heldPictureBytes() const;

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    bool event(QEvent* event) override;

private:
    enum class Target { none, animal, dismissal };

    ScreenOverlayFrame makeFrame() const;
    void paintAnimal(QPainter& painter, const QRegion& dirty);
    // The animal's layer opacity as drawn: its fade, or 1 when the cut fades it.
    double animalOpacity() const;
    // Fades what was drawn into `cells` (the animal alone so far) as one layer.
    void fadeLayer(QPainter& painter, const QRegion& cells) const;
    // Paints `region` of the current frame for a cut panel into `cutPixels_`, whose pixel (0, 0)
    // is the view's point `origin`, with every pixel made opaque or transparent.
    void paintCut(const QRegion& region, QPoint origin);
    // `region` in the parts of the view that can hold drawn pixels, each in a rectangle of its
    // own, the animal's last: the card, the plate and the animal. The card and the plate lie in
    // opposite corners, so a picture of a region reaching both would span the screen.
    std::array<QRegion, 3> drawableParts(const QRegion& region) const;
    // Paints `region` into an image whose pixel (0, 0) is the view's point `origin`.
    void paintCells(QPainter& painter, const QRegion& region, QPoint origin, bool withPieces);
    static void blitCells(QPainter& painter, const QImage& pixels, const QRegion& cells,
                          QPoint origin);
    // The environment's reduce-motion setting, used when the model has no presentation snapshot.
    void setReduceMotion(bool reduce);
    Target targetAt(QPointF point) const;
    // What a click on a target does; the accessibility press actions do the same.
    void activate(Target target);
    void updateAccessibleElements();
    QRectF countdownBounds() const;
    QRectF dismissalBounds() const;

    QPointer<DozelModel> model_;
    FramePictures::Hold pictures_; // the pack's frames stay decoded while the panel shows
    ScreenOverlayLayout layout_;
    ScreenOverlayFrame::Request request_;
    ScreenOverlayFrame frame_;
    ScreenOverlayPieces pieces_;
    RepaintBuffer scratch_; // the cells of the cat's damage, painted one by one
    bool cut_ = false;
    bool gathers_ = false;
    RepaintBuffer cutPixels_; // a cut panel's repaint, made opaque before it goes out
    QRegion repainted_;
    // What `aheadPixels_` holds: a region of one frame, the pixel (0, 0) at `origin`.
    struct Ahead {
        QRegion region;
        QPoint origin;
        quint64 generation;
    };
    std::optional<Ahead> ahead_;
    RepaintBuffer aheadPixels_;
    quint64 generation_ = 0; // counts the frames the view has shown
    Target pressed_ = Target::none;
    OverlayAccessibleElement* animalElement_;
    OverlayAccessibleElement* countdownElement_;
    OverlayAccessibleElement* dismissButtonElement_;
    OverlayAccessibleElement* dismissalPlateElement_;
};
