#include "x11session.h"

#include "platform/processend.h"
#include "x11display.h"
#include <QGuiApplication>
#include <QString>
#include <cerrno>
#include <cstdlib>
#include <string>
#include <xcb/xcb.h>

#include <X11/Xlib.h>

namespace {

xcb_connection_t* qtConnection = nullptr;
std::string qtDisplayName;
QtMessageHandler previousMessageHandler = nullptr;
// The connection that found the display, held until Qt has its own: a server whose only client leaves
// resets, and a client connecting during the reset is refused.
DisplayPtr probe;

[[noreturn]] void endForLostDisplay(const char* displayName) {
    endProcessAtOnce(std::string(program_invocation_short_name) + ": lost the connection to the X display " +
                         (displayName && *displayName ? displayName : "(unnamed)"),
                     1);
}

// Every Xlib connection of the process, the keyboard hook library's included, meets a broken one here.
int onBrokenXlibConnection(Display* display) {
    endForLostDisplay(DisplayString(display));
}

// Qt's xcb platform says that its connection broke, then calls exit() on the GUI thread.
void onQtMessage(QtMsgType type, const QMessageLogContext& context, const QString& text) {
    if (qtConnection && xcb_connection_has_error(qtConnection))
        endForLostDisplay(qtDisplayName.c_str());
    if (previousMessageHandler)
        previousMessageHandler(type, context, text);
}

} // namespace

std::string x11DisplayUnreachable() {
    const char* name = std::getenv("DISPLAY");
    if (!name || !*name)
        return "no X display to run on: DISPLAY is not set";
    probe = openDisplay(nullptr);
    if (!probe)
        return std::string("cannot open the X display ") + name;
    return {};
}

void x11EndProcessWhenDisplayLost() {
    probe.reset();
    const auto* x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    if (!x11 || !x11->connection())
        return;
    qtConnection = x11->connection();
    qtDisplayName = x11->display() ? DisplayString(x11->display()) : "";
    // Replaces the handler that Qt set when it connected.
    XSetIOErrorHandler(onBrokenXlibConnection);
    previousMessageHandler = qInstallMessageHandler(onQtMessage);
}
