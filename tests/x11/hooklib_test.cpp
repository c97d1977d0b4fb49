#include "platform/messages.h"
#include "platform/x11/x11backend.h"
#include "testdesktop.h"
#include "xvfbserver.h"
#include <QWidget>
#include <cstdlib>
#include <dlfcn.h>
#include <gtest/gtest.h>
#include <vector>

#include <X11/Xlib.h>
#include <X11/keysym.h>

namespace {

using StartHookProc = uint8_t (*)(HWND memoWindow, HWND mainWindow);
using StopHookProc = bool (*)();
constexpr UINT WM_HOOKKEY = 2702;

class HookLib : public ::testing::Test {
protected:
    void* library = dlopen(HOOKLIB_PATH, RTLD_NOW | RTLD_LOCAL);
    StartHookProc startHook = nullptr;
    StopHookProc stopHook = nullptr;
    std::unique_ptr<Backend> backend = makeX11Backend(); // turns the library's messages into window messages
    QWidget memo;
    QWidget mainWindow;
    HWND memoHandle = memo.winId();
    HWND mainHandle = mainWindow.winId();
    std::vector<MSG> received;

    void SetUp() override {
        ASSERT_NE(library, nullptr) << dlerror();
        startHook = reinterpret_cast<StartHookProc>(dlsym(library, "StartHook"));
        stopHook = reinterpret_cast<StopHookProc>(dlsym(library, "StopHook"));
        ASSERT_NE(startHook, nullptr);
        ASSERT_NE(stopHook, nullptr);
        messages::registerWindow(mainHandle, [this](MSG& m) { received.push_back(m); });
    }
    void TearDown() override {
        if (stopHook)
            stopHook();
        messages::unregisterWindow(mainHandle);
        if (library)
            dlclose(library);
    }
    std::vector<WPARAM> keyCodes() const {
        std::vector<WPARAM> codes;
        for (const MSG& m : received)
            codes.push_back(m.wParam);
        return codes;
    }
};

TEST_F(HookLib, startHook_memoWindowThatDoesNotExist_gives4AndStartsNothing) {
    for (HWND memoWindow : {HWND(0), HWND(0x7ffffff0), HWND(0x100000000)}) {
        EXPECT_EQ(startHook(memoWindow, mainHandle), 4) << std::hex << memoWindow;
        EXPECT_FALSE(stopHook());
    }
}

TEST_F(HookLib, startHookAndStopHook_repeated_giveStartedAlreadyStartedAndEnded) {
    EXPECT_EQ(startHook(memoHandle, mainHandle), 0);
    EXPECT_EQ(startHook(memoHandle, mainHandle), 1);
    EXPECT_EQ(startHook(0, mainHandle), 1);
    EXPECT_TRUE(stopHook());
    EXPECT_FALSE(stopHook());
    EXPECT_EQ(startHook(memoHandle, mainHandle), 0);
    EXPECT_TRUE(stopHook());
}

TEST_F(HookLib, startHook_keysPressed_postsHookKeyWithEachKeysCode) {
    ASSERT_EQ(startHook(memoHandle, mainHandle), 0);
    TestClient input;
    input.tap(XK_a);
    input.key(input.keycode(XK_Shift_L), true);
    input.tap(XK_a); // still the A key
    input.key(input.keycode(XK_Shift_L), false);
    input.tap(XK_Return);
    input.tap(XK_F5);
    input.tap(XK_slash);
    input.tap(XK_KP_End); // the keypad's 1: no code, skipped
    input.tap(XK_KP_Enter);
    input.tap(XK_Escape);
    ASSERT_TRUE(waitUntil([this] { return !received.empty() && received.back().wParam == 27; }));
    EXPECT_EQ(keyCodes(), (std::vector<WPARAM>{65, 16, 65, 13, 116, 0xBF, 13, 27}));
    for (const MSG& m : received) {
        EXPECT_EQ(m.hwnd, mainHandle);
        EXPECT_EQ(m.message, WM_HOOKKEY);
        EXPECT_EQ(m.lParam, 0);
    }
}

// What the library captured before StopHook is with the program once StopHook has returned: the keys of
// the stop hot key, pressed just before, every one of them.
TEST_F(HookLib, stopHook_rightAfterKeys_everyKeyPressedBeforeIsWaitingForTheProgram) {
    for (int round = 0; round < 5; ++round) {
        ASSERT_EQ(startHook(memoHandle, mainHandle), 0);
        TestClient input;
        input.key(input.keycode(XK_Control_L), true);
        input.key(input.keycode(XK_Shift_L), true);
        input.tap(XK_q);
        input.key(input.keycode(XK_Shift_L), false);
        input.key(input.keycode(XK_Control_L), false);
        ASSERT_TRUE(stopHook());

        backend->receiveMessages();
        std::vector<WPARAM> codes;
        for (MSG m{}; messages::peek(m, mainHandle, WM_HOOKKEY, WM_HOOKKEY, true);)
            codes.push_back(m.wParam);
        EXPECT_EQ(codes, (std::vector<WPARAM>{17, 16, 81})) << "round " << round;
    }
}

TEST_F(HookLib, startHook_afterStopHook_capturesAgain) {
    ASSERT_EQ(startHook(memoHandle, mainHandle), 0);
    ASSERT_TRUE(stopHook());
    ASSERT_EQ(startHook(memoHandle, mainHandle), 0);
    TestClient input;
    input.tap(XK_b);
    ASSERT_TRUE(waitUntil([this] { return !received.empty(); }));
    EXPECT_EQ(keyCodes(), (std::vector<WPARAM>{66}));
}

TEST_F(HookLib, startHook_noDisplay_gives2) {
    for (const char* display : {static_cast<const char*>(nullptr), ":987654"}) {
        DisplayVariable variable(display);
        EXPECT_EQ(startHook(memoHandle, mainHandle), 2) << (display ? display : "unset");
        EXPECT_FALSE(stopHook());
    }
}

TEST_F(HookLib, startHook_displayWithoutRecord_gives2) {
    XvfbServer bare;
    ASSERT_TRUE(bare.start({"-extension", "RECORD"}));
    Display* other = XOpenDisplay(bare.displayName().c_str());
    ASSERT_NE(other, nullptr);
    const Window memoThere = XCreateSimpleWindow(other, DefaultRootWindow(other), 0, 0, 10, 10, 0, 0, 0);
    XSync(other, False);
    {
        DisplayVariable variable(bare.displayName().c_str());
        EXPECT_EQ(startHook(memoThere, mainHandle), 2);
        EXPECT_FALSE(stopHook());
    }
    XCloseDisplay(other);
}

} // namespace
