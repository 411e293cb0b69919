#include <QApplication>

#include <gtest/gtest.h>

// The overlay suite paints widgets on the offscreen platform, which needs the application object.
int main(int argc, char** argv) {
    QApplication application(argc, argv);
    testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
