#pragma once

#include <QWidget>

// The break panel: a frameless window that bypasses the window manager (so none moves, hides or
// lists it; the platform keeps it above the managed windows), never takes keyboard focus and is
// shown without activating the application. It starts click-through; the controller then keeps
// its input region to what takes clicks. Its one child is the overlay content.
//
// Translucent (with an alpha channel) for a compositor to blend. A panel cut to its drawn pixels,
// without a compositor, is made without one: an alpha window on a desktop without alpha is
// blended onto the screen by the X server itself at every repaint, which only costs, since every
// pixel the cut keeps is opaque.
class AnimalPanel final : public QWidget {
    Q_OBJECT

public:
    explicit AnimalPanel(bool translucent = true);

    bool translucent() const { return translucent_; }

    // The hosted content (null before the first placement); a new one replaces the old, which
    // is deleted later because the old one may be inside its own event handler.
    QWidget* content() const { return content_; }
    void setContent(QWidget* content);

private:
    QWidget* content_ = nullptr;
    bool translucent_;
};
