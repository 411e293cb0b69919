#include "overlay/MotionEnvironment.h"

MotionEnvironment& MotionEnvironment::shared() {
    // Lives as long as the process: views of any lifetime may still be connected to it.
    static auto* environment = new MotionEnvironment;
    return *environment;
}

void MotionEnvironment::setReduceMotion(bool reduce) {
    if (reduceMotion_ == reduce)
        return;
    reduceMotion_ = reduce;
    emit reduceMotionChanged(reduce);
}

MotionEnvironment::Scope::Scope(bool reduce)
    : previous_(shared().reduceMotion()) {
    shared().setReduceMotion(reduce);
}

MotionEnvironment::Scope::~Scope() {
    shared().setReduceMotion(previous_);
}
