#include <QApplication>

#include <gtest/gtest.h>

// The window suite runs with the offscreen platform; widgets need the application object.
int main(int argc, char** argv) {
    QApplication application(argc, argv);
    testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
