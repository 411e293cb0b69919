#include "overlay/AnimationSchedule.h"

#include <QEvent>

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
    if (watched == view_ && (event->type() == QEvent::Show || event->type() == QEvent::Hide))
        reconsider();
    return QObject::eventFilter(watched, event);
}

void AnimationSchedule::reconsider() {
    const bool run = wanted_ && view_ && view_->isVisible();
    if (run == timer_.isActive())
        return;
    if (run)
        timer_.start();
    else
        timer_.stop();
}
