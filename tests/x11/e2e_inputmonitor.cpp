#include "e2e_inputmonitor.h"

#include <chrono>
#include <cstring>
#include <poll.h>
#include <stdexcept>

#include <X11/Xlib.h>
#include <X11/Xproto.h>
#include <X11/extensions/record.h>

namespace {

constexpr auto startTimeout = std::chrono::seconds(5);
constexpr auto waitTimeout = std::chrono::seconds(5);

// A SendEvent request: its event follows the request's header, destination and event mask.
constexpr size_t sentEventOffset = 12;
constexpr size_t sendEventLength = sentEventOffset + sizeof(xEvent);

uint32_t word(const unsigned char* bytes) {
    uint32_t value = 0;
    std::memcpy(&value, bytes, sizeof value); // the sender is on this machine: its byte order is ours
    return value;
}

} // namespace

InputMonitor::InputMonitor() : m_control(XOpenDisplay(nullptr)), m_data(XOpenDisplay(nullptr)) {
    int major = 0, minor = 0;
    if (!m_control || !m_data || !XRecordQueryVersion(m_control, &major, &minor))
        throw std::runtime_error("the test display cannot be recorded");
    XRecordRange* range = XRecordAllocRange();
    range->device_events.first = KeyPress;
    range->device_events.last = MotionNotify;
    range->core_requests.first = X_SendEvent;
    range->core_requests.last = X_SendEvent;
    XRecordClientSpec clients = XRecordAllClients;
    m_context = XRecordCreateContext(m_control, 0, &clients, 1, &range, 1);
    XFree(range);
    XSync(m_control, False);
    auto intercept = [](XPointer closure, XRecordInterceptData* data) {
        reinterpret_cast<InputMonitor*>(closure)->take(data->category, data->data, data->data_len * 4u);
        XRecordFreeData(data);
    };
    if (!m_context ||
        !XRecordEnableContextAsync(m_data, m_context, intercept, reinterpret_cast<XPointer>(this)))
        throw std::runtime_error("the test display refused a RECORD context");
    // Input from before the server enabled the context would go unseen.
    const auto deadline = std::chrono::steady_clock::now() + startTimeout;
    while (!m_started && std::chrono::steady_clock::now() < deadline) {
        pollfd fd{ConnectionNumber(m_data), POLLIN, 0};
        poll(&fd, 1, 20);
        XRecordProcessReplies(m_data);
    }
    if (!m_started)
        throw std::runtime_error("the RECORD context did not start");
}

InputMonitor::~InputMonitor() {
    XRecordDisableContext(m_control, m_context);
    XRecordFreeContext(m_control, m_context);
    XSync(m_control, False);
    XCloseDisplay(m_data);
    XCloseDisplay(m_control);
}

void InputMonitor::take(int category, const unsigned char* data, size_t length) {
    if (category == XRecordStartOfData)
        m_started = true;
    if (category == XRecordFromServer && length >= sizeof(xEvent)) {
        const auto* event = reinterpret_cast<const xEvent*>(data);
        events.push_back({event->u.u.type & 0x7f, event->u.u.detail, event->u.keyButtonPointer.rootX,
                          event->u.keyButtonPointer.rootY, 0, 0});
    }
    if (category == XRecordFromClient && length >= sendEventLength) {
        const unsigned char* event = data + sentEventOffset;
        if ((event[0] & 0x7f) == ClientMessage && event[1] == 32)
            events.push_back({ClientMessage, word(event + 12), 0, 0, word(event + 16), word(event + 8)});
    }
}

void InputMonitor::pump() {
    // The server hands recorded data on when it flushes output: a round trip makes it flush.
    XSync(m_control, False);
    XRecordProcessReplies(m_data);
}

bool InputMonitor::waitFor(size_t from, const std::function<bool(const SeenEvent&)>& match) {
    const auto deadline = std::chrono::steady_clock::now() + waitTimeout;
    for (size_t next = from;;) {
        pump();
        for (; next < events.size(); ++next)
            if (match(events[next]))
                return true;
        if (std::chrono::steady_clock::now() >= deadline)
            return false;
        pollfd fd{ConnectionNumber(m_data), POLLIN, 0};
        poll(&fd, 1, 5);
    }
}
