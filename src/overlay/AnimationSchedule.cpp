#include "overlay/AnimationSchedule.h"

#include <QEvent>
#include <QWindow>

AnimationSchedule::AnimationSchedule(QWidget* view, std::function<void()> frame)
    : QObject(view)
    , view_(view)
    , frame_(std::move(frame)) {
    if (!frame_)
        frame_ = [this] {
            if (view_)
                view_->update();
        };
    timer_.setTimerType(Qt::PreciseTimer);
    timer_.setInterval(intervalMilliseconds);
    connect(&timer_, &QTimer::timeout, this, [this] { frame_(); });
    view->installEventFilter(this);
}

void AnimationSchedule::setWanted(bool wanted) {
    if (wanted_ == wanted)
        return;
    wanted_ = wanted;
    reconsider();
}

bool AnimationSchedule::eventFilter(QObject* watched, QEvent* event) {
    if (watched == view_ && (event->type() == QEvent::Show || event->type() == QEvent::Hide)) {
        if (event->type() == QEvent::Show)
            watchWindow();
        reconsider();
    } else if (watched == window_ && event->type() == QEvent::Expose) {
        // Minimised, or wholly covered where the window system says so, a window is not
        // exposed and nothing of the view can be seen.
        unseen_ = !window_->isExposed();
        reconsider();
    }
    return QObject::eventFilter(watched, event);
}

// A window counts as seen from its showing until the window system says otherwise, so that the
// schedule starts with the view (and a view drawn off screen, which has no window, moves).
void AnimationSchedule::watchWindow() {
    QWindow* window = view_ ? view_->window()->windowHandle() : nullptr;
    if (window != window_) {
        if (window_)
            window_->removeEventFilter(this);
        window_ = window;
        if (window_)
            window_->installEventFilter(this);
    }
    unseen_ = false;
}

void AnimationSchedule::reconsider() {
    const bool run = wanted_ && view_ && view_->isVisible() && !unseen_;
    if (run == timer_.isActive())
        return;
    if (run)
        timer_.start();
    else
        timer_.stop();
}
