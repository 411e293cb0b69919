#pragma once
// The main() of every display test suite: gtest's flags, then a private desktop session (made
// before the QApplication, which reads DISPLAY when it connects), then the tests.

#include "desktop/DesktopTest.h"

#include <QApplication>

#include <gtest/gtest.h>
#include <iostream>

namespace DesktopTest {

inline int runAll(int argc, char** argv, bool windowManager) {
    ::testing::InitGoogleTest(&argc, argv);
    // Listing the tests needs no display.
    if (::testing::GTEST_FLAG(list_tests))
        return RUN_ALL_TESTS();
    auto started = DesktopSession::start({.size = screenSize, .windowManager = windowManager});
    if (!started) {
        std::cerr << "no desktop session: " << started.error().toStdString() << '\n';
        return 1;
    }
    (*started)->exportDisplay();
    session = started->get();
    int result = 0;
    {
        QApplication app(argc, argv);
        result = RUN_ALL_TESTS();
    }
    session = nullptr;
    return result;
}

} // namespace DesktopTest
