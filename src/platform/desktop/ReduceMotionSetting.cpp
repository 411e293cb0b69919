#include "platform/desktop/ReduceMotionSetting.h"

#include "assets/io/RuntimeModule.h"
#include "platform/desktop/GSettingsModule.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>

namespace {

constexpr char schemaName[] = "org.gnome.desktop.interface";
constexpr char keyName[] = "enable-animations";

const QString portalService = QStringLiteral("org.freedesktop.portal.Desktop");
const QString portalPath = QStringLiteral("/org/freedesktop/portal/desktop");
const QString portalInterface = QStringLiteral("org.freedesktop.portal.Settings");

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
    : QObject(parent) {
    if (bus.isConnected())
        startPortal(std::move(bus));
    else
        readGSettings();
}

ReduceMotionSetting::~ReduceMotionSetting() = default;

void ReduceMotionSetting::readGSettings() {
    // Without the module the setting stays "not reduced", as without the schema.
    const auto module = RuntimeModule::load<GSettingsModule>();
    if (!module)
        return;
    // Delivered by the GLib main context that Qt's event loop runs on.
    gsettings = (*module)->watch(schemaName, keyName, [this](bool animations) {
        // Once the portal answered it is the one source; it reports the same key itself.
        if (source_ != Source::portal)
            apply(!animations, Source::gsettings);
    });
    if (gsettings)
        apply(!gsettings->value(), Source::gsettings);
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
