#pragma once

#include <QWidget>

// The break panel: a frameless, translucent window that bypasses the window manager (so none
// moves, hides or lists it; the platform keeps it above the managed windows), never takes
// keyboard focus and is shown without activating the application. It starts click-through; the
// controller then keeps its input region to what takes clicks. Its one child is the overlay
// content.
class AnimalPanel final : public QWidget {
    Q_OBJECT

public:
    AnimalPanel();

    // The hosted content (null before the first placement); a new one replaces the old, which
    // is deleted later because the old one may be inside its own event handler.
    QWidget* content() const { return content_; }
    void setContent(QWidget* content);

private:
    QWidget* content_ = nullptr;
};
