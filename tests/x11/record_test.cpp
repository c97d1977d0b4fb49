#include "platform/x11/x11display.h"
#include "platform/x11/x11record.h"
#include <atomic>
#include <chrono>
#include <functional>
#include <gtest/gtest.h>
#include <thread>

#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>
#include <sys/eventfd.h>
#include <unistd.h>

namespace {

// An injector that only flushes: nothing it does makes the server write anyone anything, so the recorded
// data leaves the server only if the capture sees to it.
struct LoneEvent {
    const char* name;
    int type;
    std::function<void(Display*, bool)> inject; // true: the event, false: undoing it
    unsigned detail;                            // 0: any
};

std::string nameOf(const ::testing::TestParamInfo<LoneEvent>& each) {
    return each.param.name;
}

class RecordFlush : public ::testing::TestWithParam<LoneEvent> {};

TEST_P(RecordFlush, readUntilWoken_loneFlushedEvent_reachesTheSinkWithoutPeriodicRoundTrips) {
    const LoneEvent& lone = GetParam();
    DisplayPtr injector = openDisplay(nullptr);
    ASSERT_TRUE(injector);
    std::string why;
    auto record = X11Record::open(nullptr, lone.type, lone.type, why);
    ASSERT_TRUE(record) << why;
    std::atomic<bool> seen{false};
    ASSERT_TRUE(record->enable([&](const DeviceEvent& e) {
        if (e.type == lone.type && (lone.detail == 0 || e.detail == lone.detail))
            seen = true;
    }));
    const int wake = eventfd(0, EFD_CLOEXEC);
    ASSERT_GE(wake, 0);
    // An interval no test lasts: only what the capture does per event can bring the data over.
    std::thread reader([&] { record->readUntilWoken(wake, std::chrono::hours(1)); });

    lone.inject(injector.get(), true);
    XFlush(injector.get());
    // Not waitUntil: the events it pumps may make requests of the server, which flush the data too.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (!seen && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    const bool arrived = seen;
    lone.inject(injector.get(), false);
    XSync(injector.get(), False);

    const uint64_t one = 1;
    EXPECT_EQ(write(wake, &one, sizeof one), ssize_t(sizeof one));
    reader.join();
    close(wake);
    EXPECT_TRUE(arrived);
}

INSTANTIATE_TEST_SUITE_P(
    EachRecordedType, RecordFlush,
    ::testing::Values(LoneEvent{"motion", MotionNotify,
                                [](Display* d, bool on) {
                                    XTestFakeMotionEvent(d, DefaultScreen(d), on ? 432 : 10, on ? 210 : 10,
                                                         CurrentTime);
                                },
                                0},
                      LoneEvent{"button", ButtonPress,
                                [](Display* d, bool on) { XTestFakeButtonEvent(d, 3, on, CurrentTime); }, 3},
                      LoneEvent{"key", KeyPress,
                                [](Display* d, bool on) {
                                    XTestFakeKeyEvent(d, XKeysymToKeycode(d, XK_b), on, CurrentTime);
                                },
                                0}),
    nameOf);

} // namespace
