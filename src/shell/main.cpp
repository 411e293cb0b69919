/*
 * Hands the arguments and the desktop-mode runner to DozelApplication::main.
 */
#include "shell/DozelApplication.h"
#include "shell/modes/DesktopModes.h"

int main(int argc, char** argv) {
    return DozelApplication::main(argc, argv, DesktopModes::run);
}
