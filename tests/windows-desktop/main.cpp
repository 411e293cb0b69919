#include "desktop/DesktopTestMain.h"

#include <QByteArray>

// A window manager, so windows are placed, framed and focused as on a real desktop.
int main(int argc, char** argv) {
    // The catalog window refreshes when it is shown: point it at a document that is not there,
    // so no test waits on a network that a test machine lacks.
    qputenv("DOZEL_CATALOG_URL", "file:///nonexistent/dozel-test-catalog.json");
    return DesktopTest::runAll(argc, argv, true);
}
