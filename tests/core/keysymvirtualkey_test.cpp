#include "core/keysymvirtualkey.h"

#include <gtest/gtest.h>

namespace {

struct KeyCase {
    uint32_t keysym;
    uint8_t vk;
};

void PrintTo(const KeyCase& c, std::ostream* os) {
    *os << "keysym 0x" << std::hex << c.keysym << " vk 0x" << int(c.vk);
}

class KeysymTable : public ::testing::TestWithParam<KeyCase> {};

TEST_P(KeysymTable, virtualKeyFromKeysym_knownKeysym_givesItsCode) {
    EXPECT_EQ(VirtualKeyFromKeysym(GetParam().keysym), GetParam().vk) << std::hex << GetParam().keysym;
}

// Both ends of every run, the keys the player relies on (Enter, Delete, Space), both sides of each modifier
// and every US punctuation key.
INSTANTIATE_TEST_SUITE_P(
    Keys, KeysymTable,
    ::testing::Values(KeyCase{0x61, 65}, KeyCase{0x7a, 90}, KeyCase{0x30, 48}, KeyCase{0x39, 57},
                      KeyCase{0xffbe, 112}, KeyCase{0xffc9, 123}, KeyCase{0xff0d, 13}, KeyCase{0xff8d, 13},
                      KeyCase{0xff08, 8}, KeyCase{0xff09, 9}, KeyCase{0xff1b, 27}, KeyCase{0x20, 32},
                      KeyCase{0xffff, 46}, KeyCase{0xff63, 45}, KeyCase{0xff51, 37}, KeyCase{0xff54, 40},
                      KeyCase{0xff50, 36}, KeyCase{0xff57, 35}, KeyCase{0xff55, 33}, KeyCase{0xff56, 34},
                      KeyCase{0xffe1, 16}, KeyCase{0xffe2, 16}, KeyCase{0xffe3, 17}, KeyCase{0xffe4, 17},
                      KeyCase{0xffe9, 18}, KeyCase{0xffea, 18}, KeyCase{0x3b, 0xBA}, KeyCase{0x3d, 0xBB},
                      KeyCase{0x2c, 0xBC}, KeyCase{0x2d, 0xBD}, KeyCase{0x2e, 0xBE}, KeyCase{0x2f, 0xBF},
                      KeyCase{0x60, 0xC0}, KeyCase{0x5b, 0xDB}, KeyCase{0x5c, 0xDC}, KeyCase{0x5d, 0xDD},
                      KeyCase{0x27, 0xDE}));

// Shifted symbols and keys outside the table are not keys the player can press back.
TEST(VirtualKeys, virtualKeyFromKeysym_shiftedOrUnknownKeysym_givesZero) {
    for (uint32_t keysym :
         {0x41u /* A */, 0x5au /* Z */, 0x21u /* exclam */, 0x3au /* colon */, 0xffb7u /* KP_7 */,
          0xff95u /* KP_Home */, 0xffcau /* F13 */, 0xffe5u /* Caps */, 0x0u, 0x1000000u})
        EXPECT_EQ(VirtualKeyFromKeysym(keysym), 0) << std::hex << keysym;
}

TEST(VirtualKeys, keysymFromVirtualKey_sharedCode_givesTheMainKey) {
    EXPECT_EQ(KeysymFromVirtualKey(16), 0xffe1u); // Shift_L
    EXPECT_EQ(KeysymFromVirtualKey(17), 0xffe3u); // Control_L
    EXPECT_EQ(KeysymFromVirtualKey(18), 0xffe9u); // Alt_L
    EXPECT_EQ(KeysymFromVirtualKey(13), 0xff0du); // Return, not KP_Enter
}

TEST(VirtualKeys, keysymFromVirtualKey_letterCode_givesTheLowerCaseKeysym) {
    EXPECT_EQ(KeysymFromVirtualKey('A'), 0x61u);
    EXPECT_EQ(KeysymFromVirtualKey('Q'), 0x71u);
    EXPECT_EQ(KeysymFromVirtualKey('Z'), 0x7au);
}

TEST(VirtualKeys, keysymFromVirtualKey_codeWithoutKey_givesZero) {
    // 97 is the keypad's 1 on the platform, not a lower-case a; 0 and 255 name no key.
    for (int vk : {0, 1, 97, 105, 124, 0xC1, 0xFF})
        EXPECT_EQ(KeysymFromVirtualKey(static_cast<uint8_t>(vk)), 0u) << vk;
}

} // namespace
