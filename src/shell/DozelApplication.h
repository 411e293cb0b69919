#pragma once

#include "shell/modes/DesktopMode.h"

// The process entry of the one executable that is both the menu-bar application and a set of
// command-line modes.
namespace DozelApplication {

// Examines the arguments (the program path first) in a fixed order and runs the first mode that
// applies: the interface language for this run, then the pack check and the cutout, which need
// no application object, then the desktop modes and the menu-bar application. Usage errors and
// failures are single translated lines on standard error; results go to standard output.
// Returns the exit status: 0 when the mode finished normally, 1 for a usage error or a failure.
// The modes that need an application object run through `runDesktopMode`, which lives above
// the model library with the windows and the overlay.
using DesktopModeRunner = int (*)(const DesktopMode& mode, int argc, char** argv);
int main(int argc, char** argv, DesktopModeRunner runDesktopMode);

} // namespace DozelApplication
