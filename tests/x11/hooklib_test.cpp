#include "platform/messages.h"
#include "platform/x11/x11backend.h"
#include "testdesktop.h"
#include "xvfbserver.h"
#include <QWidget>
#include <cstdlib>
#include <dlfcn.h>
#include <gtest/gtest.h>
#include <vector>

#include <X11/XF86keysym.h>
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

// Every kind of key of a full keyboard, the keypad with Num Lock off and on. One run, in order: a key left
// out or reported under another code shows in the list.
TEST_F(HookLib, startHook_keysOfTheWholeKeyboard_postsEachKeysCodeWithTheKeypadFollowingNumLock) {
    TestClient input;
    input.setNumLock(false);
    // The test server's F13 and F24 keys give other symbols; bound before the start, as a keyboard with
    // those keys has them.
    const KeyBinding f13(input.display(), input.keycode(XF86XK_Tools), XK_F13);
    const KeyBinding f24(input.display(), input.keycode(XF86XK_TouchpadOff), XK_F24);
    ASSERT_EQ(startHook(memoHandle, mainHandle), 0);

    struct Tap {
        unsigned long keysym; // the key's first symbol
        WPARAM vk;
    };
    const std::vector<Tap> numLockOff = {
        {XK_a, 65},
        {XK_z, 90},
        {XK_0, 48},
        {XK_9, 57},
        {XK_F1, 112},
        {XK_F12, 123},
        {XK_F13, 0x7C},
        {XK_F24, 0x87},
        {XK_Return, 13},
        {XK_KP_Enter, 13},
        {XK_BackSpace, 8},
        {XK_Tab, 9},
        {XK_space, 32},
        {XK_Escape, 27},
        {XK_Insert, 45},
        {XK_Delete, 46},
        {XK_Home, 36},
        {XK_End, 35},
        {XK_Prior, 33},
        {XK_Next, 34},
        {XK_Left, 37},
        {XK_Up, 38},
        {XK_Right, 39},
        {XK_Down, 40},
        {XK_Shift_L, 16},
        {XK_Shift_R, 16},
        {XK_Control_L, 17},
        {XK_Control_R, 17},
        {XK_Alt_L, 18},
        {XK_Alt_R, 18},
        {XK_Super_L, 0x5B},
        {XK_Super_R, 0x5C},
        {XK_Menu, 0x5D},
        {XK_Print, 0x2C},
        {XK_Pause, 0x13},
        {XK_Scroll_Lock, 0x91},
        {XK_Scroll_Lock, 0x91},
        {XK_Caps_Lock, 0x14},
        {XK_Caps_Lock, 0x14},
        {XK_grave, 0xC0},
        {XK_minus, 0xBD},
        {XK_equal, 0xBB},
        {XK_bracketleft, 0xDB},
        {XK_bracketright, 0xDD},
        {XK_backslash, 0xDC},
        {XK_semicolon, 0xBA},
        {XK_apostrophe, 0xDE},
        {XK_comma, 0xBC},
        {XK_period, 0xBE},
        {XK_slash, 0xBF},
        {XK_less, 0xE2},
        {XK_KP_Divide, 0x6F},
        {XK_KP_Multiply, 0x6A},
        {XK_KP_Subtract, 0x6D},
        {XK_KP_Add, 0x6B},
        {XK_KP_Home, 36},
        {XK_KP_Up, 38},
        {XK_KP_Prior, 33},
        {XK_KP_Left, 37},
        {XK_KP_Begin, 0x0C},
        {XK_KP_Right, 39},
        {XK_KP_End, 35},
        {XK_KP_Down, 40},
        {XK_KP_Next, 34},
        {XK_KP_Insert, 45},
        {XK_KP_Delete, 46},
        {XK_Num_Lock, 0x90},
    };
    // Num Lock is on from here: the same keypad keys give the digits and the decimal point.
    const std::vector<Tap> numLockOn = {
        {XK_KP_Insert, 0x60}, {XK_KP_End, 0x61},   {XK_KP_Down, 0x62},   {XK_KP_Next, 0x63},
        {XK_KP_Left, 0x64},   {XK_KP_Begin, 0x65}, {XK_KP_Right, 0x66},  {XK_KP_Home, 0x67},
        {XK_KP_Up, 0x68},     {XK_KP_Prior, 0x69}, {XK_KP_Delete, 0x6E}, {XK_KP_Add, 0x6B},
        {XK_KP_Enter, 13},    {XK_a, 65},
    };
    std::vector<WPARAM> expected;
    for (const std::vector<Tap>* taps : {&numLockOff, &numLockOn}) {
        for (const Tap& tap : *taps) {
            ASSERT_NE(input.keycode(tap.keysym), 0u) << std::hex << tap.keysym;
            input.tap(tap.keysym);
            expected.push_back(tap.vk);
        }
    }
    // With Num Lock on, Shift turns the keypad back into cursor keys, as on the platform.
    input.key(input.keycode(XK_Shift_L), true);
    input.tap(XK_KP_End);
    input.key(input.keycode(XK_Shift_L), false);
    input.tap(XK_Num_Lock);    // off again
    input.tap(XF86XK_Launch5); // the F14 key as the test server has it: no code, skipped
    input.tap(XK_KP_End);
    for (WPARAM vk : {WPARAM(16), WPARAM(35), WPARAM(0x90), WPARAM(35)})
        expected.push_back(vk);
    waitUntil([&] { return received.size() >= expected.size(); });
    EXPECT_EQ(keyCodes(), expected);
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
