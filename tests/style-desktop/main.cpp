#include "desktop/DesktopTestMain.h"

// A window manager, so the window is placed, framed and focused as on a real desktop.
int main(int argc, char** argv) {
    return DesktopTest::runAll(argc, argv, true);
}
