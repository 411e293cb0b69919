// The desktop break's running cost, beside the least a panel can cost: run under an X server
// (bench/desktop-break-load starts one), either a real break (the model ticking, the screen
// overlay controller sampling the pointer and the view redrawing; the default pack, the drawn
// cat with --drawn-cat, or a photo with --photo) or a bare 320 by 320
// translucent panel repainted 30 times a second. Prints the process's CPU seconds, its resident
// size just before the break and its peak resident size when the time is up.
#include "assets/catalog/CatCatalogStore.h"
#include "model/Clock.h"
#include "model/DozelModel.h"
#include "overlay/desktop/DesktopOverlayController.h"

#include <QApplication>
#include <QFile>
#include <QPainter>
#include <QTemporaryDir>
#include <QTimer>
#include <QWidget>

#include <cstdio>
#include <cstdlib>
#include <memory>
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
    return usage.ru_utime.tv_sec + usage.ru_utime.tv_usec / 1e6 + usage.ru_stime.tv_sec +
           usage.ru_stime.tv_usec / 1e6;
}

// The whole run, and the steady part after the start-up (decoding the pack, the first paints).
// Resident kilobytes now (VmRSS).
long residentKb() {
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray& line : status.readAll().split('\n'))
        if (line.startsWith("VmRSS:"))
            return line.mid(6).trimmed().split(' ').value(0).toLong();
    return 0;
}

void report(const char* mode, int seconds, int warmUp, double cpuAtWarmUp, long idleKb) {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    const double cpu = cpuSeconds();
    const QString line =
        QStringLiteral("%1 cpu_seconds=%2 cpu_percent=%3 steady_cpu_percent=%4 peak_rss_kb=%5 "
                       "idle_rss_kb=%6\n")
            .arg(QString::fromLatin1(mode))
            .arg(cpu, 0, 'f', 3)
            .arg(100 * cpu / seconds, 0, 'f', 1)
            .arg(100 * (cpu - cpuAtWarmUp) / (seconds - warmUp), 0, 'f', 1)
            .arg(usage.ru_maxrss)
            .arg(idleKb);
    std::fputs(line.toUtf8().constData(), stdout);
}

} // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    const QStringList arguments = app.arguments();
    const bool bare = arguments.contains(QStringLiteral("--bare-panel"));
    const bool drawnCat = arguments.contains(QStringLiteral("--drawn-cat"));
    const bool photo = arguments.contains(QStringLiteral("--photo"));
    const int seconds = std::getenv("BENCH_SECONDS") ? std::atoi(std::getenv("BENCH_SECONDS")) : 20;

    QTemporaryDir folder;
    std::unique_ptr<DozelModel> model;
    std::unique_ptr<DesktopOverlayController> controller;
    std::unique_ptr<BarePanel> panel;
    long idleKb = 0;
    if (bare) {
        panel = std::make_unique<BarePanel>();
        panel->show();
    } else {
        model = std::make_unique<DozelModel>(
            nullptr, false, std::make_shared<SystemClock>(), std::nullopt,
            std::make_shared<CatCatalogStore>(folder.filePath(QStringLiteral("cats"))));
        model->setPurrPlayerFactory([](const QByteArray&) { return nullptr; });
        if (drawnCat)
            model->selectBuiltinCat(BuiltinCat::drawn);
        if (photo) {
            QFile kitten(QStringLiteral(DOZEL_SOURCE_DIR "/bench/data/cutout/kitten.jpg"));
            if (kitten.open(QIODevice::ReadOnly))
                model->importAnimalData(kitten.readAll());
            if (!model->displayedPhoto()) {
                std::fputs("desktop_break_load: the photo did not import\n", stderr);
                return 1;
            }
        }
        controller =
            std::make_unique<DesktopOverlayController>(*model, DesktopOverlayStyle::screen);
        model->beginTicking();
        idleKb = residentKb();
        model->callCat();
        controller->present();
    }
    const int warmUp = 2;
    double cpuAtWarmUp = 0;
    QTimer::singleShot(warmUp * 1000, &app, [&] { cpuAtWarmUp = cpuSeconds(); });
    QTimer::singleShot(seconds * 1000, &app, &QCoreApplication::quit);
    app.exec();
    report(bare       ? "bare-panel"
           : drawnCat ? "break-drawn-cat"
           : photo    ? "break-photo"
                      : "break",
           seconds, warmUp, cpuAtWarmUp, idleKb);
    if (controller)
        controller->hide();
    return 0;
}
