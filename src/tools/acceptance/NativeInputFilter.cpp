/*
 * Records the native mouse or key event now being delivered, so that code running inside that
 * delivery can ask what set it off. The filter stores the record before the receiver runs, and a
 * zero timer clears it once control is back in the event loop. Events are passed on to their
 * receivers, so the filter only observes.
 */
#include "tools/acceptance/NativeInputFilter.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QTimer>

NativeInputFilter::NativeInputFilter(QObject* parent)
    : QObject(parent) {}

bool NativeInputFilter::currentIsLeftMouse() const {
    return current_ && current_->button == Qt::LeftButton &&
           (current_->type == QEvent::MouseButtonPress ||
            current_->type == QEvent::MouseButtonRelease);
}

bool NativeInputFilter::currentIsKeyPress() const {
    return current_ && current_->type == QEvent::KeyPress;
}

bool NativeInputFilter::eventFilter(QObject* watched, QEvent* event) {
    const QEvent::Type type = event->type();
    const bool mouse = type == QEvent::MouseButtonPress || type == QEvent::MouseButtonRelease;
    if ((mouse || type == QEvent::KeyPress) && event->spontaneous()) {
        Qt::MouseButton button = Qt::NoButton;
        bool native = true;
        if (mouse) {
            const auto* mouseEvent = static_cast<const QMouseEvent*>(event);
            button = mouseEvent->button();
            native = mouseEvent->source() == Qt::MouseEventNotSynthesized;
        }
        if (native) {
            current_ = Native{type, button};
            // One pending timer is enough: a second native event arriving before it fires replaces
            // current_ and is cleared together with it.
            if (!clearQueued_) {
                // The event is over once the loop runs again; a zero timer fires right then.
                clearQueued_ = true;
                QTimer::singleShot(0, this, [this] {
                    current_.reset();
                    clearQueued_ = false;
                    // Presses are compared by address alone, so a later event allocated at the old
                    // address would otherwise be taken for the same press and not signalled.
                    lastPress_ = nullptr;
                });
            }
            if (type == QEvent::MouseButtonPress &&
                (button == Qt::LeftButton || button == Qt::RightButton) && event != lastPress_) {
                lastPress_ = event;
                emit nativeMouseDown();
            }
        }
    }
    return QObject::eventFilter(watched, event);
}
