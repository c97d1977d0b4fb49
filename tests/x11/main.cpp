// The desktop tests run on an Xvfb of their own, with Qt on its xcb platform and the application set up as
// the program's entry sets up its own. Listing the tests (as the build does to discover them) needs neither.
#include "app/applicationsetup.h"
#include "platform/backend.h"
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
        std::fprintf(stderr, "%s: Xvfb did not start\n", argv[0]);
        return 1;
    }
    setenv("DISPLAY", server.displayName().c_str(), 1);
    setenv("QT_QPA_PLATFORM", "xcb", 1);
    prepareApplication();
    int result = 0;
    {
        QApplication application(argc, argv);
        nameApplication(application);
        result = RUN_ALL_TESTS();
        // The backend holds connections of its own to the server: they go before the server does.
        setBackend(nullptr);
    }
    server.stop();
    return result;
}
