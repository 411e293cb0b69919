#pragma once

#include "shell/modes/DesktopMode.h"

// The verification and review tools that run on the application object: the acceptance run,
// the runtime checks and the two review renderers. Called with the application object made for
// the mode's policy; gives the exit status.
namespace ToolModes {

int run(const DesktopMode& mode);

} // namespace ToolModes
