#pragma once

#include "shell/modes/DesktopMode.h"

// Runs a mode that needs the application object: chooses the Qt platform for the mode's
// policy, makes the application object, runs the mode and gives the exit status. Reached only
// once no command-line mode has applied.
namespace DesktopModes {

int run(const DesktopMode& mode, int argc, char** argv);

} // namespace DesktopModes
