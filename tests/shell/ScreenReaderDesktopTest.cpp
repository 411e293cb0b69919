#include "ShellDesktop.h"

#include <QDBusArgument>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusObjectPath>
#include <QDBusVariant>

#include <gtest/gtest.h>

// A break as a screen reader meets it: `dozel` on a desktop of the test's own whose session bus
// starts the accessibility bus, read and driven over AT-SPI as Orca would (no screen reader runs
// here; this reads what one would be given).
namespace {

using namespace DesktopTest;

// One object on the accessibility bus.
struct Node {
    QString service;
    QString path;
};

// The few AT-SPI calls a screen reader makes to find its way and act.
class AtSpiReader {
public:
    explicit AtSpiReader(const QString& address)
        : bus(QDBusConnection::connectToBus(address, QStringLiteral("dozel-test-a11y"))) {}
    ~AtSpiReader() { QDBusConnection::disconnectFromBus(QStringLiteral("dozel-test-a11y")); }

    bool isConnected() const { return bus.isConnected(); }

    QDBusMessage call(const Node& node, const QString& interface, const QString& method,
                      const QVariantList& arguments = {}) const {
        QDBusMessage message =
            QDBusMessage::createMethodCall(node.service, node.path, interface, method);
        message.setArguments(arguments);
        return bus.call(message, QDBus::Block, 10'000);
    }

    std::vector<Node> children(const Node& node) const {
        const QDBusMessage reply =
            call(node, QStringLiteral("org.a11y.atspi.Accessible"), QStringLiteral("GetChildren"));
        std::vector<Node> found;
        if (reply.type() != QDBusMessage::ReplyMessage || reply.arguments().isEmpty())
            return found;
        const QDBusArgument list = reply.arguments().constFirst().value<QDBusArgument>();
        list.beginArray();
        while (!list.atEnd()) {
            Node child;
            QDBusObjectPath path;
            list.beginStructure();
            list >> child.service >> path;
            list.endStructure();
            child.path = path.path();
            found.push_back(child);
        }
        list.endArray();
        return found;
    }

    QString property(const Node& node, const char* name) const {
        const QDBusMessage reply =
            call(node, QStringLiteral("org.freedesktop.DBus.Properties"), QStringLiteral("Get"),
                 {QStringLiteral("org.a11y.atspi.Accessible"), QString::fromLatin1(name)});
        if (reply.type() != QDBusMessage::ReplyMessage || reply.arguments().isEmpty())
            return {};
        return reply.arguments().constFirst().value<QDBusVariant>().variant().toString();
    }
    QString name(const Node& node) const { return property(node, "Name"); }
    QString description(const Node& node) const { return property(node, "Description"); }
    QString role(const Node& node) const {
        const QDBusMessage reply =
            call(node, QStringLiteral("org.a11y.atspi.Accessible"), QStringLiteral("GetRoleName"));
        return reply.arguments().isEmpty() ? QString() : reply.arguments().constFirst().toString();
    }
    bool doAction(const Node& node, int index) const {
        const QDBusMessage reply = call(node, QStringLiteral("org.a11y.atspi.Action"),
                                        QStringLiteral("DoAction"), {index});
        return !reply.arguments().isEmpty() && reply.arguments().constFirst().toBool();
    }

    // The application named `application` among those the registry knows.
    std::optional<Node> application(const QString& application) const {
        const Node registry{QStringLiteral("org.a11y.atspi.Registry"),
                            QStringLiteral("/org/a11y/atspi/accessible/root")};
        for (const Node& app : children(registry))
            if (name(app) == application)
                return app;
        return std::nullopt;
    }

    // The first object below `from` (depth first) with the role and name.
    std::optional<Node> find(const Node& from, const QString& role, const QString& name) const {
        for (const Node& child : children(from)) {
            if (this->role(child) == role && this->name(child) == name)
                return child;
            if (auto found = find(child, role, name))
                return found;
        }
        return std::nullopt;
    }

private:
    QDBusConnection bus;
};

// Where the session's accessibility bus is, once assistive technology is announced on it as a
// screen reader announces itself.
QString accessibilityBus(const ShellDesktop& desktop) {
    QDBusConnection session =
        QDBusConnection::connectToBus(desktop.busAddress(), QStringLiteral("dozel-test-session"));
    QString address;
    QDBusMessage enable = QDBusMessage::createMethodCall(
        QStringLiteral("org.a11y.Bus"), QStringLiteral("/org/a11y/bus"),
        QStringLiteral("org.freedesktop.DBus.Properties"), QStringLiteral("Set"));
    enable.setArguments({QStringLiteral("org.a11y.Status"), QStringLiteral("IsEnabled"),
                         QVariant::fromValue(QDBusVariant(true))});
    if (session.call(enable, QDBus::Block, 30'000).type() == QDBusMessage::ReplyMessage) {
        const QDBusMessage reply =
            session.call(QDBusMessage::createMethodCall(
                             QStringLiteral("org.a11y.Bus"), QStringLiteral("/org/a11y/bus"),
                             QStringLiteral("org.a11y.Bus"), QStringLiteral("GetAddress")),
                         QDBus::Block, 30'000);
        if (!reply.arguments().isEmpty())
            address = reply.arguments().constFirst().toString();
    }
    QDBusConnection::disconnectFromBus(QStringLiteral("dozel-test-session"));
    return address;
}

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
