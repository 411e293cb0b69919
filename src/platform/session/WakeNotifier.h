#pragma once

#include <QObject>

// Tells when the computer has woken from sleep, so deadlines that passed while it slept take
// effect at once instead of at the next timer firing. This base never fires by itself; tests
// fire it by hand.
class WakeNotifier : public QObject {
    Q_OBJECT

public:
    using QObject::QObject;

    void notifyWake() { emit wokeUp(); }

signals:
    void wokeUp();
};

// logind's PrepareForSleep signal on the system bus: its argument turns false once the machine
// has resumed. Without a system bus (containers, CI) it never fires.
class LogindWakeNotifier final : public WakeNotifier {
    Q_OBJECT

public:
    explicit LogindWakeNotifier(QObject* parent = nullptr);

    // Whether the signal is subscribed to (false without a system bus).
    bool isWatching() const { return watching; }

private slots:
    void prepareForSleep(bool starting);

private:
    bool watching = false;
};
