#pragma once

#include <QtGlobal>

// Qt's own warnings (an image decoder's complaint, QStandardPaths' note about a missing
// XDG_RUNTIME_DIR) would mix with the one line that the command-line and tool modes promise on
// standard error, so they are dropped while one of those modes runs.
class QtLogSilence {
public:
    QtLogSilence()
        : previous(qInstallMessageHandler(drop)) {}
    ~QtLogSilence() { qInstallMessageHandler(previous); }
    QtLogSilence(const QtLogSilence&) = delete;
    QtLogSilence& operator=(const QtLogSilence&) = delete;

private:
    static void drop(QtMsgType, const QMessageLogContext&, const QString&) {}
    QtMessageHandler previous;
};
