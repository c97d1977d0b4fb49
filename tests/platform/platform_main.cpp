#include <QApplication>
#include <cstdlib>
#include <gtest/gtest.h>

int main(int argc, char** argv) {
    // gtest_discover_tests runs this binary at build time, where there may be no display.
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    QApplication app(argc, argv); // widgets: the message box
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
