#pragma once
// A user at the desktop, by xdotool. Each action returns once the server has processed it, the keyboard
// hook library has reported its key press (while a recording runs), and the program has taken it all: the
// program sees the actions in the order they were made, whichever of its connections each one comes by.
#include "e2e_inputmonitor.h"
#include "programrun.h"
#include "testdesktop.h"
#include <cstdint>
#include <string>
#include <vector>

// One thing a user does: a move to a point of the main window, a click, or a letter typed.
struct UserStep {
    enum Kind { Move, Click, Letter } kind;
    POINT point;     // Move, in client coordinates
    unsigned button; // Click
    char letter;     // Letter, a to z

    static UserStep move(int x, int y) { return {Move, {x, y}, 0, 0}; }
    static UserStep click(unsigned button) { return {Click, {0, 0}, button, 0}; }
    static UserStep type(char letter) { return {Letter, {0, 0}, 0, letter}; }
};

class DesktopUser {
public:
    DesktopUser(ProgramRun& program, InputMonitor& monitor);

    // One motion event: the pointer must not be there already.
    bool moveTo(POINT root);
    // Press and release where the pointer is.
    bool click(unsigned button);
    // Moves to a point of the main window and clicks the left button there.
    bool clickOnWindow(POINT client);
    // Presses and releases the key of a lower-case letter while a recording runs.
    bool typeLetter(char letter);
    // Presses and releases the key whose first symbol is named (as xdotool names it) while a recording
    // runs; the library is to report it as virtualKey.
    bool typeKey(const std::string& keysymName, uint8_t virtualKey);
    bool perform(const UserStep& step);
    // Ctrl+Shift+Q while a recording runs; Q goes down once the library has reported Ctrl and Shift.
    bool pressStopHotKey();

    const TestClient& client() const { return m_client; }

private:
    bool xdotool(const std::vector<std::string>& arguments);
    bool seenKey(size_t from, int type, unsigned long keysym);
    bool seenHookKey(size_t from, uint8_t virtualKey);

    ProgramRun& m_program;
    InputMonitor& m_monitor;
    TestClient m_client;
    uint32_t m_hookKeyAtom;
};
