#pragma once

#include "shell/tray/MenuItem.h"

#include <vector>

// The application's commands that a global menu bar would hold. This desktop has no global
// menu, so the windows carry them: as window shortcuts and as their context menu.
namespace MainMenu {

// In order, in the current language (built once at launch: a later language change leaves them).
std::vector<MenuItem> items();

} // namespace MainMenu
