#include "e2e_desktopuser.h"

#include "platform/x11/x11hookkeyatom.h"

#include <X11/Xlib.h>
#include <X11/keysym.h>

namespace {

constexpr uint32_t WM_HOOKKEY = 2702;
constexpr uint8_t VK_SHIFT = 16;
constexpr uint8_t VK_CONTROL = 17;

} // namespace

DesktopUser::DesktopUser(ProgramRun& program, InputMonitor& monitor)
    : m_program(program), m_monitor(monitor),
      m_hookKeyAtom(uint32_t(XInternAtom(m_client.display(), hookKeyAtomName, False))) {}

bool DesktopUser::xdotool(const std::vector<std::string>& arguments) {
    return runProgram("xdotool", arguments);
}

bool DesktopUser::seenKey(size_t from, int type, unsigned long keysym) {
    const unsigned keycode = m_client.keycode(keysym);
    return m_monitor.waitFor(from, [&](const SeenEvent& e) { return e.type == type && e.detail == keycode; });
}

bool DesktopUser::seenHookKey(size_t from, uint8_t virtualKey) {
    return m_monitor.waitFor(from, [&](const SeenEvent& e) {
        return e.type == ClientMessage && e.messageType == m_hookKeyAtom && e.detail == WM_HOOKKEY &&
               e.data1 == virtualKey;
    });
}

bool DesktopUser::moveTo(POINT root) {
    const size_t from = m_monitor.events.size();
    return xdotool({"mousemove", std::to_string(root.x), std::to_string(root.y)}) &&
           m_monitor.waitFor(from,
                             [&](const SeenEvent& e) {
                                 return e.type == MotionNotify && e.x == root.x && e.y == root.y;
                             }) &&
           m_program.settle();
}

bool DesktopUser::click(unsigned button) {
    const size_t from = m_monitor.events.size();
    return xdotool({"click", std::to_string(button)}) && m_monitor.waitFor(from, [&](const SeenEvent& e) {
        return e.type == ButtonRelease && e.detail == button;
    }) && m_program.settle();
}

bool DesktopUser::clickOnWindow(POINT client) {
    return moveTo(m_program.toRoot(client)) && click(1);
}

bool DesktopUser::typeLetter(char letter) {
    const size_t from = m_monitor.events.size();
    const unsigned long keysym = static_cast<unsigned char>(letter);
    return xdotool({"key", std::string(1, letter)}) && seenKey(from, KeyRelease, keysym) &&
           seenHookKey(from, uint8_t(letter - 'a' + 'A')) && m_program.settle();
}

bool DesktopUser::typeKey(const std::string& keysymName, uint8_t virtualKey) {
    const size_t from = m_monitor.events.size();
    const unsigned long keysym = XStringToKeysym(keysymName.c_str());
    return keysym != NoSymbol && xdotool({"key", keysymName}) && seenKey(from, KeyRelease, keysym) &&
           seenHookKey(from, virtualKey) && m_program.settle();
}

bool DesktopUser::perform(const UserStep& step) {
    switch (step.kind) {
    case UserStep::Move:
        return moveTo(m_program.toRoot(step.point));
    case UserStep::Click:
        return click(step.button);
    case UserStep::Letter:
        return typeLetter(step.letter);
    }
    return false;
}

bool DesktopUser::pressStopHotKey() {
    size_t from = m_monitor.events.size();
    if (!xdotool({"keydown", "ctrl"}) || !seenHookKey(from, VK_CONTROL) || !m_program.settle())
        return false;
    from = m_monitor.events.size();
    if (!xdotool({"keydown", "shift"}) || !seenHookKey(from, VK_SHIFT) || !m_program.settle())
        return false;
    from = m_monitor.events.size();
    if (!xdotool({"key", "q"}) || !seenKey(from, KeyRelease, XK_q) || !m_program.settle())
        return false;
    from = m_monitor.events.size();
    return xdotool({"keyup", "shift", "ctrl"}) && seenKey(from, KeyRelease, XK_Control_L);
}
