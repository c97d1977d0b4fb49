#include "applicationsetup.h"
#include <QApplication>
#include <unistd.h>

void prepareApplication() {
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    if (geteuid() == 0)
        qputenv("QTWEBENGINE_DISABLE_SANDBOX", "1");
}

void nameApplication(QApplication& application) {
    const QString title = QStringLiteral("Vantrel助手");
    // Only the name: a display name set here would be appended to every window's title bar.
    application.setApplicationName(title);
    // Closing the about or help window never ends the program; closing the main window does.
    application.setQuitOnLastWindowClosed(false);
}
