// The least a tray program with one window can cost: a Qt tray icon with a menu and one 656 by
// 536 window of plain widgets, nothing loaded, nothing animated. bench/tray-startup.sh runs it
// beside `dozel` on the same desktop as the floor of each figure. With --no-window it starts
// with the window closed, as a tray program between breaks. A click on the icon opens a window
// made anew, as `dozel` makes its windows again at every opening once they were closed: the floor
// of a window opened from the tray.
#include <QApplication>
#include <QLabel>
#include <QMenu>
#include <QPainter>
#include <QPixmap>
#include <QPushButton>
#include <QSystemTrayIcon>
#include <QVBoxLayout>
#include <QWidget>

#include <memory>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    app.setQuitOnLastWindowClosed(false);
    app.setApplicationName(QStringLiteral("bare-tray"));

    QPixmap glyph(22, 22);
    glyph.fill(Qt::transparent);
    {
        QPainter painter(&glyph);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setBrush(QColor(226, 137, 44));
        painter.setPen(Qt::NoPen);
        painter.drawEllipse(QRectF(3, 3, 16, 16));
    }
    QMenu menu;
    menu.addAction(QStringLiteral("Settings…"));
    menu.addAction(QStringLiteral("Quit"), &app, &QCoreApplication::quit);
    QSystemTrayIcon tray{QIcon(glyph)};
    tray.setToolTip(QStringLiteral("bare tray"));
    tray.setContextMenu(&menu);
    tray.show();

    std::unique_ptr<QWidget> window;
    const auto open = [&window] {
        window = std::make_unique<QWidget>();
        window->setWindowTitle(QStringLiteral("bare-tray"));
        auto* layout = new QVBoxLayout(window.get());
        layout->addWidget(new QLabel(QStringLiteral("A bare Qt window")));
        layout->addWidget(new QPushButton(QStringLiteral("Start")));
        window->setFixedSize(656, 536);
        window->show();
    };
    QObject::connect(&tray, &QSystemTrayIcon::activated,
                     [&window, &open](QSystemTrayIcon::ActivationReason reason) {
                         if (reason == QSystemTrayIcon::Trigger && !(window && window->isVisible()))
                             open();
                     });
    if (!app.arguments().contains(QStringLiteral("--no-window")))
        open();
    return app.exec();
}
