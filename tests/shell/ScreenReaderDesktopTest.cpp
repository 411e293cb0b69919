#include "AtSpiReader.h"
#include "ShellDesktop.h"

#include <gtest/gtest.h>

// A break as a screen reader meets it: `dozel` on a desktop of the test's own whose session bus
// starts the accessibility bus, read and driven over AT-SPI as Orca would (no screen reader runs
// here; this reads what one would be given).
namespace {

using namespace DesktopTest;
using namespace AtSpi;

TEST(ScreenReaderDesktopTest, FindsTheBreaksPartsHearsTheCountdownAndEndsTheBreakByAction) {
    ShellDesktop desktop({.windowManager = true});
    ASSERT_TRUE(desktop.isReady());
    const QString address = accessibilityBus(desktop);
    ASSERT_FALSE(address.isEmpty()) << "no accessibility bus (at-spi2-core)";
    AtSpiReader reader(address);
    ASSERT_TRUE(reader.isConnected());

    QProcess& dozel = desktop.launch({});
    std::optional<Node> app;
    ASSERT_TRUE(
        waitFor([&] { return (app = reader.application(QStringLiteral("Dozel"))).has_value(); }));
    std::optional<Node> callCat;
    ASSERT_TRUE(waitFor([&] {
        callCat =
            reader.find(*app, QStringLiteral("push button"), QStringLiteral("Call the cat now"));
        return callCat.has_value();
    }));
    ASSERT_TRUE(reader.doAction(*callCat, 0));

    // The break panel, its one content and the content's three parts.
    std::optional<Node> panel;
    ASSERT_TRUE(waitFor([&] {
        for (const Node& window : reader.children(*app))
            if (reader.name(window) == u"Dozel Break Cat")
                panel = window;
        return panel.has_value();
    }));
    std::vector<Node> parts;
    ASSERT_TRUE(waitFor([&] {
        const std::vector<Node> content = reader.children(*panel);
        parts = content.empty() ? std::vector<Node>() : reader.children(content.front());
        return parts.size() == 3;
    }));
    EXPECT_EQ(reader.role(parts[0]), "push button");
    EXPECT_EQ(reader.name(parts[0]), "Ginger in pyjamas");
    EXPECT_EQ(reader.description(parts[0]),
              "Click plays the pack's interaction; mouse petting purrs");
    EXPECT_EQ(reader.role(parts[1]), "label");
    const QString countdown = reader.name(parts[1]);
    EXPECT_TRUE(countdown.endsWith(u" left in break")) << countdown.toStdString();
    EXPECT_EQ(reader.role(parts[2]), "push button");
    EXPECT_EQ(reader.name(parts[2]), "End break");
    EXPECT_EQ(reader.description(parts[2]), "The cat leaves and ends this break");

    EXPECT_TRUE(waitFor([&] { return reader.name(parts[1]) != countdown; }))
        << "the countdown is read anew as it runs";

    // Pressed by the screen reader, the plate sends the cat back: it leaves and the panel goes.
    ASSERT_TRUE(reader.doAction(parts[2], 0));
    EXPECT_TRUE(waitFor([&] {
        const std::vector<Node> windows = reader.children(*app);
        return std::none_of(windows.begin(), windows.end(), [&](const Node& window) {
            return reader.name(window) == u"Dozel Break Cat";
        });
    }));
    dozel.terminate();
    EXPECT_TRUE(dozel.waitForFinished(30'000));
}

} // namespace
