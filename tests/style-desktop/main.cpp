#include "desktop/DesktopTest.h"

#include <QApplication>

#include <gtest/gtest.h>
#include <iostream>

int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    // Listing the tests needs no display.
    if (::testing::GTEST_FLAG(list_tests))
        return RUN_ALL_TESTS();
    // A window manager, which moves windows when asked to and frames them as a desktop does.
    auto session = DesktopSession::start({.size = DesktopTest::screenSize, .windowManager = true});
    if (!session) {
        std::cerr << "no desktop session: " << session.error().toStdString() << '\n';
        return 1;
    }
    (*session)->exportDisplay();
    DesktopTest::session = session->get();
    int result = 0;
    {
        QApplication app(argc, argv);
        result = RUN_ALL_TESTS();
    }
    DesktopTest::session = nullptr;
    return result;
}
