#pragma once

#include <QObject>

// The reduce-motion value every animal view reads, as a view environment would hand it down:
// one object for the whole process, so that a change reaches every view that is shown at once,
// without the hosts rebuilding anything. The application points it at the desktop's setting;
// left alone it says motion is allowed, which keeps the review renderers' pictures the same on
// every machine (they fix their own flag where it matters).
class MotionEnvironment final : public QObject {
    Q_OBJECT

public:
    static MotionEnvironment& shared();

    bool reduceMotion() const { return reduceMotion_; }
    void setReduceMotion(bool reduce);

    // Sets the shared value for as long as it lives, then puts the previous one back: for tests
    // and tools that need a known environment.
    class Scope {
    public:
        explicit Scope(bool reduce);
        ~Scope();
        Scope(const Scope&) = delete;
        Scope& operator=(const Scope&) = delete;

    private:
        bool previous_;
    };

signals:
    void reduceMotionChanged(bool reduce);

private:
    MotionEnvironment() = default;

    bool reduceMotion_ = false;
};
