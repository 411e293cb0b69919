#pragma once

#include "platform/session/SingleInstance.h"

#include <QDBusConnection>
#include <QObject>
#include <QString>

#include <functional>
#include <memory>

// The single instance on the D-Bus session bus: the well-known name io.dozel.Dozel with the
// object /io/dozel/Dozel and its method ShowSettings. The bus releases the name when the
// process ends, however it ends, so a crashed instance never locks the next one out.
class SessionBusInstance final : public SingleInstance {
public:
    static constexpr char serviceName[] = "io.dozel.Dozel";
    static constexpr char objectPath[] = "/io/dozel/Dozel";
    static constexpr char interfaceName[] = "io.dozel.Dozel";

    // The session bus of this process (an application object must exist).
    SessionBusInstance();
    // Another bus connection (tests).
    explicit SessionBusInstance(QDBusConnection connection);
    ~SessionBusInstance() override;

    Claim claim(std::function<void()> showSettings) override;

private:
    QDBusConnection connection;
    std::unique_ptr<QObject> receiver;
};
