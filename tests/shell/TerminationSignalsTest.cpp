/*
 * Checks that a raised termination signal arrives later, through the event loop, and that the
 * former handlers return with the object's end.
 */
#include "platform/session/TerminationSignals.h"

#include <QCoreApplication>
#include <QElapsedTimer>

#include <csignal>
#include <gtest/gtest.h>

namespace {

TEST(TerminationSignalsTest, TurnsEachSignalIntoOneRequestOnTheEventLoop) {
    for (const int signalNumber : {SIGTERM, SIGINT, SIGHUP}) {
        SCOPED_TRACE(signalNumber);
        std::vector<int> requests;
        {
            const TerminationSignals signals_;
            QObject::connect(&signals_, &TerminationSignals::terminationRequested,
                             [&](int number) { requests.push_back(number); });
            ASSERT_EQ(std::raise(signalNumber), 0);
            // `raise` returns only after the handler has run, so a request seen here would have
            // been delivered from inside it.
            EXPECT_TRUE(requests.empty()) << "nothing runs inside the handler";
            QElapsedTimer timer;
            timer.start();
            while (requests.empty() && timer.elapsed() < 30'000) {
                QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
            }
        }
        // Comparing the whole list also catches a wrong number.
        EXPECT_EQ(requests, std::vector<int>{signalNumber});
    }
    // The previous handlers are back: ignoring SIGHUP now must not end the test.
    std::signal(SIGHUP, SIG_IGN);
    EXPECT_EQ(std::raise(SIGHUP), 0);
    std::signal(SIGHUP, SIG_DFL);
}

} // namespace
