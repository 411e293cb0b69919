#include "tools/common/EventPump.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QThread>

#include <algorithm>

namespace EventPump {

void pump(double seconds) {
    constexpr qint64 sliceMilliseconds = 20;
    QElapsedTimer elapsed;
    elapsed.start();
    const qint64 deadline = qint64(std::max(0.0, seconds) * 1000.0);
    while (elapsed.elapsed() < deadline) {
        const int slice = int(std::min(sliceMilliseconds, deadline - elapsed.elapsed()));
        // Takes what is queued (window-system events, posted events, due timers) for at most
        // one slice; returns at once when nothing is pending, so wait a moment before asking
        // again instead of spinning.
        QCoreApplication::processEvents(QEventLoop::AllEvents, std::max(slice, 1));
        QCoreApplication::sendPostedEvents();
        QThread::msleep(std::min<unsigned long>(2, std::max(slice, 0)));
    }
    QCoreApplication::processEvents(QEventLoop::AllEvents);
}

} // namespace EventPump
