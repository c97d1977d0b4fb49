// The program's entry: the application object, its title, the three windows, the message loop until the
// main window closes, then the windows again, the last created first.
#include "applicationsetup.h"
#include "startupwindows.h"
#include "terminationsignals.h"
#include <QApplication>

int main(int argc, char** argv) {
    prepareApplication();
    QApplication application(argc, argv);
    nameApplication(application);
    createStartupWindows();
    closeMainWindowOnTerminationSignals();
    showMainWindow();
    application.exec();
    destroyStartupWindows();
    return 0;
}
