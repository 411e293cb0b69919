// The tray application on a desktop whose displays change under it: the server's monitors are
// set as a second display plugged in, unplugged or made the primary one would set them, and
// every change must reach the break panel.
#include "desktop/DesktopTest.h"
#include "shell/tray/AppDelegate.h"
#include "shell/tray/BreakOverlay.h"

#include <QGuiApplication>
#include <QScreen>

#include <gtest/gtest.h>

namespace {

using DesktopTest::session;
using DesktopTest::waitFor;
using Monitor = DesktopSession::Monitor;

class CountingOverlay final : public BreakOverlay {
public:
    explicit CountingOverlay(int* repositions)
        : repositions(repositions) {}
    void present() override {}
    void hide() override {}
    void reposition(bool) override { ++*repositions; }

private:
    int* repositions;
};

// Whether Qt's screens are these monitors, primary first.
bool qtShows(const std::vector<Monitor>& monitors) {
    std::vector<std::pair<QString, QRect>> shown, wanted;
    for (const QScreen* screen : QGuiApplication::screens())
        shown.emplace_back(screen->name(), screen->geometry());
    for (const Monitor& monitor : monitors)
        wanted.emplace_back(monitor.name, monitor.geometry);
    std::stable_partition(wanted.begin(), wanted.end(), [&](const auto& entry) {
        return std::any_of(monitors.begin(), monitors.end(),
                           [&](const Monitor& m) { return m.primary && m.name == entry.first; });
    });
    return shown == wanted;
}

} // namespace

TEST(DisplayChanges, EachOneRepositionsTheBreakPanel) {
    const QSize size = DesktopTest::screenSize;
    const QRect left(0, 0, size.width() / 2, size.height());
    // Shorter than the left one, so the primary's bottom edge, where the panel's y-up screen
    // space starts, moves with the primary.
    const QRect right(size.width() / 2, 0, size.width() / 2, size.height() - 300);
    const std::vector<Monitor> one{{QStringLiteral("LEFT"), left, true}};
    const std::vector<Monitor> two{{QStringLiteral("LEFT"), left, true},
                                   {QStringLiteral("RIGHT"), right}};
    ASSERT_TRUE(session->setMonitors(one));
    ASSERT_TRUE(waitFor([&] { return qtShows(one); }));

    int repositions = 0;
    AppDelegate::Options options;
    options.demo = true;
    options.overlay = [&](DozelModel&) { return std::make_unique<CountingOverlay>(&repositions); };
    AppDelegate delegate(std::move(options));
    delegate.launch();

    struct Step {
        const char* what;
        std::vector<Monitor> monitors;
    };
    const std::vector<Step> steps{
        {"plugged in", two},
        {"made the primary",
         {{QStringLiteral("LEFT"), left}, {QStringLiteral("RIGHT"), right, true}}},
        {"unplugged", one},
    };
    for (const Step& step : steps) {
        const int before = repositions;
        ASSERT_TRUE(session->setMonitors(step.monitors)) << step.what;
        ASSERT_TRUE(waitFor([&] { return qtShows(step.monitors); })) << step.what;
        EXPECT_TRUE(waitFor([&] { return repositions > before; })) << step.what;
        // Signals of this change still on their way are not taken for the next one's.
        DesktopTest::settle();
    }
    delegate.terminate();
    session->setMonitors({});
}
