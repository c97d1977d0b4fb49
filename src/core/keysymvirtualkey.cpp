#include "keysymvirtualkey.h"

#include <array>
#include <cstddef>

namespace {

constexpr uint32_t XK_a = 0x61;
constexpr uint32_t XK_0 = 0x30;
constexpr uint32_t XK_F1 = 0xffbe;
constexpr uint32_t XK_KP_0 = 0xffb0;
// X's keypad symbols, KP_Space to KP_9.
constexpr uint32_t firstKeypadKeysym = 0xff80;
constexpr uint32_t lastKeypadKeysym = 0xffbd;

// Keys whose codes do not follow a run. Where two keysyms share a vk, the first is the one the player
// presses (the left Shift, Ctrl and Alt keys, the main Enter key, the cursor keys off the keypad); where
// two vks share a keysym, the first is the one the capture reports (Shift, Ctrl and Alt without a side,
// as the platform's hooks report them).
constexpr VirtualKey namedKeys[] = {
    {13, 0xff0d},   // Return
    {8, 0xff08},    // BackSpace
    {9, 0xff09},    // Tab
    {27, 0xff1b},   // Escape
    {32, 0x20},     // space
    {46, 0xffff},   // Delete
    {45, 0xff63},   // Insert
    {37, 0xff51},   // Left
    {38, 0xff52},   // Up
    {39, 0xff53},   // Right
    {40, 0xff54},   // Down
    {36, 0xff50},   // Home
    {35, 0xff57},   // End
    {33, 0xff55},   // Prior (Page Up)
    {34, 0xff56},   // Next (Page Down)
    {16, 0xffe1},   // Shift_L
    {16, 0xffe2},   // Shift_R
    {17, 0xffe3},   // Control_L
    {17, 0xffe4},   // Control_R
    {18, 0xffe9},   // Alt_L
    {18, 0xffea},   // Alt_R
    {0xA0, 0xffe1}, // Shift_L, played only
    {0xA1, 0xffe2}, // Shift_R, played only
    {0xA2, 0xffe3}, // Control_L, played only
    {0xA3, 0xffe4}, // Control_R, played only
    {0xA4, 0xffe9}, // Alt_L, played only
    {0xA5, 0xffea}, // Alt_R, played only
    {0x14, 0xffe5}, // Caps_Lock
    {0x90, 0xff7f}, // Num_Lock
    {0x91, 0xff14}, // Scroll_Lock
    {0x13, 0xff13}, // Pause
    {0x2C, 0xff61}, // Print
    {0x5D, 0xff67}, // Menu
    {0x5B, 0xffeb}, // Super_L
    {0x5C, 0xffec}, // Super_R
    {0xBA, 0x3b},   // semicolon
    {0xBB, 0x3d},   // equal
    {0xBC, 0x2c},   // comma
    {0xBD, 0x2d},   // minus
    {0xBE, 0x2e},   // period
    {0xBF, 0x2f},   // slash
    {0xC0, 0x60},   // grave
    {0xDB, 0x5b},   // bracketleft
    {0xDC, 0x5c},   // backslash
    {0xDD, 0x5d},   // bracketright
    {0xDE, 0x27},   // apostrophe
    {0xE2, 0x3c},   // less: the extra key of ISO keyboards
    {0x6A, 0xffaa}, // KP_Multiply
    {0x6B, 0xffab}, // KP_Add
    {0x6C, 0xffac}, // KP_Separator
    {0x6D, 0xffad}, // KP_Subtract
    {0x6E, 0xffae}, // KP_Decimal
    {0x6F, 0xffaf}, // KP_Divide
    {13, 0xff8d},   // KP_Enter
    // The keypad with Num Lock off.
    {36, 0xff95},   // KP_Home
    {37, 0xff96},   // KP_Left
    {38, 0xff97},   // KP_Up
    {39, 0xff98},   // KP_Right
    {40, 0xff99},   // KP_Down
    {33, 0xff9a},   // KP_Prior
    {34, 0xff9b},   // KP_Next
    {35, 0xff9c},   // KP_End
    {0x0C, 0xff9d}, // KP_Begin, the platform's Clear
    {45, 0xff9e},   // KP_Insert
    {46, 0xff9f},   // KP_Delete
};

constexpr std::size_t letterCount = 26;
constexpr std::size_t digitCount = 10;
constexpr std::size_t functionKeyCount = 24;
constexpr std::size_t tableSize =
    letterCount + digitCount + functionKeyCount + digitCount + std::size(namedKeys);

constexpr std::array<VirtualKey, tableSize> makeTable() {
    std::array<VirtualKey, tableSize> table{};
    std::size_t n = 0;
    for (uint32_t i = 0; i < letterCount; ++i)
        table[n++] = {static_cast<uint8_t>('A' + i), XK_a + i};
    for (uint32_t i = 0; i < digitCount; ++i)
        table[n++] = {static_cast<uint8_t>('0' + i), XK_0 + i};
    for (uint32_t i = 0; i < functionKeyCount; ++i)
        table[n++] = {static_cast<uint8_t>(112 + i), XK_F1 + i};
    for (uint32_t i = 0; i < digitCount; ++i)
        table[n++] = {static_cast<uint8_t>(0x60 + i), XK_KP_0 + i};
    for (const VirtualKey& key : namedKeys)
        table[n++] = key;
    return table;
}

constexpr std::array<VirtualKey, tableSize> table = makeTable();

} // namespace

uint8_t VirtualKeyFromKeysym(uint32_t keysym) {
    for (const VirtualKey& key : table)
        if (key.keysym == keysym)
            return key.vk;
    return 0;
}

uint32_t KeysymFromVirtualKey(uint8_t vk) {
    if (vk == 0)
        return 0;
    for (const VirtualKey& key : table)
        if (key.vk == vk)
            return key.keysym;
    return 0;
}

uint8_t VirtualKeyOfKeyPress(uint32_t unshifted, uint32_t shifted, bool numLock, bool shift) {
    const auto onKeypad = [](uint32_t keysym) {
        return keysym >= firstKeypadKeysym && keysym <= lastKeypadKeysym;
    };
    if (numLock && !shift && onKeypad(unshifted) && onKeypad(shifted))
        return VirtualKeyFromKeysym(shifted);
    return VirtualKeyFromKeysym(unshifted);
}
