#include "applicationsetup.h"
#include <QApplication>
#include <QLoggingCategory>
#include <unistd.h>

void prepareApplication() {
    // The browser engine reports its whole set-up at every start; a desktop program's normal start prints
    // nothing. Rules from QT_LOGGING_CONF and QT_LOGGING_RULES are applied after these, so a user can
    // still turn the report on; its warnings stay on.
    QLoggingCategory::setFilterRules(QStringLiteral("qt.webenginecontext.info=false"));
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
