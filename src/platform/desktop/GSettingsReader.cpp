// dozel-gsettings: prints one boolean key of an installed GSettings schema, "true" or "false",
// and exits. Dozel runs it when no desktop portal answers for the desktop's settings, so GIO and
// its back-end live in this short process instead of staying mapped in Dozel between breaks.
//
//     dozel-gsettings org.gnome.desktop.interface enable-animations
//
// Exits 0 with the value, 1 when the schema or the key is not installed or the key is no
// boolean (looked up first: GSettings aborts the process on a missing schema), 2 on a wrong
// command line.
#include <cstdio>
#include <gio/gio.h>

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: dozel-gsettings SCHEMA KEY\n");
        return 2;
    }
    GSettingsSchemaSource* schemas = g_settings_schema_source_get_default();
    GSettingsSchema* schema =
        schemas ? g_settings_schema_source_lookup(schemas, argv[1], TRUE) : nullptr;
    if (!schema)
        return 1;
    int status = 1;
    if (g_settings_schema_has_key(schema, argv[2])) {
        GSettingsSchemaKey* key = g_settings_schema_get_key(schema, argv[2]);
        if (g_variant_type_equal(g_settings_schema_key_get_value_type(key),
                                 G_VARIANT_TYPE_BOOLEAN)) {
            GSettings* settings = g_settings_new_full(schema, nullptr, nullptr);
            std::puts(g_settings_get_boolean(settings, argv[2]) ? "true" : "false");
            g_object_unref(settings);
            status = 0;
        }
        g_settings_schema_key_unref(key);
    }
    g_settings_schema_unref(schema);
    return status;
}
