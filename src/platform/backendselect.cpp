// The one place that knows which desktop the program runs on. Tests set their own backend.
#include "backend.h"
#include "desktop.h"
#include <QtGlobal>

#ifdef JAQ_X11
#include "platform/x11/x11backend.h"
#include "platform/x11/x11session.h"
#endif

namespace {

std::unique_ptr<Backend>& current() {
    // Built on the first call, so a setBackend made during static initialisation finds it ready.
    static std::unique_ptr<Backend> instance;
    return instance;
}

std::unique_ptr<Backend> pickBackend() {
#ifdef JAQ_X11
    return makeX11Backend();
#else
    qFatal("This build has no desktop to run on.");
#endif
}

} // namespace

Backend& backend() {
    // Also true after setBackend was given null: the next call then picks a backend afresh.
    if (!current())
        current() = pickBackend();
    return *current();
}

void setBackend(std::unique_ptr<Backend> replacement) {
    // Destroys the backend held before, so references that backend() returned earlier must not be
    // used any more.
    current() = std::move(replacement);
}

std::string desktopUnreachable() {
#ifdef JAQ_X11
    return x11DisplayUnreachable();
#else
    return "this build has no desktop to run on";
#endif
}

const char* desktopPlatformName() {
    return "xcb";
}

void endProcessWhenDesktopLost() {
#ifdef JAQ_X11
    x11EndProcessWhenDisplayLost();
#endif
}
