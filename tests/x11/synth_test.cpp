#include "platform/x11/x11backend.h"
#include "testdesktop.h"
#include <gtest/gtest.h>
#include <vector>

#include <X11/Xlib.h>
#include <X11/keysym.h>

namespace {

class Synthesis : public ::testing::Test {
protected:
    std::unique_ptr<Backend> backend = makeX11Backend();
    TestClient observer;
};

TEST_F(Synthesis, setCursorPos_point_pointerIsThereAtOnce) {
    for (POINT p : {POINT{0, 0}, POINT{640, 512}, POINT{1279, 1023}, POINT{3, 1000}}) {
        EXPECT_TRUE(backend->setCursorPos(p.x, p.y));
        const POINT at = observer.pointer();
        EXPECT_EQ(at.x, p.x);
        EXPECT_EQ(at.y, p.y);
    }
}

// Beyond the 16 bits that XTEST carries too: the edge, not a point the value wraps round to.
TEST_F(Synthesis, setCursorPos_offTheScreen_pointerStopsAtTheEdge) {
    struct Case {
        POINT asked, at;
    };
    for (Case c : {Case{{5000, -20}, {1279, 0}}, Case{{65636, 100}, {1279, 100}},
                   Case{{32768, 500}, {1279, 500}}, Case{{-32769, 7}, {0, 7}}, Case{{-65536, 300}, {0, 300}},
                   Case{{100, 70000}, {100, 1023}}, Case{{2147483647, -2147483647 - 1}, {1279, 0}}}) {
        observer.motion(640, 512);
        EXPECT_TRUE(backend->setCursorPos(c.asked.x, c.asked.y));
        const POINT at = observer.pointer();
        EXPECT_EQ(at.x, c.at.x) << c.asked.x << "," << c.asked.y;
        EXPECT_EQ(at.y, c.at.y) << c.asked.x << "," << c.asked.y;
    }
}

TEST_F(Synthesis, getCursorPos_pointerMovedByAnotherClient_givesItsPosition) {
    observer.motion(417, 86);
    POINT point{-1, -1};
    ASSERT_TRUE(backend->getCursorPos(point));
    EXPECT_EQ(point.x, 417);
    EXPECT_EQ(point.y, 86);
}

struct ButtonCase {
    DWORD down;
    DWORD up;
    unsigned mask;
};

TEST_F(Synthesis, mouseButton_downThenUp_buttonFollows) {
    for (ButtonCase c : {ButtonCase{MOUSEEVENTF_LEFTDOWN, MOUSEEVENTF_LEFTUP, Button1Mask},
                         ButtonCase{MOUSEEVENTF_RIGHTDOWN, MOUSEEVENTF_RIGHTUP, Button3Mask}}) {
        backend->mouseButton(c.down);
        EXPECT_EQ(observer.pointerMask() & (Button1Mask | Button2Mask | Button3Mask), c.mask);
        backend->mouseButton(c.up);
        EXPECT_EQ(observer.pointerMask() & (Button1Mask | Button2Mask | Button3Mask), 0u);
    }
}

TEST_F(Synthesis, mouseButton_otherFlags_doNothing) {
    for (DWORD flag : {DWORD(0), DWORD(0x0001), DWORD(0x0020), DWORD(0x0800), DWORD(0x0006)}) {
        backend->mouseButton(flag);
        EXPECT_EQ(observer.pointerMask() &
                      (Button1Mask | Button2Mask | Button3Mask | Button4Mask | Button5Mask),
                  0u)
            << flag;
    }
}

class SynthesisKeys : public Synthesis {
protected:
    KeyMonitor monitor;

    std::vector<KeyEvent> typed(uint8_t vk, size_t expected) {
        backend->key(vk, false);
        backend->key(vk, true);
        monitor.waitForCount(expected);
        return monitor.events;
    }
};

// A letter's code is its key, unshifted: the platform's A key types a, as keybd_event does.
TEST_F(SynthesisKeys, key_letterCode_pressesAndReleasesTheLetterKeyWithoutShift) {
    const unsigned a = observer.keycode(XK_a);
    backend->key('A', false);
    EXPECT_TRUE(observer.keyDown(a));
    EXPECT_FALSE(observer.keyDown(observer.keycode(XK_Shift_L)));
    backend->key('A', true);
    EXPECT_FALSE(observer.keyDown(a));
    monitor.waitForCount(2);
    EXPECT_EQ(monitor.events, (std::vector<KeyEvent>{{KeyPress, a}, {KeyRelease, a}}));
}

struct KeyCase {
    uint8_t vk;
    unsigned long keysym; // a symbol of the key expected
    bool shift;           // Shift held around each of its events
};

// The whole keyboard: each code presses its key, with Shift only where the key's level needs it.
TEST_F(SynthesisKeys, key_codesOfTheKeyboard_pressTheirKeys) {
    // KP_Decimal has a key of its own on this map, besides the keypad's point.
    const std::vector<KeyCase> numLockOff = {
        {'A', XK_a, false},
        {'Z', XK_z, false},
        {'0', XK_0, false},
        {'7', XK_7, false},
        {112, XK_F1, false},
        {123, XK_F12, false},
        {13, XK_Return, false},
        {8, XK_BackSpace, false},
        {9, XK_Tab, false},
        {27, XK_Escape, false},
        {32, XK_space, false},
        {45, XK_Insert, false},
        {46, XK_Delete, false},
        {36, XK_Home, false},
        {35, XK_End, false},
        {33, XK_Prior, false},
        {34, XK_Next, false},
        {37, XK_Left, false},
        {38, XK_Up, false},
        {39, XK_Right, false},
        {40, XK_Down, false},
        {16, XK_Shift_L, false},
        {17, XK_Control_L, false},
        {18, XK_Alt_L, false},
        {0xA0, XK_Shift_L, false},
        {0xA1, XK_Shift_R, false},
        {0xA2, XK_Control_L, false},
        {0xA3, XK_Control_R, false},
        {0xA4, XK_Alt_L, false},
        {0xA5, XK_Alt_R, false},
        {0x5B, XK_Super_L, false},
        {0x5C, XK_Super_R, false},
        {0x5D, XK_Menu, false},
        {0x2C, XK_Print, false},
        {0x13, XK_Pause, false},
        {0xBA, XK_semicolon, false},
        {0xBB, XK_equal, false},
        {0xBC, XK_comma, false},
        {0xBD, XK_minus, false},
        {0xBE, XK_period, false},
        {0xBF, XK_slash, false},
        {0xC0, XK_grave, false},
        {0xDB, XK_bracketleft, false},
        {0xDC, XK_backslash, false},
        {0xDD, XK_bracketright, false},
        {0xDE, XK_apostrophe, false},
        {0xE2, XK_less, false},
        {0x6A, XK_KP_Multiply, false},
        {0x6B, XK_KP_Add, false},
        {0x6D, XK_KP_Subtract, false},
        {0x6F, XK_KP_Divide, false},
        {0x6E, XK_KP_Decimal, false},
        {0x0C, XK_KP_Begin, false},
    };
    // The keypad's digits with Num Lock on, and its Clear, which then needs Shift.
    const std::vector<KeyCase> numLockOn = {
        {0x60, XK_KP_Insert, false}, {0x61, XK_KP_End, false},  {0x62, XK_KP_Down, false},
        {0x63, XK_KP_Next, false},   {0x64, XK_KP_Left, false}, {0x65, XK_KP_Begin, false},
        {0x66, XK_KP_Right, false},  {0x67, XK_KP_Home, false}, {0x68, XK_KP_Up, false},
        {0x69, XK_KP_Prior, false},  {0x0C, XK_KP_Begin, true}, {35, XK_End, false},
    };
    const unsigned shift = observer.keycode(XK_Shift_L);
    for (const bool numLock : {false, true}) {
        observer.setNumLock(numLock);
        for (const KeyCase& c : numLock ? numLockOn : numLockOff) {
            monitor.events.clear();
            const unsigned keycode = observer.keycode(c.keysym);
            const std::vector<KeyEvent> expected =
                c.shift ? std::vector<KeyEvent>{{KeyPress, shift}, {KeyPress, keycode},   {KeyRelease, shift},
                                                {KeyPress, shift}, {KeyRelease, keycode}, {KeyRelease, shift}}
                        : std::vector<KeyEvent>{{KeyPress, keycode}, {KeyRelease, keycode}};
            EXPECT_EQ(typed(c.vk, expected.size()), expected) << "vk " << int(c.vk) << " numLock " << numLock;
        }
    }
    observer.setNumLock(false);
}

// The locking keys toggle as the user's would: pressed twice, each is back where it was.
TEST_F(SynthesisKeys, key_lockingKeys_pressTheirKeys) {
    for (const KeyCase& c : {KeyCase{0x14, XK_Caps_Lock, false}, KeyCase{0x90, XK_Num_Lock, false},
                             KeyCase{0x91, XK_Scroll_Lock, false}}) {
        monitor.events.clear();
        const unsigned keycode = observer.keycode(c.keysym);
        typed(c.vk, 2);
        EXPECT_EQ(
            typed(c.vk, 4),
            (std::vector<KeyEvent>{
                {KeyPress, keycode}, {KeyRelease, keycode}, {KeyPress, keycode}, {KeyRelease, keycode}}))
            << int(c.vk);
    }
    EXPECT_EQ(observer.pointerMask() & (LockMask | Mod2Mask), 0u);
}

// F13, F24 and the keypad's separator have no key on this map, and its keypad gives no digit while Num
// Lock is off, Shift or not: each goes out on a keycode that has no symbol, bound to it while the key is
// down and given back after.
TEST_F(SynthesisKeys, key_symbolOfNoKey_sentOnASpareKeycodeBoundForTheMoment) {
    observer.setNumLock(false);
    for (const KeyCase& c :
         {KeyCase{0x7C, XK_F13, false}, KeyCase{0x87, XK_F24, false}, KeyCase{0x6C, XK_KP_Separator, false},
          KeyCase{0x60, XK_KP_0, false}, KeyCase{0x61, XK_KP_1, false}, KeyCase{0x69, XK_KP_9, false}}) {
        monitor.events.clear();
        const unsigned own = observer.keycode(c.keysym); // 0 for a symbol of no key
        backend->key(c.vk, false);
        monitor.waitForCount(1);
        ASSERT_EQ(monitor.events.size(), 1u) << int(c.vk);
        const unsigned spare = monitor.events[0].keycode;
        EXPECT_NE(spare, own) << int(c.vk);
        EXPECT_EQ(monitor.events[0].type, KeyPress);
        EXPECT_EQ(observer.symbolOf(spare), c.keysym) << int(c.vk);
        EXPECT_TRUE(observer.keyDown(spare));
        backend->key(c.vk, true);
        monitor.waitForCount(2);
        EXPECT_EQ(monitor.events, (std::vector<KeyEvent>{{KeyPress, spare}, {KeyRelease, spare}}));
        EXPECT_EQ(observer.symbolOf(spare), static_cast<unsigned long>(NoSymbol)) << int(c.vk);
    }
}

// A key still down on a spare keycode when the backend goes goes up, and the keycode is given back.
TEST_F(SynthesisKeys, key_spareKeyDownAtTheEnd_releasedAndGivenBack) {
    backend->key(0x7C, false);
    monitor.waitForCount(1);
    ASSERT_EQ(monitor.events.size(), 1u);
    const unsigned spare = monitor.events[0].keycode;
    backend.reset();
    monitor.waitForCount(2);
    EXPECT_EQ(monitor.events, (std::vector<KeyEvent>{{KeyPress, spare}, {KeyRelease, spare}}));
    EXPECT_FALSE(observer.keyDown(spare));
    EXPECT_EQ(observer.symbolOf(spare), static_cast<unsigned long>(NoSymbol));
}

// A layout that has the symbol only as the shifted one of its key: Shift goes down and up around each of
// the key's events, so it is never left held.
TEST_F(SynthesisKeys, key_symbolOnlyOnTheShiftedLevel_holdsShiftAroundEachEvent) {
    const KeyCode slashKey = KeyCode(observer.keycode(XK_slash));
    const unsigned shift = observer.keycode(XK_Shift_L);
    int perKeycode = 0;
    KeySym* original = XGetKeyboardMapping(observer.display(), slashKey, 1, &perKeycode);
    std::vector<KeySym> swapped(original, original + perKeycode);
    std::swap(swapped[0], swapped[1]); // question, slash
    XChangeKeyboardMapping(observer.display(), slashKey, perKeycode, swapped.data(), 1);
    XSync(observer.display(), False);

    const std::vector<KeyEvent> seen = typed(0xBF, 6);
    XChangeKeyboardMapping(observer.display(), slashKey, perKeycode, original, 1);
    XSync(observer.display(), False);
    XFree(original);

    EXPECT_EQ(seen, (std::vector<KeyEvent>{{KeyPress, shift},
                                           {KeyPress, slashKey},
                                           {KeyRelease, shift},
                                           {KeyPress, shift},
                                           {KeyRelease, slashKey},
                                           {KeyRelease, shift}}));
    EXPECT_FALSE(observer.keyDown(shift));
}

TEST_F(SynthesisKeys, key_codeWithoutKey_sendsNothing) {
    for (uint8_t vk : {uint8_t(0), uint8_t(0x07), uint8_t(0x0A), uint8_t(0x88), uint8_t(0xE8), uint8_t(0xFF)})
        backend->key(vk, false);
    backend->key(27, false); // Escape, to know the others have had their chance
    backend->key(27, true);
    monitor.waitForCount(2);
    const unsigned escape = observer.keycode(XK_Escape);
    EXPECT_EQ(monitor.events, (std::vector<KeyEvent>{{KeyPress, escape}, {KeyRelease, escape}}));
}

} // namespace
