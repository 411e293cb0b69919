#include "core/cat/PettingTracker.h"

#include <cmath>

bool PettingTracker::sample(double x, double y, bool inside, Instant at) {
    if (!inside || !std::isfinite(x) || !std::isfinite(y)) {
        reset();
        return false;
    }
    if (!previous) {
        previous = Sample{x, y, at};
        return false;
    }

    const Seconds dt = at - previous->time;
    const double moved = std::hypot(x - previous->x, y - previous->y);
    // Written so that an undefined interval also restarts the run.
    if (!(dt > 0) || dt > largestGap || moved / dt > largestSpeed) {
        restartRun();
        previous = Sample{x, y, at};
        return false;
    }
    // A pause since the last counted move restarts the run, but this sample still counts.
    if (lastMotion && at - *lastMotion > largestGap) {
        distance = 0;
        strokes = 0;
    }
    previous = Sample{x, y, at};
    if (moved < smallestMove)
        return false;

    lastMotion = at;
    distance += moved;
    strokes += 1;
    const bool spaced = !lastPurr || at - *lastPurr >= purrSpacing;
    if (distance >= travelForPurr && strokes >= strokesForPurr && spaced) {
        lastPurr = at;
        restartRun();
        return true;
    }
    // When only the spacing held the purr back, the run keeps its travel and count.
    return false;
}

void PettingTracker::reset() {
    previous.reset();
    restartRun();
}

void PettingTracker::restartRun() {
    distance = 0;
    strokes = 0;
    lastMotion.reset();
}
