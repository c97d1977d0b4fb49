#include "platform/x11/x11journal.h"
#include "platform/x11/x11synth.h"
#include "xvfbserver.h"
#include <gtest/gtest.h>

namespace {

// A server without the extensions: each service says no, and nothing crashes.
class MissingExtensions : public ::testing::Test {
protected:
    XvfbServer bare;
    void SetUp() override { ASSERT_TRUE(bare.start({"-extension", "RECORD", "-extension", "XTEST"})); }
};

TEST_F(MissingExtensions, journalStart_noRecord_refusedEveryTime) {
    X11Journal journal(bare.displayName());
    EXPECT_FALSE(journal.start([](const EVENTMSG&) {}));
    EXPECT_FALSE(journal.start([](const EVENTMSG&) {}));
    journal.stop();
}

TEST_F(MissingExtensions, synthesis_noXTest_refusedButThePointerCanStillBeRead) {
    X11Synth synth(bare.displayName().c_str());
    EXPECT_FALSE(synth.setCursorPos(10, 10));
    synth.mouseButton(MOUSEEVENTF_LEFTDOWN);
    synth.key('A', false);
    POINT point{-1, -1};
    EXPECT_TRUE(synth.getCursorPos(point));
    EXPECT_GE(point.x, 0);
}

TEST(NoDisplay, servicesOnADisplayThatDoesNotExist_refused) {
    X11Journal journal(":987654");
    EXPECT_FALSE(journal.start([](const EVENTMSG&) {}));
    X11Synth synth(":987654");
    EXPECT_FALSE(synth.setCursorPos(1, 1));
    POINT point{};
    EXPECT_FALSE(synth.getCursorPos(point));
}

} // namespace
