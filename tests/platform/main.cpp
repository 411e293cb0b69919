#include <QGuiApplication>

#include <cstdlib>
#include <gtest/gtest.h>

int main(int argc, char** argv) {
    // GSettings in memory: the tests change settings without touching anyone's dconf.
    ::setenv("GSETTINGS_BACKEND", "memory", 1);
    QGuiApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
