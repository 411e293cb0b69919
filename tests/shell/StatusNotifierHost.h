#pragma once

// A tray panel of a test's own on a private session bus: the StatusNotifierWatcher that
// applications register their tray items with, and a reader of an item's menu through
// com.canonical.dbusmenu, asked as a panel asks (AboutToShow, then GetLayout; "clicked" events).

#include <QDBusConnection>
#include <QDBusContext>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QVariantMap>

#include <optional>
#include <ostream>
#include <vector>

namespace DesktopTest {

class StatusNotifierWatcher final : public QObject, protected QDBusContext {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.kde.StatusNotifierWatcher")
    Q_PROPERTY(QStringList RegisteredStatusNotifierItems READ registeredItems)
    Q_PROPERTY(bool IsStatusNotifierHostRegistered READ hostRegistered)
    Q_PROPERTY(int ProtocolVersion READ protocolVersion)

public:
    QStringList registeredItems() const { return items; }
    bool hostRegistered() const { return true; }
    int protocolVersion() const { return 0; }

public slots:
    void RegisterStatusNotifierItem(const QString& service);
    void RegisterStatusNotifierHost(const QString&) {}

signals:
    void StatusNotifierItemRegistered(const QString& service);
    void StatusNotifierItemUnregistered(const QString& service);
    void StatusNotifierHostRegistered();

private:
    QStringList items;

    friend class StatusNotifierHost;
};

// One entry of a menu as the panel reads it.
struct TrayMenuEntry {
    int id = 0;
    QString label; // as a panel shows it (mnemonic marks removed); "---" for a separator
    bool enabled = true;
    QString shortcut; // "Control+Q" and the like; empty without one

    bool operator==(const TrayMenuEntry&) const = default;
};

class StatusNotifierHost {
public:
    // Connects to the bus and takes the watcher's name; false when that failed.
    bool start(const QString& busAddress);
    ~StatusNotifierHost();

    // The service and object of the latest registered item (a Dozel started after another one
    // quit registers anew), once there is one.
    bool hasItem() const;
    QString itemService() const;
    QString itemPath() const;
    // A property of the item (IconPixmap, ToolTip, Menu, ...).
    QVariant itemProperty(const QString& name) const;

    // The item's menu after AboutToShow, top level only.
    std::vector<TrayMenuEntry> menu() const;
    // Sends "clicked" for the entry with this label; false when there is none.
    bool click(const QString& label) const;

private:
    QString menuPath() const;

    QString connectionName;
    std::unique_ptr<StatusNotifierWatcher> watcher;
};

QString describe(const std::vector<TrayMenuEntry>& menu);
void PrintTo(const TrayMenuEntry& entry, std::ostream* out);

} // namespace DesktopTest
