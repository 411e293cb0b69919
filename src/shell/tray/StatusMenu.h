#pragma once

#include "shell/tray/MenuItem.h"

#include <QString>

#include <vector>

class DozelModel;

// The tray icon's menu and texts for the model's state at the moment they are asked for.
namespace StatusMenu {

// The menu in order: the phase and countdown as a disabled line, the windows, the one command of
// the phase, calling the cat, stopping the round (not while idle) and quitting.
std::vector<MenuItem> items(const DozelModel& model);

// "Dozel — " and the phase title (the product word and the dash are not translated). A tray
// shows no text beside its icon: the phase title here and in the menu's first line says what a
// title beside it would ("Take a break now" while the animal is out).
QString toolTip(const DozelModel& model);

} // namespace StatusMenu
