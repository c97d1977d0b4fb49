#include "platform/messages.h"
#include "platform/winapi.h"
#include "platformtest.h"
#include <QCoreApplication>
#include <thread>

namespace {

class MessagesTest : public PlatformTest {
protected:
    void SetUp() override {
        PlatformTest::SetUp();
        messages::setFilter(nullptr);
        messages::dispatchPending(); // nothing of an earlier test is left
    }
    void TearDown() override {
        messages::setFilter(nullptr);
        messages::unregisterWindow(1);
        messages::unregisterWindow(2);
        PlatformTest::TearDown();
    }
    void recordWindow(HWND window) {
        messages::registerWindow(window, [this, window](MSG& message) {
            log.push_back("w" + std::to_string(window) + ":" + std::to_string(message.message));
        });
    }
    std::vector<std::string> log;
};

} // namespace

TEST_F(MessagesTest, dispatchPending_postedMessages_reachTheirWindowsInOrder) {
    recordWindow(1);
    recordWindow(2);
    MSG seen{};
    messages::registerWindow(1, [&](MSG& message) {
        seen = message;
        log.push_back("w1:" + std::to_string(message.message));
    });
    PostMessageA(2, 10, 0, 0);
    PostMessageA(1, 11, 0x141, -5);
    PostMessageA(3, 12, 0, 0); // no such window
    messages::dispatchPending();
    EXPECT_EQ(log, (std::vector<std::string>{"w2:10", "w1:11"}));
    EXPECT_EQ(seen.hwnd, 1u);
    EXPECT_EQ(seen.wParam, 0x141u);
    EXPECT_EQ(seen.lParam, -5);
}

TEST_F(MessagesTest, filter_seesEveryMessageFirst_handledOnesGoNoFurther) {
    recordWindow(1);
    messages::setFilter([&](MSG& message, bool& handled) {
        EXPECT_FALSE(handled);
        log.push_back("f:" + std::to_string(message.message));
        handled = message.message == 21;
    });
    PostMessageA(1, 20, 0, 0);
    PostMessageA(1, 21, 0, 0);
    PostMessageA(0, WM_CANCELJOURNAL, 0, 0);
    messages::dispatchPending();
    EXPECT_EQ(log, (std::vector<std::string>{"f:20", "w1:20", "f:21", "f:75"}));
}

TEST_F(MessagesTest, windowProc_postsAndPumpsOrUnregisters_deliversEachMessageOnceInOrder) {
    // Window 1 posts a follow-up to its first message and pumps the queue; window 2 removes itself.
    messages::registerWindow(1, [&](MSG& message) {
        log.push_back("w1:" + std::to_string(message.message));
        if (message.message == 1) {
            PostMessageA(1, 101, 0, 0);
            messages::dispatchPending();
        }
    });
    messages::registerWindow(2, [&](MSG& message) {
        log.push_back("w2:" + std::to_string(message.message));
        messages::unregisterWindow(2);
    });
    PostMessageA(1, 1, 0, 0);
    PostMessageA(2, 2, 0, 0);
    PostMessageA(2, 3, 0, 0);
    messages::dispatchPending();
    messages::dispatchPending();
    EXPECT_EQ(log, (std::vector<std::string>{"w1:1", "w2:2", "w1:101"}));
}

TEST_F(MessagesTest, dispatchPending_procPostsAgain_deliversOnlyWhatWasQueued) {
    int delivered = 0;
    messages::registerWindow(1, [&](MSG&) {
        ++delivered;
        PostMessageA(1, 5, 0, 0);
    });
    PostMessageA(1, 5, 0, 0);
    messages::dispatchPending();
    EXPECT_EQ(delivered, 1);
    messages::dispatchPending();
    EXPECT_EQ(delivered, 2);
    messages::unregisterWindow(1);
    messages::dispatchPending();
}

TEST_F(MessagesTest, post_fromAnotherThread_isDeliveredByTheEventLoop) {
    std::thread::id deliveredOn;
    messages::registerWindow(1, [&](MSG&) { deliveredOn = std::this_thread::get_id(); });
    std::thread poster([] { PostMessageA(1, 2702, 65, 0); });
    poster.join();
    QCoreApplication::processEvents();
    EXPECT_EQ(deliveredOn, std::this_thread::get_id());
}
