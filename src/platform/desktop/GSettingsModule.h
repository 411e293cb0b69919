#pragma once

#include <functional>
#include <memory>

// One boolean key of an installed GSettings schema, kept up to date.
class BooleanSettingWatch {
public:
    virtual ~BooleanSettingWatch() = default;

    virtual bool value() const = 0;
};

// GSettings as a run-time module (dozel-gsettings): GIO and its back-end are mapped only when no
// desktop portal answers for the desktop's settings.
struct GSettingsModule {
    static constexpr char moduleName[] = "dozel-gsettings";
    static constexpr char entryPoint[] = "dozelGSettingsModule";

    // Null when the schema or the key is not installed (looked up first: GSettings aborts the
    // process on a missing schema). `changed` runs on the GLib main context that Qt's event loop
    // runs on, with the new value, for as long as the watch lives.
    std::unique_ptr<BooleanSettingWatch> (*watch)(const char* schema, const char* key,
                                                  std::function<void(bool)> changed);
};
