#pragma once
// What the desktop tests share: bounded waiting, and clients of the test display that are independent of
// the code under test: one that injects input and looks at the pointer, one that grabs keys, one that
// watches the key events the server processes.
#include "platform/wintypes.h"
#include "platform/x11/x11record.h"
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

typedef struct _XDisplay Display;
struct xcb_connection_t;

// DISPLAY as a test sets it (nullptr: unset), put back afterwards. Clients made meanwhile without a
// display name connect to that one.
class DisplayVariable {
public:
    explicit DisplayVariable(const char* value);
    ~DisplayVariable();
    DisplayVariable(const DisplayVariable&) = delete;
    DisplayVariable& operator=(const DisplayVariable&) = delete;

private:
    std::optional<std::string> m_old;
};

// Pumps Qt's events and the window messages until condition holds; false after timeoutMs.
bool waitUntil(const std::function<bool()>& condition, int timeoutMs = 5000);

// Starts a program with an argument vector and waits (bounded) for it; true when it exited with 0.
bool runProgram(const std::string& program, const std::vector<std::string>& arguments);

class TestClient {
public:
    TestClient();
    ~TestClient();
    Display* display() const { return m_display; }

    unsigned keycode(unsigned long keysym) const;
    // Each followed by a round trip, so the server has processed it on return.
    void motion(int x, int y);
    void button(unsigned button, bool press);
    void key(unsigned keycode, bool press);
    void tap(unsigned long keysym);

    POINT pointer() const;
    unsigned pointerMask() const; // the modifier and button state
    bool keyDown(unsigned keycode) const;
    // Num Lock locked on or off, as its key would leave it.
    void setNumLock(bool on);
    // The first symbol the server's map has for keycode now (not a cached one).
    unsigned long symbolOf(unsigned keycode) const;

private:
    Display* m_display;
};

// A symbol bound to a keycode for the object's life, as on a keyboard that has such a key; the keycode's
// own symbols are put back afterwards.
class KeyBinding {
public:
    KeyBinding(Display* display, unsigned keycode, unsigned long keysym);
    ~KeyBinding();
    KeyBinding(const KeyBinding&) = delete;
    KeyBinding& operator=(const KeyBinding&) = delete;

private:
    Display* m_display;
    unsigned m_keycode;
    std::vector<unsigned long> m_original;
};

class GrabbingClient {
public:
    GrabbingClient();
    ~GrabbingClient();
    // A passive grab on the root window; false when another client holds it.
    bool grab(unsigned keycode, unsigned modifiers);
    void ungrab(unsigned keycode, unsigned modifiers);
    // A ClientMessage of format 32 to window, of the atom named type.
    void sendClientMessage(unsigned long window, const std::string& type, const std::vector<uint32_t>& data);

private:
    xcb_connection_t* m_connection;
    uint32_t m_root;
};

struct KeyEvent {
    int type; // KeyPress or KeyRelease
    unsigned keycode;
    bool operator==(const KeyEvent&) const = default;
};

class KeyMonitor {
public:
    KeyMonitor();
    // Takes what has been recorded so far.
    void pump();
    // Pumps until events holds count entries.
    bool waitForCount(size_t count);
    std::vector<KeyEvent> events;

private:
    std::unique_ptr<X11Record> m_record;
};
