#include "applicationsetup.h"
#include <QApplication>
#include <QLoggingCategory>
#include <unistd.h>

namespace {

QtMessageHandler previousHandler = nullptr;

// Without a GL driver the platform and Qt Quick each say so once, and then draw in software as the
// browsers ask anyway: those two notices are dropped, every other message goes on as before.
void dropNoGlNotices(QtMsgType type, const QMessageLogContext& context, const QString& message) {
    if (type == QtWarningMsg &&
        (message.startsWith(QLatin1String("QXcbIntegration: Cannot create platform OpenGL context")) ||
         message.startsWith(QLatin1String("No suitable graphics backend found"))))
        return;
    previousHandler(type, context, message);
}

} // namespace

void prepareApplication() {
    // Nothing of ours draws with GL (the browsers use Qt Quick's software renderer), so the X11 platform
    // need not load a GL driver and make the browser engine's shared context before the first paint; a
    // value the user set is kept.
    if (!qEnvironmentVariableIsSet("QT_XCB_GL_INTEGRATION")) {
        qputenv("QT_XCB_GL_INTEGRATION", "none");
        previousHandler = qInstallMessageHandler(dropNoGlNotices);
    }
    // The browser engine reports its whole set-up at every start; a desktop program's normal start prints
    // nothing. Rules from QT_LOGGING_CONF and QT_LOGGING_RULES are applied after these, so a user can
    // still turn the report on; its warnings stay on.
    QLoggingCategory::setFilterRules(QStringLiteral("qt.webenginecontext.info=false"));
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    // A widget given a native window (the memo the key library is told of) makes its ancestors native;
    // its siblings, each an X window of its own otherwise, need not be.
    QCoreApplication::setAttribute(Qt::AA_DontCreateNativeWidgetSiblings);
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
