#pragma once

#include <QObject>
#include <QPointer>
#include <QTimer>
#include <QWidget>
#include <QWindow>

#include <functional>

// The redraw schedule of an animated view: a precise 33 ms timer (at most 30 frames a second)
// that runs only while the view is visible, its window exposed (not minimised) and its owner
// wants motion. Paused, it costs nothing:
// the view is then drawn once, when it is shown or rebuilt.
class AnimationSchedule final : public QObject {
    Q_OBJECT

public:
    static constexpr int intervalMilliseconds = 33;

    // Every firing calls `frame` (by default the view's update()).
    explicit AnimationSchedule(QWidget* view, std::function<void()> frame = {});

    // Whether the owner wants motion now (animated and motion not reduced, for instance).
    void setWanted(bool wanted);
    bool wanted() const { return wanted_; }

    // Whether the timer is running at this moment.
    bool isRunning() const { return timer_.isActive(); }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void reconsider();
    void watchWindow();

    QPointer<QWidget> view_;
    QPointer<QWindow> window_; // the view's window, watched for being exposed
    std::function<void()> frame_;
    QTimer timer_;
    bool wanted_ = false;
    bool unseen_ = false; // the window system reports the view's window as not exposed
};
