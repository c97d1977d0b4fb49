// The desktop tests run on an Xvfb of their own, with Qt on its xcb platform. Listing the tests (as the
// build does to discover them) needs neither.
#include "xvfbserver.h"
#include <QApplication>
#include <cstdio>
#include <cstdlib>
#include <gtest/gtest.h>

int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    if (GTEST_FLAG_GET(list_tests))
        return RUN_ALL_TESTS();
    XvfbServer server;
    if (!server.start()) {
        std::fprintf(stderr, "x11_tests: Xvfb did not start\n");
        return 1;
    }
    setenv("DISPLAY", server.displayName().c_str(), 1);
    setenv("QT_QPA_PLATFORM", "xcb", 1);
    int result = 0;
    {
        QApplication app(argc, argv);
        result = RUN_ALL_TESTS();
    }
    server.stop();
    return result;
}
