#include "applicationsetup.h"
#include <QApplication>
#include <unistd.h>

void prepareApplication() {
    // Nothing of ours draws with GL (the browsers use Qt Quick's software renderer), so the X11 platform
    // need not load a GL driver and make the browser engine's shared context before the first paint; a
    // value the user set is kept.
    if (!qEnvironmentVariableIsSet("QT_XCB_GL_INTEGRATION"))
        qputenv("QT_XCB_GL_INTEGRATION", "none");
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
