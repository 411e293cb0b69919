// The tray's menu during a complete break, when it is the only way to stop the round: an
// XEmbed tray (trayer) at the screen's corner, our icon docked in it, right-clicked with real
// XTest input while the break panel is up, with and without a compositor. The menu must open
// over the panel on the screen itself (the framebuffer) and its "Stop this round" must work.
#include "desktop/DesktopTest.h"
#include "model/ModelTestSupport.h"
#include "overlay/MotionEnvironment.h"
#include "overlay/desktop/DesktopOverlayController.h"

#include <QGuiApplication>
#include <QMenu>
#include <QStyleHints>
#include <QSystemTrayIcon>

#include <gtest/gtest.h>

using namespace DesktopTest;

namespace {

class TrayMenuDuringBreak : public ::testing::TestWithParam<bool> {};

// Whether most of a rectangle of the screen shows the menu's light face, neither the window
// below nor black.
bool menuOnScreen(const QImage& screen, const QRect& menu, QRgb belowColour) {
    int light = 0, all = 0;
    for (int y = menu.top() + 3; y < menu.bottom() - 3; y += 2)
        for (int x = menu.left() + 3; x < menu.right() - 3; x += 2) {
            const QRgb pixel = screen.pixel(x, y);
            ++all;
            light += pixel != belowColour && qGray(pixel) > 150;
        }
    return all > 0 && light * 2 > all;
}

} // namespace

TEST_P(TrayMenuDuringBreak, RightClickOnTheTrayIconOpensItsMenuOverTheBreak) {
    ASSERT_TRUE(session->startWindowManager());
    ASSERT_TRUE(session->startTray());
    if (GetParam()) {
        ASSERT_TRUE(session->startCompositor());
    }
    QTemporaryDir folder;
    DozelModel model{nullptr, false, std::make_shared<SystemClock>(), std::nullopt,
                     std::make_shared<CatCatalogStore>(folder.filePath(QStringLiteral("cats")))};
    model.setPurrPlayerFactory([](const QByteArray&) { return nullptr; });
    model.selectBuiltinCat(BuiltinCat::drawn);
    CountingWindow below;
    below.setGeometry(QRect(QPoint(0, 0), screenSize));
    below.show();
    ASSERT_TRUE(waitFor([&] { return below.windowHandle()->isExposed(); }));

    // As the application does it: the menu is rebuilt each time it is about to show.
    QMenu menu;
    QObject::connect(&menu, &QMenu::aboutToShow, [&] {
        menu.clear();
        menu.addAction(QStringLiteral("On a break"))->setEnabled(false);
        menu.addSeparator();
        QObject::connect(menu.addAction(QStringLiteral("Stop this round")), &QAction::triggered,
                         [&] { model.stop(); });
    });
    QImage glyph(22, 22, QImage::Format_ARGB32);
    glyph.fill(QColor(243, 186, 22));
    QSystemTrayIcon icon(QIcon(QPixmap::fromImage(glyph)));
    icon.setContextMenu(&menu);
    icon.show();
    ASSERT_TRUE(waitFor([&] { return icon.geometry().isValid() && !icon.geometry().isEmpty(); }))
        << "the icon docked in the tray";

    SessionSettings settings = model.settings();
    settings.completeBreak = true;
    model.setSettings(settings);
    const MotionEnvironment::Scope reducedMotion(true);
    DesktopOverlayController controller(model, DesktopOverlayStyle::screen);
    model.callCat();
    ASSERT_FALSE(model.machine().canDismiss()) << "a complete break";
    controller.present();
    ASSERT_TRUE(waitFor([&] { return controller.panel()->windowHandle()->isExposed(); }));
    settle();

    // Twice, as a person who missed it would: each right-click opens the menu.
    for (int attempt = 0; attempt < 2; ++attempt) {
        const QPoint onIcon = icon.geometry().center();
        ASSERT_TRUE(session->xdotool({QStringLiteral("mousemove"), QString::number(onIcon.x()),
                                      QString::number(onIcon.y()), QStringLiteral("click"),
                                      QStringLiteral("3")}));
        ASSERT_TRUE(waitFor([&] { return menu.isVisible(); })) << "attempt " << attempt;
        ASSERT_TRUE(waitFor([&] {
            return menuOnScreen(session->framebuffer(), menu.geometry(), below.colour.rgb());
        })) << "the menu shows on the screen, attempt "
            << attempt;
        session->framebuffer().save(
            QStringLiteral("%1/tray-menu-%2.png")
                .arg(QStringLiteral(DOZEL_BINARY_DIR), GetParam() ? "xcompmgr" : "none"));
        if (attempt == 0) {
            ASSERT_TRUE(session->xdotool({QStringLiteral("key"), QStringLiteral("Escape")}));
            ASSERT_TRUE(waitFor([&] { return !menu.isVisible(); }));
            // A second press within the double-click interval is a double click, which the tray
            // icon answers with no menu; a person who tries again is slower than that.
            settle(QGuiApplication::styleHints()->mouseDoubleClickInterval() + 100);
        }
    }
    QAction* stop = menu.actions().back();
    const QPoint onStop = menu.geometry().topLeft() + menu.actionGeometry(stop).center();
    ASSERT_TRUE(session->xdotool({QStringLiteral("mousemove"), QString::number(onStop.x()),
                                  QString::number(onStop.y()), QStringLiteral("click"),
                                  QStringLiteral("1")}));
    ASSERT_TRUE(waitFor([&] { return model.machine().phase() == SessionPhase::idle; }));
    controller.hide();
}

INSTANTIATE_TEST_SUITE_P(Compositor, TrayMenuDuringBreak, ::testing::Bool(),
                         [](const ::testing::TestParamInfo<bool>& param) {
                             return param.param ? "xcompmgr" : "none";
                         });
