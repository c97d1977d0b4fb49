#pragma once
// What the platform services need of the desktop. One implementation talks to the X server, the other
// (fake/) keeps everything in memory for tests.
#include "wintypes.h"
#include <chrono>
#include <functional>
#include <memory>
#include <string>

struct ShellCall {
    HWND owner;
    std::string operation;
    std::string file;
    std::string parameters;
    std::string directory;
    int showCommand;
    // What the desktop's opener is given: a web address or a folder's host path (UTF-8).
    std::string target;
};

// A single-shot timer on the backend's clock; it rings on the GUI thread.
class Alarm {
public:
    virtual ~Alarm() = default;
    // Rings once when delay has passed; a start while a ring is pending replaces it. A precise alarm
    // keeps to the millisecond, another may ring a few milliseconds late.
    virtual void start(std::chrono::milliseconds delay, bool precise) = 0;
    virtual void stop() = 0;
};

class Backend {
public:
    virtual ~Backend() = default;

    // Pointer events of the whole desktop go to sink until stopJournal; false when capture is refused.
    virtual bool startJournal(std::function<void(const EVENTMSG&)> sink) = 0;
    virtual void stopJournal() = 0;

    virtual bool registerHotKey(HWND window, int id, UINT modifiers, UINT vk) = 0;
    virtual bool unregisterHotKey(HWND window, int id) = 0;

    virtual bool setCursorPos(int x, int y) = 0;
    virtual bool getCursorPos(POINT& point) = 0;
    // One of the MOUSEEVENTF_ button flags.
    virtual void mouseButton(DWORD flag) = 0;
    virtual void key(uint8_t vk, bool up) = 0;

    virtual HMODULE loadLibrary(const std::string& fileName) = 0;
    virtual FARPROC procAddress(HMODULE module, const std::string& procName) = 0;
    virtual bool freeLibrary(HMODULE module) = 0;

    // Starts the desktop's opener on call.target, not waiting for it; false when it cannot be started.
    virtual bool shellOpen(const ShellCall& call) = 0;

    // Window messages that other clients of the desktop sent before the call are posted by its return.
    virtual void receiveMessages() {}

    // GBK text; returns when the user has closed the box.
    virtual void showMessage(const std::string& text) = 0;

    // The clock of the timers and of Sleep: time since a fixed point, never going back.
    virtual std::chrono::nanoseconds now() = 0;
    // Returns once milliseconds have passed on that clock; the GUI thread does nothing meanwhile.
    virtual void sleep(DWORD milliseconds) = 0;
    virtual std::unique_ptr<Alarm> makeAlarm(std::function<void()> ring) = 0;
};

// The backend in use. The first call picks one (backendselect.cpp) unless a test has set its own.
Backend& backend();
void setBackend(std::unique_ptr<Backend> replacement);
