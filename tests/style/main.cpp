#include "InstallProbe.h"

#include <QApplication>

#include <gtest/gtest.h>

// The style suite paints on the offscreen platform: fonts, pixmaps and widgets need the
// application object.
int main(int argc, char** argv) {
    QApplication application(argc, argv);
    if (qEnvironmentVariableIsSet(installProbeVariable))
        return runInstallProbe();
    testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
