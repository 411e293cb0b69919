#include <QApplication>

#include <gtest/gtest.h>

// The application suite runs with the offscreen platform; widgets and queued deliveries need the
// application object and its event loop.
int main(int argc, char** argv) {
    QApplication application(argc, argv);
    testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
