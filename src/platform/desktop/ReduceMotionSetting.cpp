#include "platform/desktop/ReduceMotionSetting.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>

// GLib names a struct member `signals`, which Qt defines as a keyword.
#undef signals
#include <gio/gio.h>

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

// A GSettings object on the schema, made only after a lookup found it (g_settings_new aborts the
// process on a missing schema), with its change handler.
struct ReduceMotionSetting::GSettingsWatch {
    GSettings* settings = nullptr;
    gulong handler = 0;

    ~GSettingsWatch() {
        if (!settings)
            return;
        if (handler)
            g_signal_handler_disconnect(settings, handler);
        g_object_unref(settings);
    }
};

ReduceMotionSetting& ReduceMotionSetting::system() {
    // Lives as long as the process.
    static auto* setting = new ReduceMotionSetting(QDBusConnection::sessionBus());
    return *setting;
}

ReduceMotionSetting::ReduceMotionSetting(QDBusConnection bus, QObject* parent)
    : QObject(parent) {
    readGSettings();
    startPortal(std::move(bus));
}

ReduceMotionSetting::~ReduceMotionSetting() = default;

void ReduceMotionSetting::readGSettings() {
    GSettingsSchemaSource* schemas = g_settings_schema_source_get_default();
    if (!schemas)
        return;
    GSettingsSchema* schema = g_settings_schema_source_lookup(schemas, schemaName, TRUE);
    if (!schema)
        return;
    const bool hasKey = g_settings_schema_has_key(schema, keyName);
    if (!hasKey) {
        g_settings_schema_unref(schema);
        return;
    }
    gsettings = std::make_unique<GSettingsWatch>();
    gsettings->settings = g_settings_new_full(schema, nullptr, nullptr);
    g_settings_schema_unref(schema);
    // Delivered by the GLib main context that Qt's event loop runs on.
    void (*onChange)(GSettings*, gchar*, gpointer) = [](GSettings* settings, gchar*,
                                                        gpointer self) {
        auto* setting = static_cast<ReduceMotionSetting*>(self);
        // Once the portal answered it is the one source; it reports the same key itself.
        if (setting->source_ != Source::portal)
            setting->apply(!g_settings_get_boolean(settings, keyName), Source::gsettings);
    };
    gsettings->handler = g_signal_connect_data(gsettings->settings, "changed::enable-animations",
                                               reinterpret_cast<GCallback>(onChange), this, nullptr,
                                               GConnectFlags{});
    apply(!g_settings_get_boolean(gsettings->settings, keyName), Source::gsettings);
}

void ReduceMotionSetting::startPortal(QDBusConnection bus) {
    if (!bus.isConnected())
        return;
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
                // No portal, or one without this key: GSettings (or the default) stands.
                if (!reply.isError())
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
