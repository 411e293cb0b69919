// The least a break panel can cost: a bare Qt panel of 320 by 320 pixels, translucent, frameless
// and above the others, repainted 30 times a second, nothing else. bench/desktop-break-load runs
// it beside the real break on the same kind of server and reports the app's and the X server's
// share of both. Prints the process's CPU when the time is up (BENCH_SECONDS, 20 by default).
#include <QApplication>
#include <QPainter>
#include <QTimer>
#include <QWidget>

#include <cstdio>
#include <cstdlib>
#include <sys/resource.h>

namespace {

class BarePanel final : public QWidget {
public:
    BarePanel()
        : QWidget(nullptr, Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint |
                               Qt::WindowDoesNotAcceptFocus) {
        setAttribute(Qt::WA_TranslucentBackground);
        setAttribute(Qt::WA_ShowWithoutActivating);
        resize(320, 320);
        timer.setTimerType(Qt::PreciseTimer);
        timer.setInterval(33);
        connect(&timer, &QTimer::timeout, this, [this] {
            ++frame;
            update();
        });
        timer.start();
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setCompositionMode(QPainter::CompositionMode_Source);
        painter.fillRect(rect(), Qt::transparent);
        painter.setCompositionMode(QPainter::CompositionMode_SourceOver);
        const double r = 120 + 10 * ((frame % 30) / 30.0);
        painter.setBrush(QColor(226, 137, 44, 220));
        painter.setPen(Qt::NoPen);
        painter.drawEllipse(QPointF(160, 160), r, r * 0.7);
    }

private:
    QTimer timer;
    int frame = 0;
};

double cpuSeconds() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return double(usage.ru_utime.tv_sec) + double(usage.ru_utime.tv_usec) / 1e6 +
           double(usage.ru_stime.tv_sec) + double(usage.ru_stime.tv_usec) / 1e6;
}

} // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    const int seconds = std::getenv("BENCH_SECONDS") ? std::atoi(std::getenv("BENCH_SECONDS")) : 20;
    BarePanel panel;
    panel.show();
    const int warmUp = 2;
    double cpuAtWarmUp = 0;
    QTimer::singleShot(warmUp * 1000, &app, [&] { cpuAtWarmUp = cpuSeconds(); });
    QTimer::singleShot(seconds * 1000, &app, &QCoreApplication::quit);
    app.exec();
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    const double cpu = cpuSeconds();
    // Qt's arg, not printf's %f, which follows the locale Qt takes from the environment.
    const QString line = QStringLiteral("bare-panel cpu_seconds=%1 steady_cpu_percent=%2 "
                                        "peak_rss_kb=%3\n")
                             .arg(cpu, 0, 'f', 3)
                             .arg(100 * (cpu - cpuAtWarmUp) / (seconds - warmUp), 0, 'f', 1)
                             .arg(usage.ru_maxrss);
    std::fputs(line.toUtf8().constData(), stdout);
    return 0;
}
