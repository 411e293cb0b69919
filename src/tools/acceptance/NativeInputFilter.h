#pragma once

#include <QEvent>
#include <QObject>

#include <optional>

// Tells the application's input that came from the window system from input it posted to
// itself. Installed on the application, it sees every event before its receiver does: a mouse
// press or release or a key press that is spontaneous (queued by the platform plugin from an X
// event) and, for the mouse, not synthesised from touch, is "native" and stays the event in
// flight until control returns to the event loop. Handlers that run inside its delivery (a
// button's click, the overlay's click on the cat, a field's edit) ask `current()`.
//
// On X11 events from real devices and from XTest look alike here: both are native.
class NativeInputFilter final : public QObject {
    Q_OBJECT

public:
    struct Native {
        QEvent::Type type;
        Qt::MouseButton button; // Qt::NoButton for a key press
    };

    explicit NativeInputFilter(QObject* parent = nullptr);

    // The native input event being delivered now, if any.
    const std::optional<Native>& current() const { return current_; }
    bool currentIsLeftMouse() const;
    bool currentIsKeyPress() const;

signals:
    // A native left or right mouse press, whichever window of the application it goes to.
    void nativeMouseDown();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    std::optional<Native> current_;
    const QEvent* lastPress_ = nullptr; // a press propagates to parents: signal it once
    bool clearQueued_ = false;
};
