/*
 * Carries termination signals from a signal handler into the Qt event loop. The handler writes the
 * signal number as one byte into a socket pair, and a notifier on the other end reads it and emits
 * the Qt signal. A handler gets no object pointer, so both descriptors live in file-level
 * variables.
 */
#include "platform/session/TerminationSignals.h"

#include <QSocketNotifier>

#include <array>
#include <cerrno>
#include <sys/socket.h>
#include <unistd.h>

namespace {

// The write end for the handler and the read end for the notifier; -1 while no object exists.
volatile std::sig_atomic_t writeEnd = -1;
int readEnd = -1;

void onSignal(int signalNumber) {
    // write may change errno, which the interrupted code could be about to read.
    const int savedErrno = errno;
    const auto byte = static_cast<unsigned char>(signalNumber);
    // A full socket drops the byte: a request is already pending then.
    [[maybe_unused]] const auto written = ::write(writeEnd, &byte, 1);
    errno = savedErrno;
}

constexpr std::array handledSignals{SIGTERM, SIGINT, SIGHUP};

} // namespace

TerminationSignals::TerminationSignals(QObject* parent)
    : QObject(parent) {
    int ends[2];
    if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0, ends) != 0) {
        return;
    }
    // Set before sigaction below, since the handler may run as soon as it is installed.
    writeEnd = ends[0];
    readEnd = ends[1];
    notifier = new QSocketNotifier(readEnd, QSocketNotifier::Read, this);
    connect(notifier, &QSocketNotifier::activated, this, &TerminationSignals::readPending);

    struct sigaction action {};
    action.sa_handler = onSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    for (const int signalNumber : handledSignals) {
        struct sigaction old {};
        if (::sigaction(signalNumber, &action, &old) == 0) {
            previous.emplace_back(signalNumber, old);
        }
    }
}

TerminationSignals::~TerminationSignals() {
    // Handlers go back before the sockets close, so a signal in between does not write to a closed
    // descriptor.
    for (const auto& [signalNumber, old] : previous) {
        ::sigaction(signalNumber, &old, nullptr);
    }
    if (notifier) {
        delete notifier;
        ::close(writeEnd);
        ::close(readEnd);
        writeEnd = -1;
        readEnd = -1;
    }
}

void TerminationSignals::readPending() {
    unsigned char byte = 0;
    // The socket is non-blocking, so the loop ends once it is drained; pending bytes 15 and 2 give
    // two emissions.
    while (::read(readEnd, &byte, 1) == 1) {
        emit terminationRequested(byte);
    }
}
