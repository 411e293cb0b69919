#include "desktop/DesktopTestMain.h"

// Each test starts the window manager and compositor it needs on this bare server.
int main(int argc, char** argv) {
    return DesktopTest::runAll(argc, argv, false);
}
