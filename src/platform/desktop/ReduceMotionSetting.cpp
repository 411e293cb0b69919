#include "platform/desktop/ReduceMotionSetting.h"

#include "assets/io/RuntimeModule.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QProcess>

#include <utility>

namespace {

constexpr char schemaName[] = "org.gnome.desktop.interface";
constexpr char keyName[] = "enable-animations";

const QString portalService = QStringLiteral("org.freedesktop.portal.Desktop");
const QString portalPath = QStringLiteral("/org/freedesktop/portal/desktop");
const QString portalInterface = QStringLiteral("org.freedesktop.portal.Settings");
// The key's path in dconf, and dconf's announcement of every write, from whichever writer
// service and path.
const QString dconfKeyPath = QStringLiteral("/org/gnome/desktop/interface/enable-animations");
const QString dconfInterface = QStringLiteral("ca.desrt.dconf.Writer");

// The portal's Read wraps the value in one variant more than its signal does.
QVariant unwrapped(QVariant value) {
    for (int depth = 0; depth < 3 && value.canConvert<QDBusVariant>() &&
                        value.metaType() == QMetaType::fromType<QDBusVariant>();
         ++depth)
        value = value.value<QDBusVariant>().variant();
    return value;
}

} // namespace

ReduceMotionSetting& ReduceMotionSetting::system() {
    // Lives as long as the process.
    static auto* setting = new ReduceMotionSetting(QDBusConnection::sessionBus());
    return *setting;
}

ReduceMotionSetting::ReduceMotionSetting(QDBusConnection bus, QObject* parent)
    : QObject(parent)
    , bus_(std::move(bus)) {
    if (bus_.isConnected())
        startPortal(bus_);
    else
        readGSettings();
}

ReduceMotionSetting::~ReduceMotionSetting() {
    if (gsettingsRead_) {
        gsettingsRead_->disconnect(this);
        gsettingsRead_->kill();
        gsettingsRead_->waitForFinished(1000);
    }
}

void ReduceMotionSetting::readGSettings() {
    // Without the program the setting stays "not reduced", as without the schema.
    const auto program = RuntimeModule::program("dozel-gsettings");
    if (!program)
        return;
    gsettingsProgram_ = *program;
    if (bus_.isConnected())
        bus_.connect(QString(), QString(), dconfInterface, QStringLiteral("Notify"), this,
                     SLOT(dconfNotified(QString, QStringList, QString)));
    startGSettingsRead();
}

void ReduceMotionSetting::startGSettingsRead() {
    // One read at a time; a change announced during one is read once it ends.
    if (gsettingsRead_) {
        readAgain_ = true;
        return;
    }
    gsettingsRead_ = new QProcess(this);
    gsettingsRead_->setStandardErrorFile(QProcess::nullDevice());
    connect(gsettingsRead_, &QProcess::finished, this, &ReduceMotionSetting::gsettingsReadFinished);
    connect(gsettingsRead_, &QProcess::errorOccurred, this, [this](QProcess::ProcessError error) {
        if (error == QProcess::FailedToStart)
            gsettingsReadFinished();
    });
    gsettingsRead_->start(gsettingsProgram_,
                          {QString::fromLatin1(schemaName), QString::fromLatin1(keyName)});
}

void ReduceMotionSetting::gsettingsReadFinished() {
    QProcess* read = std::exchange(gsettingsRead_, nullptr);
    const bool answered = read->exitStatus() == QProcess::NormalExit && read->exitCode() == 0;
    const QByteArray value = read->readAllStandardOutput().trimmed();
    read->deleteLater();
    // Once the portal answered it is the one source; it reports the same key itself.
    if (answered && source_ != Source::portal) {
        if (value == "true")
            apply(false, Source::gsettings);
        else if (value == "false")
            apply(true, Source::gsettings);
    }
    if (std::exchange(readAgain_, false))
        startGSettingsRead();
}

void ReduceMotionSetting::dconfNotified(const QString& prefix, const QStringList& changes,
                                        const QString&) {
    // A change names the key itself, or a folder of keys that holds it (a reset of a folder).
    for (const QString& change : changes) {
        const QString path = prefix + change;
        if (path == dconfKeyPath || (path.endsWith(u'/') && dconfKeyPath.startsWith(path))) {
            startGSettingsRead();
            return;
        }
    }
}

void ReduceMotionSetting::startPortal(QDBusConnection bus) {
    // QtDBus matches the slot's argument types by their registered meta-types; QDBusVariant's
    // is registered lazily on QtDBus's own thread, so a connect that comes first would fail.
    qRegisterMetaType<QDBusVariant>();
    bus.connect(portalService, portalPath, portalInterface, QStringLiteral("SettingChanged"), this,
                SLOT(portalSettingChanged(QString, QString, QDBusVariant)));
    QDBusMessage read = QDBusMessage::createMethodCall(portalService, portalPath, portalInterface,
                                                       QStringLiteral("Read"));
    read << QString::fromLatin1(schemaName) << QString::fromLatin1(keyName);
    auto* watcher = new QDBusPendingCallWatcher(bus.asyncCall(read), this);
    connect(watcher, &QDBusPendingCallWatcher::finished, this,
            [this](QDBusPendingCallWatcher* call) {
                call->deleteLater();
                const QDBusPendingReply<QDBusVariant> reply = *call;
                // No portal, or one without this key: GSettings, else the default. GSettings is
                // read only then, so a desktop with a portal never maps GIO.
                if (reply.isError())
                    readGSettings();
                else
                    applyPortalValue(reply.argumentAt(0));
            });
}

void ReduceMotionSetting::portalSettingChanged(const QString& group, const QString& key,
                                               const QDBusVariant& value) {
    if (group == QLatin1String(schemaName) && key == QLatin1String(keyName))
        applyPortalValue(value.variant());
}

void ReduceMotionSetting::applyPortalValue(const QVariant& value) {
    const QVariant inner = unwrapped(value);
    if (inner.metaType() == QMetaType::fromType<bool>())
        apply(!inner.toBool(), Source::portal);
}

void ReduceMotionSetting::apply(bool reduced, Source source) {
    source_ = source;
    if (reduced == reduced_)
        return;
    reduced_ = reduced;
    emit changed(reduced);
}
