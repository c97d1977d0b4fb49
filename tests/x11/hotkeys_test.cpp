#include "platform/messages.h"
#include "platform/x11/x11backend.h"
#include "testdesktop.h"
#include <gtest/gtest.h>
#include <vector>

#include <X11/Xlib.h>
#include <X11/keysym.h>

namespace {

constexpr HWND window = 0x4242;
constexpr int id = 1;
constexpr UINT ctrlShift = MOD_CONTROL | MOD_SHIFT;
constexpr UINT vkQ = 0x51;

class HotKeys : public ::testing::Test {
protected:
    std::unique_ptr<Backend> backend = makeX11Backend();
    TestClient input;
    std::vector<MSG> received;
    unsigned keycodeQ = input.keycode(XK_q);

    void SetUp() override {
        messages::registerWindow(window, [this](MSG& m) { received.push_back(m); });
    }
    void TearDown() override {
        backend->unregisterHotKey(window, id);
        messages::unregisterWindow(window);
    }
};

struct LockCase {
    const char* name;
    std::vector<unsigned long> lockKeys; // toggled on before the press
    unsigned lockMask;
};

void PrintTo(const LockCase& c, std::ostream* os) {
    *os << c.name;
}

class HotKeyLocks : public HotKeys, public ::testing::WithParamInterface<LockCase> {};

TEST_P(HotKeyLocks, registerHotKey_ctrlShiftQPressed_postsHotKeyToTheWindow) {
    ASSERT_TRUE(backend->registerHotKey(window, id, ctrlShift, vkQ));
    for (unsigned long lock : GetParam().lockKeys)
        input.tap(lock);
    ASSERT_EQ(input.pointerMask() & (Mod2Mask | LockMask), GetParam().lockMask);

    ASSERT_TRUE(runProgram("xdotool", {"key", "ctrl+shift+q"}));
    ASSERT_TRUE(waitUntil([this] { return !received.empty(); }));
    EXPECT_EQ(received[0].message, WM_HOTKEY);
    EXPECT_EQ(received[0].wParam, WPARAM(id));
    EXPECT_EQ(received[0].lParam, LPARAM(vkQ << 16 | ctrlShift));
    for (unsigned long lock : GetParam().lockKeys)
        input.tap(lock);
}

INSTANTIATE_TEST_SUITE_P(
    Locks, HotKeyLocks,
    ::testing::Values(LockCase{"none", {}, 0}, LockCase{"numLock", {XK_Num_Lock}, Mod2Mask},
                      LockCase{"capsLock", {XK_Caps_Lock}, LockMask},
                      LockCase{"both", {XK_Num_Lock, XK_Caps_Lock}, Mod2Mask | LockMask}),
    [](const auto& test) { return std::string(test.param.name); });

// Another program may hold the combination, for every lock state or for one only; either way the
// registration fails and leaves none of its own grabs behind.
TEST_F(HotKeys, registerHotKey_otherClientHoldsAVariant_refusedAndNothingLeftGrabbed) {
    for (unsigned held : {unsigned(ControlMask | ShiftMask), unsigned(ControlMask | ShiftMask | Mod2Mask),
                          unsigned(ControlMask | ShiftMask | Mod2Mask | LockMask)}) {
        GrabbingClient other;
        ASSERT_TRUE(other.grab(keycodeQ, held));
        EXPECT_FALSE(backend->registerHotKey(window, id, ctrlShift, vkQ)) << std::hex << held;
        other.ungrab(keycodeQ, held);
        GrabbingClient third;
        for (unsigned locks : {0u, unsigned(Mod2Mask), unsigned(LockMask), unsigned(Mod2Mask | LockMask)})
            EXPECT_TRUE(third.grab(keycodeQ, ControlMask | ShiftMask | locks))
                << std::hex << held << " " << locks;
    }
}

TEST_F(HotKeys, registerHotKey_afterOtherClientLetGo_succeeds) {
    {
        GrabbingClient other;
        ASSERT_TRUE(other.grab(keycodeQ, ControlMask | ShiftMask));
        EXPECT_FALSE(backend->registerHotKey(window, id, ctrlShift, vkQ));
        // Let go by a checked ungrab: a grab dropped by disconnecting goes only once the server has
        // noticed the disconnection, which may come after our next request.
        other.ungrab(keycodeQ, ControlMask | ShiftMask);
    }
    EXPECT_TRUE(backend->registerHotKey(window, id, ctrlShift, vkQ));
}

TEST_F(HotKeys, registerHotKey_sameKeyTwice_secondSucceedsOtherKeyUnderTheIdRefused) {
    ASSERT_TRUE(backend->registerHotKey(window, id, ctrlShift, vkQ));
    EXPECT_TRUE(backend->registerHotKey(window, id, ctrlShift, vkQ));
    EXPECT_FALSE(backend->registerHotKey(window, id, ctrlShift, 0x41));
    GrabbingClient other;
    EXPECT_FALSE(other.grab(keycodeQ, ControlMask | ShiftMask));
}

TEST_F(HotKeys, registerHotKey_vkWithoutKey_refused) {
    EXPECT_FALSE(backend->registerHotKey(window, id, ctrlShift, 0x07));
    EXPECT_FALSE(backend->registerHotKey(window, id, ctrlShift, 0x151));
}

TEST_F(HotKeys, unregisterHotKey_registered_releasesEveryVariant) {
    ASSERT_TRUE(backend->registerHotKey(window, id, ctrlShift, vkQ));
    EXPECT_TRUE(backend->unregisterHotKey(window, id));
    EXPECT_FALSE(backend->unregisterHotKey(window, id));
    GrabbingClient other;
    for (unsigned locks : {0u, unsigned(Mod2Mask), unsigned(LockMask), unsigned(Mod2Mask | LockMask)})
        EXPECT_TRUE(other.grab(keycodeQ, ControlMask | ShiftMask | locks)) << std::hex << locks;
}

TEST_F(HotKeys, unregisterHotKey_neverRegistered_fails) {
    EXPECT_FALSE(backend->unregisterHotKey(window, id));
}

} // namespace
