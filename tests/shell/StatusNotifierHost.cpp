/*
 * Plays the panel's side of the system tray over D-Bus. `start()` puts a watcher object on a named
 * connection, registrations from applications are appended to its list, and the host addresses the
 * newest one. Reading a menu goes from the item's Menu property to the dbusmenu object at that
 * path, whose nested layout becomes plain entries that tests can compare. `hasItem()` must hold
 * before an item or its menu is asked for, since the service and path come from the last element
 * of that list.
 */
#include "StatusNotifierHost.h"

#include <QDBusArgument>
#include <QDBusConnectionInterface>
#include <QDBusInterface>
#include <QDBusMessage>
#include <QDBusMetaType>
#include <QDBusObjectPath>
#include <QDBusReply>
#include <QDBusVariant>
#include <QDateTime>

namespace DesktopTest {

// The stored form is service and path in one string: "/a/b" sent by ":1.7" becomes ":1.7/a/b",
// while a bare service name is stored without a path.
void StatusNotifierWatcher::RegisterStatusNotifierItem(const QString& service) {
    // An item names its bus service, or only its path (then the caller is the service).
    items.append(service.startsWith(u'/') ? message().service() + service : service);
    emit StatusNotifierItemRegistered(service);
}

namespace {

// A node of the dbusmenu layout, which nests to any depth.
struct LayoutItem {
    int id = 0;
    QVariantMap properties;
    std::vector<LayoutItem> children;
};

void readItem(const QDBusArgument& argument, LayoutItem& item) {
    argument.beginStructure();
    // The order of reads follows the wire format, id, properties, children, and cannot be changed.
    argument >> item.id >> item.properties;
    argument.beginArray();
    while (!argument.atEnd()) {
        // Each child comes wrapped in a variant that holds the same structure again, hence the
        // recursion on an argument of its own.
        QDBusVariant child;
        argument >> child;
        LayoutItem childItem;
        readItem(child.variant().value<QDBusArgument>(), childItem);
        item.children.push_back(std::move(childItem));
    }
    argument.endArray();
    argument.endStructure();
}

// One press of Control and Q, [["Control", "Q"]], becomes "Control+Q"; further presses follow
// after a comma.
QString shortcutText(const QVariant& value) {
    // aas: one list of key names per key press.
    QStringList presses;
    const QDBusArgument argument = value.value<QDBusArgument>();
    argument.beginArray();
    while (!argument.atEnd()) {
        QStringList keys;
        argument >> keys;
        presses.append(keys.join(u'+'));
    }
    argument.endArray();
    return presses.join(u',');
}

// A label as a panel shows it: "_x" marks x as the mnemonic, "__" is an underscore.
QString shownLabel(const QString& label) {
    QString shown;
    for (qsizetype i = 0; i < label.size(); ++i) {
        // Skips the mark and takes the next character as it is: "_Quit" gives "Quit" and "a__b"
        // gives "a_b". An underscore at the very end marks nothing and stays.
        if (label.at(i) == u'_' && i + 1 < label.size()) {
            ++i;
        }
        shown.append(label.at(i));
    }
    return shown;
}

} // namespace

bool StatusNotifierHost::start(const QString& busAddress) {
    connectionName = QStringLiteral("dozel-test-panel");
    QDBusConnection bus = QDBusConnection::connectToBus(busAddress, connectionName);
    if (!bus.isConnected()) {
        return false;
    }
    watcher = std::make_unique<StatusNotifierWatcher>();
    // The object is exported before the service name is taken, so an application that sees the
    // name appear finds the watcher behind it.
    if (!bus.registerObject(QStringLiteral("/StatusNotifierWatcher"), watcher.get(),
                            QDBusConnection::ExportAllSlots | QDBusConnection::ExportAllSignals |
                                QDBusConnection::ExportAllProperties)) {
        return false;
    }
    // Fails when another owner already has the name on this bus.
    return bus.registerService(QStringLiteral("org.kde.StatusNotifierWatcher"));
}

StatusNotifierHost::~StatusNotifierHost() {
    // An empty name means `start()` never ran and there is no connection to close.
    if (!connectionName.isEmpty()) {
        watcher.reset();
        QDBusConnection::disconnectFromBus(connectionName);
    }
}

bool StatusNotifierHost::hasItem() const {
    return watcher && !watcher->items.isEmpty();
}

QString StatusNotifierHost::itemService() const {
    const QString item = watcher->items.back();
    // Bus names hold no slash, so the first one ends the service: ":1.7/a/b" gives ":1.7".
    return item.section(u'/', 0, 0);
}

QString StatusNotifierHost::itemPath() const {
    const QString item = watcher->items.back();
    const int slash = item.indexOf(u'/');
    // An item registered by service name alone is looked for at the path the protocol sets for it.
    return slash < 0 ? QStringLiteral("/StatusNotifierItem") : item.mid(slash);
}

// Asks the application afresh on each call and blocks for the answer; an error gives an invalid
// variant.
QVariant StatusNotifierHost::itemProperty(const QString& name) const {
    QDBusMessage get = QDBusMessage::createMethodCall(
        itemService(), itemPath(), QStringLiteral("org.freedesktop.DBus.Properties"),
        QStringLiteral("Get"));
    get << QStringLiteral("org.kde.StatusNotifierItem") << name;
    const QDBusMessage reply = QDBusConnection(connectionName).call(get);
    if (reply.type() != QDBusMessage::ReplyMessage || reply.arguments().isEmpty()) {
        return {};
    }
    return reply.arguments().front().value<QDBusVariant>().variant();
}

QString StatusNotifierHost::menuPath() const {
    // A failed property read ends up as an empty path here, which `menu()` answers with no
    // entries.
    return itemProperty(QStringLiteral("Menu")).value<QDBusObjectPath>().path();
}

std::vector<TrayMenuEntry> StatusNotifierHost::menu() const {
    const QDBusConnection bus(connectionName);
    const QString path = menuPath();
    if (path.isEmpty()) {
        return {};
    }
    QDBusMessage aboutToShow = QDBusMessage::createMethodCall(
        itemService(), path, QStringLiteral("com.canonical.dbusmenu"),
        QStringLiteral("AboutToShow"));
    // Id 0 is the root of the menu. The call lets the application bring its menu up to date before
    // the layout is fetched; its answer is not needed.
    aboutToShow << 0;
    bus.call(aboutToShow);

    QDBusMessage getLayout = QDBusMessage::createMethodCall(
        itemService(), path, QStringLiteral("com.canonical.dbusmenu"), QStringLiteral("GetLayout"));
    // From the root, at unlimited depth (-1), with an empty list of names, which asks for all
    // properties.
    getLayout << 0 << -1 << QStringList();
    const QDBusMessage reply = bus.call(getLayout);
    // The answer is a revision number followed by the layout, so the second argument is the one
    // read.
    if (reply.type() != QDBusMessage::ReplyMessage || reply.arguments().size() < 2) {
        return {};
    }
    LayoutItem root;
    readItem(reply.arguments().at(1).value<QDBusArgument>(), root);
    std::vector<TrayMenuEntry> entries;
    for (const LayoutItem& child : root.children) {
        // dbusmenu leaves out properties that have their default value, so a missing "visible" or
        // "enabled" counts as true.
        if (!child.properties.value(QStringLiteral("visible"), true).toBool()) {
            continue;
        }
        TrayMenuEntry entry;
        entry.id = child.id;
        if (child.properties.value(QStringLiteral("type")).toString() == u"separator") {
            entry.label = QStringLiteral("---");
        } else {
            entry.label = shownLabel(child.properties.value(QStringLiteral("label")).toString());
            entry.enabled = child.properties.value(QStringLiteral("enabled"), true).toBool();
            if (child.properties.contains(QStringLiteral("shortcut"))) {
                entry.shortcut = shortcutText(child.properties.value(QStringLiteral("shortcut")));
            }
        }
        entries.push_back(std::move(entry));
    }
    return entries;
}

// Reads the menu again to get the id in use now. It does not look at `enabled`, so an entry that
// is off is sent the event as well.
bool StatusNotifierHost::click(const QString& label) const {
    for (const TrayMenuEntry& entry : menu()) {
        if (entry.label == label) {
            QDBusMessage event = QDBusMessage::createMethodCall(
                itemService(), menuPath(), QStringLiteral("com.canonical.dbusmenu"),
                QStringLiteral("Event"));
            event << entry.id << QStringLiteral("clicked")
                  << QVariant::fromValue(QDBusVariant(QVariant(0)))
                  << uint(QDateTime::currentSecsSinceEpoch());
            // True means the application answered the event; what the command changes may show
            // only later.
            return QDBusConnection(connectionName).call(event).type() == QDBusMessage::ReplyMessage;
        }
    }
    return false;
}

void PrintTo(const TrayMenuEntry& entry, std::ostream* out) {
    *out << describe({entry}).toStdString();
}

// Gives one line such as `Call the cat now (off) | Quit Dozel Control+Q`, also used by `PrintTo`
// when GoogleTest reports entries that differ.
QString describe(const std::vector<TrayMenuEntry>& menu) {
    QStringList lines;
    for (const TrayMenuEntry& entry : menu) {
        lines.append(entry.label + (entry.enabled ? QString() : QStringLiteral(" (off)")) +
                     (entry.shortcut.isEmpty() ? QString() : u' ' + entry.shortcut));
    }
    return lines.join(QStringLiteral(" | "));
}

} // namespace DesktopTest
