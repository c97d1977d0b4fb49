#pragma once
// The in-memory desktop for tests: it records what the program synthesises, registers and shows, and lets
// a test inject pointer events, hot-key presses and modules.
#include "../backend.h"
#include "fakeclock.h"
#include <map>
#include <vector>

class FakeBackend : public Backend {
public:
    struct Synthesised {
        enum Kind { CursorPos, MouseButton, KeyDown, KeyUp } kind;
        int x = 0, y = 0; // CursorPos
        DWORD flag = 0;   // MouseButton
        uint8_t vk = 0;   // KeyDown / KeyUp
    };
    struct HotKey {
        HWND window;
        int id;
        UINT modifiers;
        UINT vk;
    };
    // A module a test offers to LoadLibraryA under its file name.
    struct Module {
        std::map<std::string, FARPROC> procs;
    };

    // Steering
    bool refuseJournal = false;
    bool refuseHotKeys = false;
    void addModule(const std::string& fileName, Module module);
    // Calls the journal sink as the desktop would; nothing happens while no journal runs.
    void injectPointer(UINT message, int x = 0, int y = 0);
    // Posts WM_HOTKEY for a registered hot key to its window.
    void pressHotKey(int id);
    // The timers' clock (fakeclock.h): timers ring only as a test advances it.
    FakeClock& clock() { return *m_clock; }

    // Inspection
    bool journalRunning() const { return bool(m_sink); }
    std::vector<HotKey> hotKeys; // currently registered
    std::vector<Synthesised> synthesised;
    std::vector<ShellCall> shellCalls;
    std::vector<std::string> messageBoxes; // GBK texts, in order
    POINT cursor{0, 0};
    int loadCount(const std::string& fileName) const;
    // Forgets what was recorded (synthesised input, shell calls, message boxes); hot keys, modules and
    // the journal stay as they are.
    void clear();

    // Backend
    bool startJournal(std::function<void(const EVENTMSG&)> sink) override;
    void stopJournal() override;
    bool registerHotKey(HWND window, int id, UINT modifiers, UINT vk) override;
    bool unregisterHotKey(HWND window, int id) override;
    bool setCursorPos(int x, int y) override;
    bool getCursorPos(POINT& point) override;
    void mouseButton(DWORD flag) override;
    void key(uint8_t vk, bool up) override;
    HMODULE loadLibrary(const std::string& fileName) override;
    FARPROC procAddress(HMODULE module, const std::string& procName) override;
    bool freeLibrary(HMODULE module) override;
    bool shellOpen(const ShellCall& call) override;
    void showMessage(const std::string& text) override;
    std::chrono::nanoseconds now() override { return m_clock->now(); }
    void sleep(DWORD milliseconds) override { m_clock->sleep(std::chrono::milliseconds(milliseconds)); }
    std::unique_ptr<Alarm> makeAlarm(std::function<void()> ring) override {
        return m_clock->makeAlarm(std::move(ring));
    }

private:
    std::function<void(const EVENTMSG&)> m_sink;
    std::shared_ptr<FakeClock> m_clock = std::make_shared<FakeClock>();
    std::map<std::string, Module> m_modules;
    std::map<std::string, int> m_loads;       // file name -> loads not yet undone
    std::map<HMODULE, std::string> m_handles; // handle -> file name, while loaded
    HMODULE m_lastHandle = 0;
    DWORD m_time = 0;
};
