#include "testdesktop.h"

#include "platform/messages.h"
#include <QCoreApplication>
#include <QProcess>
#include <QStringList>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <stdexcept>
#include <thread>

#include <X11/XKBlib.h>
#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>
#include <xcb/xcb.h>

namespace {

constexpr int programTimeoutMs = 5000;

} // namespace

bool waitUntil(const std::function<bool()>& condition, int timeoutMs) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    for (;;) {
        QCoreApplication::processEvents(QEventLoop::AllEvents);
        messages::dispatchPending();
        if (condition())
            return true;
        if (std::chrono::steady_clock::now() >= deadline)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
}

bool runProgram(const std::string& program, const std::vector<std::string>& arguments) {
    QStringList list;
    for (const std::string& argument : arguments)
        list << QString::fromStdString(argument);
    QProcess process;
    process.start(QString::fromStdString(program), list);
    if (!process.waitForFinished(programTimeoutMs)) {
        process.kill();
        process.waitForFinished(programTimeoutMs);
        return false;
    }
    return process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0;
}

TestClient::TestClient() : m_display(XOpenDisplay(nullptr)) {
    if (!m_display)
        throw std::runtime_error("cannot open the test display");
}

TestClient::~TestClient() {
    XCloseDisplay(m_display);
}

unsigned TestClient::keycode(unsigned long keysym) const {
    return XKeysymToKeycode(m_display, keysym);
}

void TestClient::motion(int x, int y) {
    XTestFakeMotionEvent(m_display, DefaultScreen(m_display), x, y, CurrentTime);
    XSync(m_display, False);
}

void TestClient::button(unsigned button, bool press) {
    XTestFakeButtonEvent(m_display, button, press, CurrentTime);
    XSync(m_display, False);
}

void TestClient::key(unsigned keycode, bool press) {
    XTestFakeKeyEvent(m_display, keycode, press, CurrentTime);
    XSync(m_display, False);
}

void TestClient::tap(unsigned long keysym) {
    key(keycode(keysym), true);
    key(keycode(keysym), false);
}

POINT TestClient::pointer() const {
    Window root = 0, child = 0;
    int rootX = 0, rootY = 0, x = 0, y = 0;
    unsigned mask = 0;
    XQueryPointer(m_display, DefaultRootWindow(m_display), &root, &child, &rootX, &rootY, &x, &y, &mask);
    return POINT{rootX, rootY};
}

unsigned TestClient::pointerMask() const {
    Window root = 0, child = 0;
    int rootX = 0, rootY = 0, x = 0, y = 0;
    unsigned mask = 0;
    XQueryPointer(m_display, DefaultRootWindow(m_display), &root, &child, &rootX, &rootY, &x, &y, &mask);
    return mask;
}

bool TestClient::keyDown(unsigned keycode) const {
    char keys[32];
    XQueryKeymap(m_display, keys);
    return (keys[keycode / 8] >> (keycode % 8)) & 1;
}

void TestClient::setNumLock(bool on) {
    const unsigned mask = XkbKeysymToModifiers(m_display, XK_Num_Lock);
    XkbLockModifiers(m_display, XkbUseCoreKbd, mask, on ? mask : 0);
    XSync(m_display, False);
}

unsigned long TestClient::symbolOf(unsigned keycode) const {
    int perKeycode = 0;
    KeySym* symbols = XGetKeyboardMapping(m_display, KeyCode(keycode), 1, &perKeycode);
    const unsigned long first = symbols && perKeycode > 0 ? symbols[0] : NoSymbol;
    XFree(symbols);
    return first;
}

KeyBinding::KeyBinding(Display* display, unsigned keycode, unsigned long keysym)
    : m_display(display), m_keycode(keycode) {
    int perKeycode = 0;
    KeySym* original = XGetKeyboardMapping(display, KeyCode(keycode), 1, &perKeycode);
    m_original.assign(original, original + perKeycode);
    XFree(original);
    KeySym symbols[] = {keysym};
    XChangeKeyboardMapping(display, int(keycode), 1, symbols, 1);
    XSync(display, False);
}

KeyBinding::~KeyBinding() {
    XChangeKeyboardMapping(m_display, int(m_keycode), int(m_original.size()), m_original.data(), 1);
    XSync(m_display, False);
}

GrabbingClient::GrabbingClient() : m_connection(xcb_connect(nullptr, nullptr)) {
    if (xcb_connection_has_error(m_connection))
        throw std::runtime_error("cannot connect to the test display");
    m_root = xcb_setup_roots_iterator(xcb_get_setup(m_connection)).data->root;
}

GrabbingClient::~GrabbingClient() {
    xcb_disconnect(m_connection);
}

bool GrabbingClient::grab(unsigned keycode, unsigned modifiers) {
    xcb_void_cookie_t cookie =
        xcb_grab_key_checked(m_connection, 1, m_root, static_cast<uint16_t>(modifiers),
                             static_cast<xcb_keycode_t>(keycode), XCB_GRAB_MODE_ASYNC, XCB_GRAB_MODE_ASYNC);
    xcb_generic_error_t* error = xcb_request_check(m_connection, cookie);
    const bool granted = error == nullptr;
    std::free(error);
    return granted;
}

void GrabbingClient::ungrab(unsigned keycode, unsigned modifiers) {
    xcb_void_cookie_t cookie = xcb_ungrab_key_checked(m_connection, static_cast<xcb_keycode_t>(keycode),
                                                      m_root, static_cast<uint16_t>(modifiers));
    std::free(xcb_request_check(m_connection, cookie));
}

void GrabbingClient::sendClientMessage(unsigned long window, const std::string& type,
                                       const std::vector<uint32_t>& data) {
    xcb_intern_atom_reply_t* atom = xcb_intern_atom_reply(
        m_connection, xcb_intern_atom(m_connection, 0, static_cast<uint16_t>(type.size()), type.c_str()),
        nullptr);
    xcb_client_message_event_t event{};
    event.response_type = XCB_CLIENT_MESSAGE;
    event.format = 32;
    event.window = static_cast<xcb_window_t>(window);
    event.type = atom ? atom->atom : xcb_atom_t(XCB_ATOM_NONE);
    std::free(atom);
    for (size_t i = 0; i < data.size() && i < 5; ++i)
        event.data.data32[i] = data[i];
    xcb_void_cookie_t cookie = xcb_send_event_checked(m_connection, 0, event.window, XCB_EVENT_MASK_NO_EVENT,
                                                      reinterpret_cast<const char*>(&event));
    std::free(xcb_request_check(m_connection, cookie));
}

KeyMonitor::KeyMonitor() {
    std::string why;
    m_record = X11Record::open(nullptr, KeyPress, KeyRelease, why);
    if (!m_record || !m_record->enable([this](const DeviceEvent& e) {
            events.push_back({e.type, e.detail});
        }))
        throw std::runtime_error("cannot record the test display: " + why);
}

void KeyMonitor::pump() {
    m_record->roundTrip();
    m_record->processReplies();
}

bool KeyMonitor::waitForCount(size_t count) {
    return waitUntil([&] {
        pump();
        return events.size() >= count;
    });
}

DisplayVariable::DisplayVariable(const char* value) {
    if (const char* old = std::getenv("DISPLAY"))
        m_old = old;
    if (value)
        setenv("DISPLAY", value, 1);
    else
        unsetenv("DISPLAY");
}

DisplayVariable::~DisplayVariable() {
    if (m_old)
        setenv("DISPLAY", m_old->c_str(), 1);
}
