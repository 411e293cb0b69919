#pragma once

#include <QPointer>
#include <QPolygonF>
#include <QWidget>

#include <functional>

// A popover: a popup window on a paper sheet beside the control it belongs to, holding one
// content widget, with an arrow on the sheet's edge that points at the control. It opens below
// the control (above it when the screen has no room below), stays inside the control's window
// when the window is wide enough and always inside the screen. Escape or a click outside closes
// it; the click that closes it is not passed on, so clicking the control that opened it closes
// it instead of opening it again. Whoever keeps the open state is told through `onClosed`
// whenever it hides, for whatever reason.
class Popover final : public QWidget {
    Q_OBJECT

public:
    // The arrow's height and its half-width at the sheet's edge.
    static constexpr int arrowHeight = 8;
    static constexpr int arrowHalfWidth = 9;

    // Takes ownership of the content.
    Popover(QWidget* anchor, QWidget* content);

    // Shows the popover beside its anchor, or hides it; nothing when it already is so.
    void setOpen(bool open);
    // Fits the sheet to its content again after the content changed while open.
    void refit();

    // Where the sheet goes for an anchor (in screen coordinates): its frame and the arrow's tip,
    // the tip on the frame's top edge when the sheet is below the anchor and on its bottom edge
    // when above. `window` is the anchor's window frame, `screen` the screen's free area.
    struct Placement {
        QRect frame;
        QPoint tip;
        bool below = true;
    };
    static Placement placement(QRect anchor, QSize size, QRect window, QRect screen);

    bool opensBelow() const { return placed.below; }
    // The arrow's tip in screen coordinates.
    QPoint arrowTip() const { return placed.tip; }

    std::function<void()> onClosed;

protected:
    void paintEvent(QPaintEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    void place();
    // The sheet and its arrow, `inset` inside the window's edge.
    QPolygonF outline(double inset) const;

    QPointer<QWidget> anchor;
    QWidget* content;
    Placement placed;
};
