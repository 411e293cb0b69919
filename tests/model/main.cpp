#include <QGuiApplication>

#include <gtest/gtest.h>

// The model suite runs with the offscreen platform; the model's pictures and queued deliveries
// need the application object and its event loop (and no widgets: the model has none).
int main(int argc, char** argv) {
    QGuiApplication application(argc, argv);
    testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
