#include "platform/winapi.h"
#include "platformtest.h"
#include <vector>

namespace {

struct Call {
    char hook;
    int code;
    EVENTMSG event;
};
std::vector<Call> calls;
HHOOK hookA = 0;
HHOOK hookB = 0;
// What hook A does inside its call, once.
HHOOK unhookFromA = 0;

LRESULT procA(int code, WPARAM, LPARAM lParam) {
    calls.push_back({'A', code, *reinterpret_cast<const EVENTMSG*>(lParam)});
    if (unhookFromA) {
        const HHOOK target = unhookFromA;
        unhookFromA = 0;
        EXPECT_TRUE(UnhookWindowsHookEx(target));
    }
    return CallNextHookEx(hookA, code, 0, lParam);
}

LRESULT procB(int code, WPARAM, LPARAM lParam) {
    calls.push_back({'B', code, *reinterpret_cast<const EVENTMSG*>(lParam)});
    return 0;
}

class HooksTest : public PlatformTest {
protected:
    void SetUp() override {
        PlatformTest::SetUp();
        calls.clear();
        unhookFromA = 0;
        hookA = hookB = 0;
    }
    void TearDown() override {
        UnhookWindowsHookEx(hookA);
        UnhookWindowsHookEx(hookB);
        PlatformTest::TearDown();
    }
    std::string callers() const {
        std::string result;
        for (const Call& call : calls)
            result += call.hook;
        return result;
    }
};

} // namespace

TEST_F(HooksTest, setWindowsHookEx_twoJournalHooks_eachGetsEveryEvent) {
    hookA = SetWindowsHookExA(WH_JOURNALRECORD, procA, HInstance(), 0);
    hookB = SetWindowsHookExA(WH_JOURNALRECORD, procB, HInstance(), 0);
    ASSERT_NE(hookA, 0u);
    ASSERT_NE(hookB, 0u);
    EXPECT_NE(hookA, hookB);
    EXPECT_TRUE(fake().journalRunning());

    fake().injectPointer(WM_MOUSEMOVE, 512, 384);
    fake().injectPointer(WM_LBUTTONDOWN);
    ASSERT_EQ(callers(), "ABAB");
    EXPECT_EQ(calls[0].code, HC_ACTION);
    EXPECT_EQ(calls[0].event.message, WM_MOUSEMOVE);
    EXPECT_EQ(calls[0].event.paramL, 512u);
    EXPECT_EQ(calls[0].event.paramH, 384u);
    EXPECT_EQ(calls[3].event.message, WM_LBUTTONDOWN);
}

TEST_F(HooksTest, setWindowsHookEx_otherTypeOrRefusedJournal_givesZero) {
    EXPECT_EQ(SetWindowsHookExA(2, procA, HInstance(), 0), 0u);
    EXPECT_EQ(SetWindowsHookExA(WH_JOURNALRECORD, nullptr, HInstance(), 0), 0u);
    fake().refuseJournal = true;
    EXPECT_EQ(SetWindowsHookExA(WH_JOURNALRECORD, procA, HInstance(), 0), 0u);
    EXPECT_FALSE(fake().journalRunning());
}

TEST_F(HooksTest, unhookWindowsHookEx_lastHookGone_stopsTheJournal) {
    hookA = SetWindowsHookExA(WH_JOURNALRECORD, procA, HInstance(), 0);
    hookB = SetWindowsHookExA(WH_JOURNALRECORD, procB, HInstance(), 0);
    EXPECT_TRUE(UnhookWindowsHookEx(hookA));
    EXPECT_TRUE(fake().journalRunning());
    fake().injectPointer(WM_RBUTTONUP);
    EXPECT_EQ(callers(), "B");

    EXPECT_TRUE(UnhookWindowsHookEx(hookB));
    EXPECT_FALSE(fake().journalRunning());
    EXPECT_FALSE(UnhookWindowsHookEx(hookB)) << "a second unhook of the same handle";
}

TEST_F(HooksTest, unhookWindowsHookEx_unknownOrZeroHandle_failsAndChangesNothing) {
    hookA = SetWindowsHookExA(WH_JOURNALRECORD, procA, HInstance(), 0);
    EXPECT_FALSE(UnhookWindowsHookEx(0));
    EXPECT_FALSE(UnhookWindowsHookEx(hookA + 1000));
    EXPECT_TRUE(fake().journalRunning());
    fake().injectPointer(WM_MOUSEMOVE);
    EXPECT_EQ(callers(), "A");
}

TEST_F(HooksTest, unhookInsideTheProcedure_ownOrOtherHook_isSafe) {
    // A removes itself: B still gets the event under way, later events go to B alone.
    hookA = SetWindowsHookExA(WH_JOURNALRECORD, procA, HInstance(), 0);
    hookB = SetWindowsHookExA(WH_JOURNALRECORD, procB, HInstance(), 0);
    unhookFromA = hookA;
    fake().injectPointer(WM_MOUSEMOVE);
    fake().injectPointer(WM_MOUSEMOVE);
    EXPECT_EQ(callers(), "ABB");
    UnhookWindowsHookEx(hookB);

    // A removes B, which then does not get the event under way.
    calls.clear();
    hookA = SetWindowsHookExA(WH_JOURNALRECORD, procA, HInstance(), 0);
    hookB = SetWindowsHookExA(WH_JOURNALRECORD, procB, HInstance(), 0);
    unhookFromA = hookB;
    fake().injectPointer(WM_MOUSEMOVE);
    EXPECT_EQ(callers(), "A");
    EXPECT_TRUE(fake().journalRunning());
}

TEST_F(HooksTest, unhookInsideTheProcedure_lastHook_stopsTheJournalFromInside) {
    hookA = SetWindowsHookExA(WH_JOURNALRECORD, procA, HInstance(), 0);
    unhookFromA = hookA;
    fake().injectPointer(WM_MOUSEMOVE);
    EXPECT_FALSE(fake().journalRunning());
    fake().injectPointer(WM_MOUSEMOVE);
    EXPECT_EQ(callers(), "A");

    // Installing again after that starts a new journal.
    hookA = SetWindowsHookExA(WH_JOURNALRECORD, procA, 0, 0);
    ASSERT_NE(hookA, 0u);
    fake().injectPointer(WM_MOUSEWHEEL);
    EXPECT_EQ(callers(), "AA");
}
