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

TEST_F(Synthesis, setCursorPos_offTheScreen_pointerStopsAtTheEdge) {
    EXPECT_TRUE(backend->setCursorPos(5000, -20));
    const POINT at = observer.pointer();
    EXPECT_EQ(at.x, 1279);
    EXPECT_EQ(at.y, 0);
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

TEST_F(SynthesisKeys, key_codesOfTheTable_pressTheirKeys) {
    struct Case {
        uint8_t vk;
        unsigned long keysym;
    };
    for (Case c : {Case{13, XK_Return}, Case{46, XK_Delete}, Case{32, XK_space}, Case{0xBF, XK_slash},
                   Case{16, XK_Shift_L}, Case{'7', XK_7}, Case{123, XK_F12}}) {
        monitor.events.clear();
        const unsigned keycode = observer.keycode(c.keysym);
        EXPECT_EQ(typed(c.vk, 2), (std::vector<KeyEvent>{{KeyPress, keycode}, {KeyRelease, keycode}}))
            << int(c.vk);
    }
}

// A layout that has the symbol only as the shifted one of its key: Shift goes down and up around each of
// the key's events, so it is never left held.
TEST_F(SynthesisKeys, key_symbolOnlyOnTheShiftedLevel_holdsShiftAroundEachEvent) {
    const unsigned slashKey = observer.keycode(XK_slash);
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
    for (uint8_t vk : {uint8_t(0), uint8_t(0x07), uint8_t(97), uint8_t(0xFF)})
        backend->key(vk, false);
    backend->key(27, false); // Escape, to know the others have had their chance
    backend->key(27, true);
    monitor.waitForCount(2);
    const unsigned escape = observer.keycode(XK_Escape);
    EXPECT_EQ(monitor.events, (std::vector<KeyEvent>{{KeyPress, escape}, {KeyRelease, escape}}));
}

} // namespace
