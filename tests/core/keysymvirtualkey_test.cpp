#include "core/keysymvirtualkey.h"

#include <gtest/gtest.h>
#include <vector>

namespace {

// Which way a pair holds: a key both reports and plays as; a second key of a code, reported but never
// pressed by the player; a code the player sends that the capture never reports.
enum Way { Both, CaptureOnly, PlaybackOnly };

struct KeyCase {
    uint8_t vk;
    uint32_t keysym;
    Way way;
};

// Every key of a 105-key keyboard, with the keypad both ways of Num Lock, and F13 to F24.
std::vector<KeyCase> keyboard() {
    std::vector<KeyCase> keys;
    for (uint8_t i = 0; i < 26; ++i)
        keys.push_back({uint8_t('A' + i), uint32_t('a' + i), Both});
    for (uint8_t i = 0; i < 10; ++i)
        keys.push_back({uint8_t('0' + i), uint32_t('0' + i), Both});
    for (uint8_t i = 0; i < 24; ++i)
        keys.push_back({uint8_t(0x70 + i), 0xffbeu + i, Both}); // F1 to F24
    for (uint8_t i = 0; i < 10; ++i)
        keys.push_back({uint8_t(0x60 + i), 0xffb0u + i, Both}); // KP_0 to KP_9
    const std::vector<KeyCase> named = {
        {13, 0xff0d, Both},
        {13, 0xff8d, CaptureOnly},
        {8, 0xff08, Both},
        {9, 0xff09, Both},
        {27, 0xff1b, Both},
        {32, 0x20, Both},
        {46, 0xffff, Both},
        {45, 0xff63, Both},
        {37, 0xff51, Both},
        {38, 0xff52, Both},
        {39, 0xff53, Both},
        {40, 0xff54, Both},
        {36, 0xff50, Both},
        {35, 0xff57, Both},
        {33, 0xff55, Both},
        {34, 0xff56, Both},
        {16, 0xffe1, Both},
        {16, 0xffe2, CaptureOnly},
        {17, 0xffe3, Both},
        {17, 0xffe4, CaptureOnly},
        {18, 0xffe9, Both},
        {18, 0xffea, CaptureOnly},
        {0xA0, 0xffe1, PlaybackOnly},
        {0xA1, 0xffe2, PlaybackOnly},
        {0xA2, 0xffe3, PlaybackOnly},
        {0xA3, 0xffe4, PlaybackOnly},
        {0xA4, 0xffe9, PlaybackOnly},
        {0xA5, 0xffea, PlaybackOnly},
        {0x14, 0xffe5, Both},
        {0x90, 0xff7f, Both},
        {0x91, 0xff14, Both},
        {0x13, 0xff13, Both},
        {0x2C, 0xff61, Both},
        {0x5D, 0xff67, Both},
        {0x5B, 0xffeb, Both},
        {0x5C, 0xffec, Both},
        {0xBA, 0x3b, Both},
        {0xBB, 0x3d, Both},
        {0xBC, 0x2c, Both},
        {0xBD, 0x2d, Both},
        {0xBE, 0x2e, Both},
        {0xBF, 0x2f, Both},
        {0xC0, 0x60, Both},
        {0xDB, 0x5b, Both},
        {0xDC, 0x5c, Both},
        {0xDD, 0x5d, Both},
        {0xDE, 0x27, Both},
        {0xE2, 0x3c, Both},
        {0x6A, 0xffaa, Both},
        {0x6B, 0xffab, Both},
        {0x6C, 0xffac, Both},
        {0x6D, 0xffad, Both},
        {0x6E, 0xffae, Both},
        {0x6F, 0xffaf, Both},
        // The keypad with Num Lock off: the cursor keys' codes, pressed back on the main keys.
        {36, 0xff95, CaptureOnly},
        {37, 0xff96, CaptureOnly},
        {38, 0xff97, CaptureOnly},
        {39, 0xff98, CaptureOnly},
        {40, 0xff99, CaptureOnly},
        {33, 0xff9a, CaptureOnly},
        {34, 0xff9b, CaptureOnly},
        {35, 0xff9c, CaptureOnly},
        {45, 0xff9e, CaptureOnly},
        {46, 0xff9f, CaptureOnly},
        {0x0C, 0xff9d, Both},
    };
    keys.insert(keys.end(), named.begin(), named.end());
    return keys;
}

TEST(VirtualKeys, wholeKeyboard_eachKeyReportedAndPlayedAsItsCode) {
    for (const KeyCase& key : keyboard()) {
        if (key.way != PlaybackOnly) {
            EXPECT_EQ(int(VirtualKeyFromKeysym(key.keysym)), int(key.vk))
                << std::hex << "keysym 0x" << key.keysym;
        }
        if (key.way != CaptureOnly) {
            EXPECT_EQ(KeysymFromVirtualKey(key.vk), key.keysym) << std::hex << "vk 0x" << int(key.vk);
        }
    }
}

// A code that no key of the keyboard gives plays as nothing, rather than as some other key.
TEST(VirtualKeys, keysymFromVirtualKey_everyCodeOffTheKeyboard_givesZero) {
    std::vector<bool> onKeyboard(256, false);
    for (const KeyCase& key : keyboard())
        if (key.way != CaptureOnly)
            onKeyboard[key.vk] = true;
    for (int vk = 0; vk < 256; ++vk)
        if (!onKeyboard[size_t(vk)]) {
            EXPECT_EQ(KeysymFromVirtualKey(uint8_t(vk)), 0u) << vk;
        }
}

// Shifted symbols and keys of no standard keyboard are not keys the player can press back.
TEST(VirtualKeys, virtualKeyFromKeysym_shiftedOrUnknownKeysym_givesZero) {
    for (uint32_t keysym : {0x41u /* A */, 0x5au /* Z */, 0x21u /* exclam */, 0x3au /* colon */,
                            0x3eu /* greater */, 0xffbdu /* KP_Equal */, 0x1008ff81u /* XF86Tools */,
                            0xfe03u /* ISO_Level3_Shift */, 0x0u, 0x1000000u})
        EXPECT_EQ(VirtualKeyFromKeysym(keysym), 0) << std::hex << keysym;
}

TEST(VirtualKeys, virtualKeyOfKeyPress_keypadFollowsNumLockUnlessShifted) {
    struct Case {
        uint32_t unshifted, shifted;
        bool numLock, shift;
        uint8_t vk;
    };
    const Case cases[] = {
        {0xff9c, 0xffb1, true, false, 0x61},  // KP_End/KP_1, Num Lock on: VK_NUMPAD1
        {0xff9c, 0xffb1, false, false, 35},   // off: VK_END
        {0xff9c, 0xffb1, true, true, 35},     // on with Shift: VK_END, as on the platform
        {0xff9c, 0xffb1, false, true, 35},    // off with Shift: still VK_END
        {0xff9e, 0xffb0, true, false, 0x60},  // KP_Insert/KP_0
        {0xff9d, 0xffb5, false, false, 0x0C}, // KP_Begin/KP_5 off: VK_CLEAR
        {0xff9f, 0xffae, true, false, 0x6E},  // KP_Delete/KP_Decimal on: VK_DECIMAL
        {0xff9f, 0xffae, false, false, 46},   // off: VK_DELETE
        {0xffaa, 0xffaa, false, false, 0x6A}, // KP_Multiply either way
        {0xffab, 0xffab, true, false, 0x6B},  // KP_Add
        {0xff8d, 0, true, false, 13},         // KP_Enter
        {0x61, 0x41, true, false, 65},        // a/A: Num Lock changes nothing off the keypad
        {0x61, 0x41, false, true, 65},        // Shift+A is the A key
        {0x31, 0x21, true, false, 49},        // 1/exclam
        {0xff57, 0, true, false, 35},         // End
        {0x1008ff81, 0, true, false, 0},      // XF86Tools: no code
    };
    for (const Case& c : cases)
        EXPECT_EQ(int(VirtualKeyOfKeyPress(c.unshifted, c.shifted, c.numLock, c.shift)), int(c.vk))
            << std::hex << c.unshifted << " numLock " << c.numLock << " shift " << c.shift;
}

} // namespace
