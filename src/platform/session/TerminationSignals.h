#pragma once

#include <QObject>

#include <csignal>
#include <vector>

class QSocketNotifier;

// SIGTERM (the session ending, `kill`), SIGINT (Ctrl+C in a terminal) and SIGHUP (the terminal
// closing) turned into a Qt signal on the GUI thread, so the application ends through its
// normal path: ticking stops, the overlay hides. The handler itself only writes one byte to a
// socket, the one thing that is safe inside a signal handler; a socket notifier does the rest.
// One object per process; the previous handlers come back when it goes.
class TerminationSignals final : public QObject {
    Q_OBJECT

public:
    explicit TerminationSignals(QObject* parent = nullptr);
    ~TerminationSignals() override;

    TerminationSignals(const TerminationSignals&) = delete;
    TerminationSignals& operator=(const TerminationSignals&) = delete;

signals:
    void terminationRequested(int signalNumber);

private:
    void readPending();

    QSocketNotifier* notifier = nullptr;
    std::vector<std::pair<int, struct sigaction>> previous;
};
