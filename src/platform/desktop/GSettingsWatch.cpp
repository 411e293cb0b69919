/*
 * Follows one boolean GSettings key through a GLib signal and exports that as the module's single
 * function. The lookup of schema and key comes before a watch object is built, and a failed lookup
 * gives null. Once built, the object reads the key anew at each change and hands the value to its
 * callback until it is destroyed.
 */
#include "assets/io/RuntimeModule.h"
#include "platform/desktop/GSettingsModule.h"

#include <string>

// GLib names a struct member `signals`, which Qt defines as a keyword.
#undef signals
#include <gio/gio.h>

namespace {

// A GSettings object on the schema with its change handler.
class GSettingsWatch final : public BooleanSettingWatch {
public:
    GSettingsWatch(GSettingsSchema* schema, const char* key, std::function<void(bool)> changed)
        : settings(g_settings_new_full(schema, nullptr, nullptr))
        , key(key)
        , changed(std::move(changed)) {
        // The detail after the colons limits the signal to this key, as in
        // "changed::enable-animations".
        const std::string signal = "changed::" + this->key;
        // Without captures the lambda converts to the plain function pointer GLib calls, so the
        // object arrives through the user data.
        void (*onChange)(GSettings*, gchar*, gpointer) = [](GSettings*, gchar*, gpointer self) {
            auto* watch = static_cast<GSettingsWatch*>(self);
            watch->changed(watch->value());
        };
        handler =
            g_signal_connect_data(settings, signal.c_str(), reinterpret_cast<GCallback>(onChange),
                                  this, nullptr, GConnectFlags{});
    }

    ~GSettingsWatch() override {
        // The handler holds a raw pointer to this object, so it goes first: dropping our reference
        // need not destroy the settings if another holder remains.
        g_signal_handler_disconnect(settings, handler);
        g_object_unref(settings);
    }

    bool value() const override { return g_settings_get_boolean(settings, key.c_str()); }

private:
    GSettings* settings;
    std::string key;
    std::function<void(bool)> changed;
    gulong handler = 0;
};

std::unique_ptr<BooleanSettingWatch> watch(const char* schemaName, const char* key,
                                           std::function<void(bool)> changed) {
    GSettingsSchemaSource* schemas = g_settings_schema_source_get_default();
    if (!schemas)
        return nullptr;
    GSettingsSchema* schema = g_settings_schema_source_lookup(schemas, schemaName, TRUE);
    if (!schema)
        return nullptr;
    std::unique_ptr<BooleanSettingWatch> made;
    if (g_settings_schema_has_key(schema, key))
        made = std::make_unique<GSettingsWatch>(schema, key, std::move(changed));
    // The settings object keeps its own reference to the schema, so the one from the lookup is
    // released whether or not the key was found.
    g_settings_schema_unref(schema);
    return made;
}

} // namespace

DOZEL_MODULE_ENTRY(GSettingsModule) dozelGSettingsModule() {
    static const GSettingsModule module{&watch};
    return &module;
}
