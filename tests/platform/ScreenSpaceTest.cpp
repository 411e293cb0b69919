/*
 * Checks the conversion between Qt's y-down coordinates and a y-up space that starts at the bottom
 * of the primary screen, first on plain numbers and then on the screens Qt itself reports. The
 * last test covers the fake screen list: the callables are taken from it once and called again
 * after changes, and must give the state of that moment. A QGuiApplication has to exist, as the
 * second test asks it for the primary screen.
 */
#include "platform/ScreenSpace.h"

#include "platform/SystemScreens.h"
#include "support/platform/FakeScreens.h"

#include <QGuiApplication>
#include <QScreen>

#include <gtest/gtest.h>

TEST(ScreenSpaceTest, FlipsPointsAndRectanglesAboutThePrimaryBottomAndBack) {
    const ScreenSpace space(1080);
    struct Case {
        QPointF qt;
        QPointF screen;
    };
    // With a primary height of 1080, y becomes 1080 - y and x stays: 200 gives 880, and 1500 gives
    // -420. The same formula undoes itself, so each row is checked both ways.
    for (const Case& c : {Case{{0, 0}, {0, 1080}}, Case{{100, 1080}, {100, 0}},
                          Case{{-1920, 200}, {-1920, 880}}, Case{{50, 1500}, {50, -420}}}) {
        EXPECT_EQ(space.toScreen(c.qt), c.screen);
        EXPECT_EQ(space.toQt(c.screen), c.qt);
    }
    // A rectangle's top edge in Qt becomes its top edge in y-up space: y is the bottom edge.
    const QRectF menuBarLess(0, 30, 1920, 1050); // Qt: below a 30-pixel top panel
    // The new y is 1080 - (30 + 1050) = 0, from the bottom edge; flipping the top edge alone would
    // give 1050.
    EXPECT_EQ(space.toScreen(menuBarLess), QRectF(0, 0, 1920, 1050));
    const QRectF above(0, -768, 1024, 768); // a display stacked above the primary one
    EXPECT_EQ(space.toScreen(above), QRectF(0, 1080, 1024, 768));
    EXPECT_EQ(space.toQt(space.toScreen(above)), above);
}

TEST(ScreenSpaceTest, SystemScreensReportQtsScreensInYUpSpace) {
    const QScreen* primary = QGuiApplication::primaryScreen();
    ASSERT_NE(primary, nullptr);
    const std::vector<DozelScreen> screens = SystemScreens::list();
    ASSERT_EQ(screens.size(), QGuiApplication::screens().size());
    const QRect geometry = primary->geometry();
    EXPECT_EQ(screens.front().frame, QRectF(geometry.x(), 0, geometry.width(), geometry.height()));
    EXPECT_EQ(screens.front().number.value_or(QString()), primary->name());
    EXPECT_TRUE(screens.front().frame.contains(screens.front().visibleFrame));
}

TEST(FakeScreensTest, ProvidersFollowLaterChanges) {
    FakeScreens fake({FakeScreens::display({0, 0, 1920, 1080}, "DP-1"),
                      FakeScreens::display({1920, 0, 1280, 1024}, "HDMI-1")});
    const ScreenProvider provider = fake.provider();
    const PointerLocation pointer = fake.pointer();
    EXPECT_EQ(provider().size(), 2u);

    fake.unplug(QStringLiteral("DP-1"));
    ASSERT_EQ(provider().size(), 1u);
    EXPECT_EQ(provider().front().number, QStringLiteral("HDMI-1"));

    fake.add(FakeScreens::display({0, 0, 800, 600}, std::nullopt));
    fake.unplug(std::nullopt); // the display without a name
    EXPECT_EQ(provider().size(), 1u);

    fake.clear();
    EXPECT_TRUE(provider().empty());
    // The calls counted: one before any change, two after the first unplug, one after the second
    // and one after clear().
    EXPECT_EQ(fake.providerCalls(), 5);

    fake.movePointer({12, 34});
    EXPECT_EQ(pointer(), QPointF(12, 34));
}
