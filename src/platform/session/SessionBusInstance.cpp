#include "platform/session/SessionBusInstance.h"

#include <QDBusConnectionInterface>
#include <QDBusMessage>

namespace {

// The object that answers ShowSettings; its one slot is the method on the bus.
class ShowSettingsReceiver final : public QObject {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "io.dozel.Dozel")

public:
    explicit ShowSettingsReceiver(std::function<void()> show)
        : showSettings(std::move(show)) {}

public slots:
    Q_SCRIPTABLE void ShowSettings() { showSettings(); }

private:
    std::function<void()> showSettings;
};

// A holder that does not answer within this time is taken for hung: the second launch then
// ends rather than wait on it.
constexpr int answerTimeoutMs = 10'000;

} // namespace

SessionBusInstance::SessionBusInstance()
    : SessionBusInstance(QDBusConnection::sessionBus()) {}

SessionBusInstance::SessionBusInstance(QDBusConnection bus)
    : connection(std::move(bus)) {}

SessionBusInstance::~SessionBusInstance() {
    if (receiver) {
        connection.unregisterObject(QString::fromLatin1(objectPath));
        connection.unregisterService(QString::fromLatin1(serviceName));
    }
}

SingleInstance::Claim SessionBusInstance::claim(std::function<void()> showSettings) {
    if (!connection.isConnected()) {
        return Claim::alone;
    }
    // The object goes up before the name is taken, so a request that arrives the moment the name
    // is ours finds it.
    auto candidate = std::make_unique<ShowSettingsReceiver>(std::move(showSettings));
    const QString path = QString::fromLatin1(objectPath);
    if (!connection.registerObject(path, candidate.get(), QDBusConnection::ExportScriptableSlots)) {
        return Claim::refused;
    }
    // Without queueing: a name that is taken stays with its holder and the request fails at once.
    const auto reply = connection.interface()->registerService(
        QString::fromLatin1(serviceName), QDBusConnectionInterface::DontQueueService,
        QDBusConnectionInterface::DontAllowReplacement);
    if (reply.isValid() && reply.value() == QDBusConnectionInterface::ServiceRegistered) {
        receiver = std::move(candidate);
        return Claim::first;
    }
    connection.unregisterObject(path);

    const QDBusMessage request = QDBusMessage::createMethodCall(
        QString::fromLatin1(serviceName), path, QString::fromLatin1(interfaceName),
        QStringLiteral("ShowSettings"));
    const QDBusMessage answer = connection.call(request, QDBus::Block, answerTimeoutMs);
    return answer.type() == QDBusMessage::ReplyMessage ? Claim::forwarded : Claim::refused;
}

#include "SessionBusInstance.moc"
