#include <QApplication>

#include <gtest/gtest.h>

// The widget tests need an application object; the desktop runs start their own `dozel`.
int main(int argc, char** argv) {
    testing::InitGoogleTest(&argc, argv);
    QApplication application(argc, argv);
    return RUN_ALL_TESTS();
}
