// The program's entry: the application object, its title, the three windows, the message loop until the
// main window closes, then the windows again, the last created first.
#include "applicationsetup.h"
#include "desktopplatform.h"
#include "platform/desktop.h"
#include "startupwindows.h"
#include "terminationsignals.h"
#include <QApplication>

int main(int, char** argv) {
    if (!desktopReachable())
        return 1;
    prepareApplication();
    DesktopArguments arguments(argv[0]);
    QApplication application(arguments.count(), arguments.values());
    endProcessWhenDesktopLost();
    nameApplication(application);
    createStartupWindows();
    closeMainWindowOnTerminationSignals();
    showMainWindow();
    application.exec();
    destroyStartupWindows();
    return 0;
}
