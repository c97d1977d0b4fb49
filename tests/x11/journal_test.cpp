#include "platform/x11/x11backend.h"
#include "testdesktop.h"
#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <gtest/gtest.h>
#include <thread>
#include <vector>

#include <sys/uio.h>
#include <xcb/xcb.h>
#include <xcb/xcbext.h>

namespace {

// Moves the pointer through XTEST on a connection of its own, each move ended by a round trip. XCB alone:
// nothing in it waits for a lock of Xlib's that the side reading the capture may hold.
class XcbMover {
public:
    XcbMover() : m_connection(xcb_connect(nullptr, nullptr)) {}
    ~XcbMover() { xcb_disconnect(m_connection); }
    bool move(int x, int y) {
        static xcb_extension_t xtest{"XTEST", 0};
        static const xcb_protocol_request_t request{1, &xtest, 2 /* FakeInput */, 1};
        uint8_t fakeInput[36] = {};
        fakeInput[4] = 6; // MotionNotify
        const int16_t at[2] = {int16_t(x), int16_t(y)};
        std::memcpy(fakeInput + 24, at, sizeof at);
        iovec parts[4] = {{}, {}, {fakeInput, sizeof fakeInput}, {nullptr, 0}};
        xcb_send_request(m_connection, 0, parts + 2, &request);
        std::free(xcb_get_input_focus_reply(m_connection, xcb_get_input_focus(m_connection), nullptr));
        return !xcb_connection_has_error(m_connection);
    }

private:
    xcb_connection_t* m_connection;
};

class Journal : public ::testing::Test {
protected:
    std::unique_ptr<Backend> backend = makeX11Backend();
    TestClient input;
    std::vector<EVENTMSG> seen;

    void SetUp() override {
        input.motion(10, 10);
        ASSERT_TRUE(backend->startJournal([this](const EVENTMSG& m) { seen.push_back(m); }));
    }
    void TearDown() override { backend->stopJournal(); }

    // A move to a point no test uses otherwise; everything injected before it has arrived once it has.
    bool waitForMarker() {
        input.motion(777, 555);
        return waitUntil([this] { return !seen.empty() && isMarker(seen.back()); }, 30000);
    }
    static bool isMarker(const EVENTMSG& m) {
        return m.message == WM_MOUSEMOVE && m.paramL == 777 && m.paramH == 555;
    }
    std::vector<UINT> messagesBeforeMarker() const {
        std::vector<UINT> messages;
        for (const EVENTMSG& m : seen)
            if (!isMarker(m))
                messages.push_back(m.message);
        return messages;
    }
};

TEST_F(Journal, startJournal_pointerMoves_givesMouseMoveAtRootPosition) {
    input.motion(321, 123);
    input.motion(0, 1023);
    ASSERT_TRUE(waitForMarker());
    ASSERT_EQ(seen.size(), 3u);
    EXPECT_EQ(seen[0].message, WM_MOUSEMOVE);
    EXPECT_EQ(seen[0].paramL, 321u);
    EXPECT_EQ(seen[0].paramH, 123u);
    EXPECT_EQ(seen[1].paramL, 0u);
    EXPECT_EQ(seen[1].paramH, 1023u);
    // Server time in milliseconds, in order.
    EXPECT_NE(seen[0].time, 0u);
    EXPECT_LE(seen[0].time, seen[2].time);
}

struct ButtonCase {
    unsigned button;
    std::vector<UINT> messages; // for a press and a release
};

void PrintTo(const ButtonCase& c, std::ostream* os) {
    *os << "button " << c.button;
}

class JournalButtons : public Journal, public ::testing::WithParamInterface<ButtonCase> {};

TEST_P(JournalButtons, startJournal_buttonPressedAndReleased_givesItsMessages) {
    input.button(GetParam().button, true);
    input.button(GetParam().button, false);
    ASSERT_TRUE(waitForMarker());
    EXPECT_EQ(messagesBeforeMarker(), GetParam().messages) << "button " << GetParam().button;
}

// The wheel's buttons give one message for a press and none for the release; buttons past 7 give none.
INSTANTIATE_TEST_SUITE_P(Buttons, JournalButtons,
                         ::testing::Values(ButtonCase{1, {WM_LBUTTONDOWN, WM_LBUTTONUP}},
                                           ButtonCase{3, {WM_RBUTTONDOWN, WM_RBUTTONUP}},
                                           ButtonCase{2, {WM_MBUTTONDOWN, WM_MBUTTONUP}},
                                           ButtonCase{4, {WM_MOUSEWHEEL}}, ButtonCase{5, {WM_MOUSEWHEEL}},
                                           ButtonCase{6, {WM_MOUSEHWHEEL}}, ButtonCase{7, {WM_MOUSEHWHEEL}},
                                           ButtonCase{8, {}}),
                         [](const auto& test) { return "button" + std::to_string(test.param.button); });

TEST_F(Journal, startJournal_keysPressed_givesNothing) {
    input.tap(0x61); // a
    ASSERT_TRUE(waitForMarker());
    EXPECT_TRUE(messagesBeforeMarker().empty());
}

// The recorder stops at a full table from inside its hook procedure.
TEST_F(Journal, stopJournal_fromInsideTheSink_deliversNothingMoreAndCanStartAgain) {
    backend->stopJournal();
    int calls = 0;
    ASSERT_TRUE(backend->startJournal([&](const EVENTMSG&) {
        ++calls;
        backend->stopJournal();
    }));
    input.motion(100, 100);
    input.motion(101, 101);
    input.motion(102, 102);
    ASSERT_TRUE(waitUntil([&] { return calls > 0; }));

    seen.clear();
    ASSERT_TRUE(backend->startJournal([this](const EVENTMSG& m) { seen.push_back(m); }));
    ASSERT_TRUE(waitForMarker());
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(seen.size(), 1u);
}

TEST_F(Journal, startJournal_whileRunning_sendsToTheNewSinkOnly) {
    std::vector<EVENTMSG> second;
    ASSERT_TRUE(backend->startJournal([&](const EVENTMSG& m) { second.push_back(m); }));
    input.motion(200, 300);
    ASSERT_TRUE(waitUntil([&] { return !second.empty(); }));
    EXPECT_TRUE(seen.empty());
    EXPECT_EQ(second.size(), 1u);
}

// A capture that falls behind makes the server buffer what it records for it; moves that come in while
// the capture's owner is busy still all arrive, in order.
TEST_F(Journal, startJournal_burstWhileTheSinkIsBusy_givesEveryMoveInOrder) {
    constexpr int count = 5000;
    constexpr int width = 1000;
    std::atomic<int> sent{0};
    // Every thousandth move keeps the owner busy until 500 more have been sent: the server then has a
    // backlog for the capture while it records more.
    backend->stopJournal();
    ASSERT_TRUE(backend->startJournal([&](const EVENTMSG& m) {
        if (seen.size() % 1000 == 0) {
            const int until = std::min(count, int(seen.size()) + 500);
            const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
            while (sent < until && std::chrono::steady_clock::now() < deadline)
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        seen.push_back(m);
    }));
    std::thread injector([&] {
        XcbMover mover;
        for (int i = 0; i < count && mover.move(100 + i % width, 100 + i / width); ++i)
            ++sent;
    });
    waitUntil([&] { return sent == count; }, 30000);
    injector.join();
    ASSERT_EQ(sent, count);
    ASSERT_TRUE(waitForMarker());
    std::vector<EVENTMSG> moves(seen.begin(), seen.end() - 1);
    ASSERT_EQ(moves.size(), size_t(count));
    for (int i = 0; i < count; ++i) {
        ASSERT_EQ(moves[size_t(i)].paramL, UINT(100 + i % width)) << "move " << i;
        ASSERT_EQ(moves[size_t(i)].paramH, UINT(100 + i / width)) << "move " << i;
    }
}

} // namespace
