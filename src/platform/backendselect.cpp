#include "backend.h"
#include "fake/fakebackend.h"
#include <QGuiApplication>

#ifdef JAQ_X11
#include "platform/x11/x11backend.h"
#endif

namespace {

std::unique_ptr<Backend>& current() {
    static std::unique_ptr<Backend> instance;
    return instance;
}

std::unique_ptr<Backend> pickBackend() {
#ifdef JAQ_X11
    if (qGuiApp && QGuiApplication::platformName() == QLatin1String("xcb")) {
        const auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
        if (x11 && x11->display())
            return makeX11Backend();
    }
#endif
    // Without a desktop to talk to (the offscreen platform, tests) nothing leaves the program.
    return std::make_unique<FakeBackend>();
}

} // namespace

Backend& backend() {
    if (!current())
        current() = pickBackend();
    return *current();
}

void setBackend(std::unique_ptr<Backend> replacement) {
    current() = std::move(replacement);
}
