// The program tests run in one application object, set up as the program's entry sets up its own.
#include "app/applicationsetup.h"
#include <QApplication>
#include <gtest/gtest.h>

int main(int argc, char** argv) {
    // The test list is also read at build time, where no display may exist.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    ::testing::InitGoogleTest(&argc, argv);
    prepareApplication();
    QApplication application(argc, argv);
    nameApplication(application);
    return RUN_ALL_TESTS();
}
