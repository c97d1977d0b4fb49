#include "platform/x11/x11display.h"
#include "platform/x11/x11record.h"
#include <atomic>
#include <chrono>
#include <gtest/gtest.h>
#include <thread>

#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>
#include <sys/eventfd.h>
#include <unistd.h>

namespace {

// An injector that only flushes: a pointer move over the bare root makes the server write no client
// anything, so the recorded data of the move leaves the server only if the capture sees to it.
TEST(RecordFlush, readUntilWoken_loneFlushedMove_reachesTheSinkWithoutPeriodicRoundTrips) {
    DisplayPtr injector = openDisplay(nullptr);
    ASSERT_TRUE(injector);
    std::string why;
    auto record = X11Record::open(nullptr, MotionNotify, MotionNotify, why);
    ASSERT_TRUE(record) << why;
    std::atomic<bool> seen{false};
    ASSERT_TRUE(record->enable([&](const DeviceEvent& e) {
        if (e.rootX == 432 && e.rootY == 210)
            seen = true;
    }));
    const int wake = eventfd(0, EFD_CLOEXEC);
    ASSERT_GE(wake, 0);
    // An interval no test lasts: only what the capture does for each event can bring the data over.
    std::thread reader([&] { record->readUntilWoken(wake, std::chrono::hours(1)); });

    XTestFakeMotionEvent(injector.get(), DefaultScreen(injector.get()), 432, 210, CurrentTime);
    XFlush(injector.get());
    // Not waitUntil: the events it pumps may make requests of the server, which flush the data too.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (!seen && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));

    const uint64_t one = 1;
    EXPECT_EQ(write(wake, &one, sizeof one), ssize_t(sizeof one));
    reader.join();
    close(wake);
    EXPECT_TRUE(seen);
}

} // namespace
