#pragma once

#include <QString>

// The desktop entry of the application, as the freedesktop menu and launchers read it.
namespace DesktopEntry {

// Also the name of the icon and the application's desktop file name.
inline constexpr char applicationId[] = "io.dozel.Dozel";
// The class part of WM_CLASS of every window of the application (its application name), which
// lets a launcher match the windows to this entry.
inline constexpr char windowClass[] = "Dozel";

// The text of the .desktop file: the name, a generic name and a comment in every interface
// language, the icon, the category and the window class.
QString text();

} // namespace DesktopEntry
