/*
 * Reads and operates an application over the accessibility bus with blocking D-Bus calls. A test
 * first gets the bus address from accessibilityBus(), which also switches accessibility on, then
 * opens a reader on it, picks the application from the registry and searches down its tree for a
 * node to read or act on. Nodes are plain addresses and nothing is cached, so each question goes
 * to the application again and shows its present state.
 */
#pragma once

// The few AT-SPI calls a screen reader makes to find its way and act, for the desktop tests
// that read `dozel` as a screen reader would (no screen reader runs; this reads what one would
// be given).

#include "ShellDesktop.h"

#include <QDBusArgument>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusObjectPath>
#include <QDBusVariant>

#include <optional>
#include <vector>

namespace AtSpi {

// One object on the accessibility bus.
struct Node {
    // The bus name of the application that owns the object. The path is unique only within it, so
    // both are needed to address a call.
    QString service;
    QString path;
};

// The connection is registered under a fixed name, so only one reader should exist at a time: a
// second would be given the same connection, whatever its address, and the first to be destroyed
// would close it for both.
class AtSpiReader {
public:
    explicit AtSpiReader(const QString& address)
        : bus(QDBusConnection::connectToBus(address, QStringLiteral("dozel-test-a11y"))) {}
    ~AtSpiReader() { QDBusConnection::disconnectFromBus(QStringLiteral("dozel-test-a11y")); }

    bool isConnected() const { return bus.isConnected(); }

    // Blocks for up to ten seconds. A failure comes back as a message of another type than
    // ReplyMessage, not as an exception.
    QDBusMessage call(const Node& node, const QString& interface, const QString& method,
                      const QVariantList& arguments = {}) const {
        QDBusMessage message =
            QDBusMessage::createMethodCall(node.service, node.path, interface, method);
        message.setArguments(arguments);
        return bus.call(message, QDBus::Block, 10'000);
    }

    // The reply is an array of structures, each a bus name and an object path, unpacked by hand. A
    // failed call gives an empty list, just like an object without children.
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
            // The path has a D-Bus type of its own, so it is read as a QDBusObjectPath and turned
            // into a string afterwards.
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
        // Get wraps its answer in a variant, which has to be unwrapped before the text can be
        // read.
        return reply.arguments().constFirst().value<QDBusVariant>().variant().toString();
    }
    QString name(const Node& node) const { return property(node, "Name"); }
    QString description(const Node& node) const { return property(node, "Description"); }
    // The role name comes from a method of the interface, not from a property, so this can't go
    // through property().
    QString role(const Node& node) const {
        const QDBusMessage reply =
            call(node, QStringLiteral("org.a11y.atspi.Accessible"), QStringLiteral("GetRoleName"));
        return reply.arguments().isEmpty() ? QString() : reply.arguments().constFirst().toString();
    }
    // The index counts the object's actions from zero. The result is the application's own answer,
    // and an empty reply counts as false.
    bool doAction(const Node& node, int index) const {
        const QDBusMessage reply = call(node, QStringLiteral("org.a11y.atspi.Action"),
                                        QStringLiteral("DoAction"), {index});
        return !reply.arguments().isEmpty() && reply.arguments().constFirst().toBool();
    }

    // The application named `application` among those the registry knows.
    std::optional<Node> application(const QString& application) const {
        // The registry's root object has the running applications as its children, so they are
        // listed like those of any other node.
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
            // The parameter hides the method called name, hence this->. The name is asked for only
            // if the role fits, which saves a round trip for the other nodes.
            if (this->role(child) == role && this->name(child) == name)
                return child;
            if (auto found = find(child, role, name))
                return found;
        }
        return std::nullopt;
    }

    // The first object below `from` (depth first) with the name, of any role.
    std::optional<Node> findNamed(const Node& from, const QString& name) const {
        for (const Node& child : children(from)) {
            if (this->name(child) == name)
                return child;
            // A child's whole subtree is searched before its next sibling, so a deep match can
            // come before a shallower one further on.
            if (auto found = findNamed(child, name))
                return found;
        }
        return std::nullopt;
    }

private:
    QDBusConnection bus;
};

// Where the session's accessibility bus is, once assistive technology is announced on it as a
// screen reader announces itself.
inline QString accessibilityBus(const DesktopTest::ShellDesktop& desktop) {
    QDBusConnection session =
        QDBusConnection::connectToBus(desktop.busAddress(), QStringLiteral("dozel-test-session"));
    // Stays empty if either call fails, so callers should check it before connecting.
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
    // Gives the connection name back; otherwise a later call, even for another desktop, would get
    // this same connection.
    QDBusConnection::disconnectFromBus(QStringLiteral("dozel-test-session"));
    return address;
}

} // namespace AtSpi
