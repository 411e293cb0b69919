#pragma once

#include <QString>
#include <QStringList>

// How the application presents itself on the desktop in a mode: regular shows windows in the
// taskbar and the tray icon, accessory shows tool windows and no tray, prohibited shows nothing
// and runs on the offscreen platform.
enum class ActivationPolicy { regular, accessory, prohibited };

// The mode that runs on the application object, chosen from the arguments before that object
// exists (the platform depends on it). The desktop options are looked at in a fixed order; an
// option whose values are missing is passed over, and when none applies the menu-bar
// application starts.
struct DesktopMode {
    enum class Kind { acceptance, runtimeChecks, renderPreviews, renderAnimationPack, menuBar };

    Kind kind = Kind::menuBar;
    // The mode's folders in the order they follow its option: the report or output folder, or
    // for a pack rendering the pack folder and then the output folder.
    QStringList folders;
    // The menu-bar application with demo timings and nothing persisted.
    bool demo = false;

    ActivationPolicy policy() const;

    static DesktopMode select(const QStringList& arguments);

    bool operator==(const DesktopMode&) const = default;
};
