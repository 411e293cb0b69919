#include <QApplication>

#include <gtest/gtest.h>

// The shell suite runs with the offscreen platform; the delegate's windows and queued
// deliveries need the application object and its event loop. The desktop tests run `dozel`
// under X servers of their own.
int main(int argc, char** argv) {
    QApplication application(argc, argv);
    testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
