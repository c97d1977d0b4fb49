#pragma once
// An X client of the tests' own that sees what the server processes, independently of the program: every
// device event (keys, buttons, motion) and every ClientMessage that some client sends with SendEvent, in
// the server's order.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <vector>

typedef struct _XDisplay Display;

struct SeenEvent {
    int type;        // KeyPress .. MotionNotify, or ClientMessage for a message sent with SendEvent
    unsigned detail; // keycode or button; for a ClientMessage its first data word
    int x;           // root position of a device event
    int y;
    uint32_t data1;       // a ClientMessage's second data word
    uint32_t messageType; // a ClientMessage's type atom
};

class InputMonitor {
public:
    // Returns once the server records; throws when it cannot.
    InputMonitor();
    ~InputMonitor();
    InputMonitor(const InputMonitor&) = delete;
    InputMonitor& operator=(const InputMonitor&) = delete;

    // Takes what the server has recorded so far.
    void pump();
    // Pumps until an event from index `from` on satisfies match; false after a few seconds.
    bool waitFor(size_t from, const std::function<bool(const SeenEvent&)>& match);

    std::vector<SeenEvent> events;

private:
    void take(int category, const unsigned char* data, size_t length);

    Display* m_control;
    Display* m_data;
    unsigned long m_context = 0;
    bool m_started = false;
};
