#pragma once

class QApplication;

// The menu-bar application on this desktop: one per session (a second launch brings the first
// one's settings window forward and ends), a tray icon, and the settings window at every launch.
namespace TrayApplication {

// Runs until the application quits; gives the exit status.
int run(QApplication& application, bool demo);

} // namespace TrayApplication
