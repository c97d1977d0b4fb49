/*
 * Plays the desktop in memory: what the program sends out is appended to lists, and injectPointer
 * and pressHotKey stand in for the user's input. A module has to be added before loadLibrary finds
 * it. A handle leads to the module's lower-cased name, and that name leads to its procedures and
 * its load count.
 */
#include "fakebackend.h"
#include "../winapi.h"
#include "core/ansitext.h"
#include <algorithm>

namespace {
// Module names are found without regard to case, as the platform's loader finds them.
std::string moduleKey(const std::string& fileName) {
    return ansi::lowerAscii(fileName);
}
} // namespace

void FakeBackend::addModule(const std::string& fileName, Module module) {
    // Adding a name again, in whatever case, replaces the module; handles already given out then
    // reach the new procedures, since they are resolved through the name.
    m_modules[moduleKey(fileName)] = std::move(module);
}

void FakeBackend::injectPointer(UINT message, int x, int y) {
    if (!m_sink)
        return;
    // A copy: the sink may stop the journal from inside the call.
    const auto sink = m_sink;
    // The time is a counter that grows by one per event, not a clock, which keeps successive
    // events in order. A negative coordinate wraps around in UINT.
    sink(EVENTMSG{message, UINT(x), UINT(y), ++m_time, 0});
}

void FakeBackend::pressHotKey(int id) {
    // Searches by identifier alone: when two windows use the same one, the hot key registered
    // first is pressed.
    const auto it =
        std::find_if(hotKeys.begin(), hotKeys.end(), [id](const HotKey& k) { return k.id == id; });
    if (it == hotKeys.end())
        return;
    // Packed as WM_HOTKEY carries it, modifiers in the low word and key in the high one: Ctrl (2)
    // with F5 (0x74) gives 0x740002.
    PostMessageA(it->window, WM_HOTKEY, WPARAM(id), LPARAM(it->modifiers | (it->vk << 16)));
}

int FakeBackend::loadCount(const std::string& fileName) const {
    const auto it = m_loads.find(moduleKey(fileName));
    // freeLibrary erases a count that reaches zero, so a missing entry means not loaded.
    return it == m_loads.end() ? 0 : it->second;
}

// Forgets only what was recorded; hot keys, modules, the cursor and the journal's sink stay.
void FakeBackend::clear() {
    synthesised.clear();
    shellCalls.clear();
    messageBoxes.clear();
}

bool FakeBackend::startJournal(std::function<void(const EVENTMSG&)> sink) {
    if (refuseJournal)
        return false;
    m_sink = std::move(sink);
    return true;
}

void FakeBackend::stopJournal() {
    m_sink = nullptr;
}

bool FakeBackend::registerHotKey(HWND window, int id, UINT modifiers, UINT vk) {
    if (refuseHotKeys)
        return false;
    // A different key under a held window and identifier is refused and the old one stays; it
    // takes unregisterHotKey first to change it.
    const auto held = std::find_if(hotKeys.begin(), hotKeys.end(),
                                   [&](const HotKey& k) { return k.window == window && k.id == id; });
    // The same key again under the same identifier is already in place: nothing to refuse.
    if (held != hotKeys.end())
        return held->modifiers == modifiers && held->vk == vk;
    hotKeys.push_back({window, id, modifiers, vk});
    return true;
}

bool FakeBackend::unregisterHotKey(HWND window, int id) {
    const auto it = std::find_if(hotKeys.begin(), hotKeys.end(),
                                 [&](const HotKey& k) { return k.window == window && k.id == id; });
    if (it == hotKeys.end())
        return false;
    hotKeys.erase(it);
    return true;
}

bool FakeBackend::setCursorPos(int x, int y) {
    cursor = {x, y};
    synthesised.push_back({Synthesised::CursorPos, x, y});
    return true;
}

bool FakeBackend::getCursorPos(POINT& point) {
    point = cursor;
    return true;
}

void FakeBackend::mouseButton(DWORD flag) {
    Synthesised event{Synthesised::MouseButton};
    event.flag = flag;
    synthesised.push_back(event);
}

void FakeBackend::key(uint8_t vk, bool up) {
    Synthesised event{up ? Synthesised::KeyUp : Synthesised::KeyDown};
    event.vk = vk;
    synthesised.push_back(event);
}

HMODULE FakeBackend::loadLibrary(const std::string& fileName) {
    const std::string key = moduleKey(fileName);
    if (!m_modules.count(key))
        return 0;
    for (const auto& [handle, name] : m_handles) {
        if (name == key) {
            ++m_loads[key];
            return handle;
        }
    }
    // Numbers are not reused: a module freed completely and loaded again gets a new handle, and
    // the old one stays unknown.
    const HMODULE handle = ++m_lastHandle;
    m_handles[handle] = key;
    m_loads[key] = 1;
    return handle;
}

FARPROC FakeBackend::procAddress(HMODULE module, const std::string& procName) {
    const auto loaded = m_handles.find(module);
    if (loaded == m_handles.end())
        return nullptr;
    // The entry exists for a loaded handle, because loadLibrary gives handles only to added
    // modules.
    const auto& procs = m_modules[loaded->second].procs;
    const auto it = procs.find(procName);
    return it == procs.end() ? nullptr : it->second;
}

bool FakeBackend::freeLibrary(HMODULE module) {
    const auto loaded = m_handles.find(module);
    if (loaded == m_handles.end())
        return false;
    // After two loads the first call leaves the handle valid and the second removes it. The count
    // is erased before the handle, whose entry holds the name used as the key.
    if (--m_loads[loaded->second] == 0) {
        m_loads.erase(loaded->second);
        m_handles.erase(loaded);
    }
    return true;
}

bool FakeBackend::shellOpen(const ShellCall& call) {
    shellCalls.push_back(call);
    return true;
}

void FakeBackend::showMessage(const std::string& text) {
    messageBoxes.push_back(text);
}
