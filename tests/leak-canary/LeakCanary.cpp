// Leaks on purpose, once from a QTimer::singleShot lambda and once from a slot, and quits: the
// test build's leak check must fail this program for both leaks. Nearly everything the
// application allocates is allocated below a Qt frame (a slot, a timer, an event handler), so a
// suppression that matched any Qt frame would let both leaks through.

#include <QCoreApplication>
#include <QObject>
#include <QTimer>

#include <cstring>

namespace {

// Allocates and forgets, writing the bytes so that no optimiser may leave the allocation out.
void lose(std::size_t bytes) {
    char* lost = new char[bytes];
    std::memset(lost, 1, bytes);
    asm volatile("" : : "r"(lost) : "memory");
}

class Leaker : public QObject {
public:
    void leakInSlot() { lose(2048); }
};

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    Leaker leaker;
    QTimer slotTimer;
    slotTimer.setSingleShot(true);
    QObject::connect(&slotTimer, &QTimer::timeout, &leaker, &Leaker::leakInSlot);
    QTimer::singleShot(0, [&] {
        lose(4096);
        slotTimer.start(0);
    });
    QObject::connect(&slotTimer, &QTimer::timeout, &app, &QCoreApplication::quit,
                     Qt::QueuedConnection);
    return app.exec();
}
