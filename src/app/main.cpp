/*
 * Starts the application with DesktopModes::run as its mode runner.
 */
#include "app/DozelApplication.h"
#include "app/shell/DesktopModes.h"

int main(int argc, char** argv) {
    return DozelApplication::main(argc, argv, DesktopModes::run);
}
