#include <QApplication>
#include <QThreadPool>

#include <gtest/gtest.h>

// The shell suite runs with the offscreen platform; the delegate's windows and queued
// deliveries need the application object and its event loop. The desktop tests run `dozel`
// under X servers of their own.
int main(int argc, char** argv) {
    // The catalog window refreshes when it is shown: point it at a document that is not there,
    // so no test waits on a network (or a proxy lookup) that a test machine lacks.
    qputenv("DOZEL_CATALOG_URL", "file:///nonexistent/dozel-test-catalog.json");
    QApplication application(argc, argv);
    testing::InitGoogleTest(&argc, argv);
    const int status = RUN_ALL_TESTS();
    // As the application does before it ends: a pack a delegate began making on a worker thread
    // is done before the statics it reads go.
    QThreadPool::globalInstance()->waitForDone();
    return status;
}
