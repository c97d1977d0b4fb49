#include "keysymvirtualkey.h"

#include <array>
#include <cstddef>

namespace {

constexpr uint32_t XK_a = 0x61;
constexpr uint32_t XK_0 = 0x30;
constexpr uint32_t XK_F1 = 0xffbe;

// Keys whose codes do not follow a run. Where two keysyms share a vk, the first is the one the player
// presses (the left Shift, Ctrl and Alt keys; the main Enter key).
constexpr VirtualKey namedKeys[] = {
    {13, 0xff0d}, // Return
    {8, 0xff08},  // BackSpace
    {9, 0xff09},  // Tab
    {27, 0xff1b}, // Escape
    {32, 0x20},   // space
    {46, 0xffff}, // Delete
    {45, 0xff63}, // Insert
    {37, 0xff51}, // Left
    {38, 0xff52}, // Up
    {39, 0xff53}, // Right
    {40, 0xff54}, // Down
    {36, 0xff50}, // Home
    {35, 0xff57}, // End
    {33, 0xff55}, // Prior (Page Up)
    {34, 0xff56}, // Next (Page Down)
    {16, 0xffe1}, // Shift_L
    {16, 0xffe2}, // Shift_R
    {17, 0xffe3}, // Control_L
    {17, 0xffe4}, // Control_R
    {18, 0xffe9}, // Alt_L
    {18, 0xffea}, // Alt_R
    {0xBA, 0x3b}, // semicolon
    {0xBB, 0x3d}, // equal
    {0xBC, 0x2c}, // comma
    {0xBD, 0x2d}, // minus
    {0xBE, 0x2e}, // period
    {0xBF, 0x2f}, // slash
    {0xC0, 0x60}, // grave
    {0xDB, 0x5b}, // bracketleft
    {0xDC, 0x5c}, // backslash
    {0xDD, 0x5d}, // bracketright
    {0xDE, 0x27}, // apostrophe
    // Of the keypad only Enter: the others' unshifted symbols are the cursor keys whatever NumLock says,
    // so a keypad digit would be replayed as a cursor movement.
    {13, 0xff8d}, // KP_Enter
};

constexpr std::size_t letterCount = 26;
constexpr std::size_t digitCount = 10;
constexpr std::size_t functionKeyCount = 12;
constexpr std::size_t tableSize = letterCount + digitCount + functionKeyCount + std::size(namedKeys);

constexpr std::array<VirtualKey, tableSize> makeTable() {
    std::array<VirtualKey, tableSize> table{};
    std::size_t n = 0;
    for (uint32_t i = 0; i < letterCount; ++i)
        table[n++] = {static_cast<uint8_t>('A' + i), XK_a + i};
    for (uint32_t i = 0; i < digitCount; ++i)
        table[n++] = {static_cast<uint8_t>('0' + i), XK_0 + i};
    for (uint32_t i = 0; i < functionKeyCount; ++i)
        table[n++] = {static_cast<uint8_t>(112 + i), XK_F1 + i};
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
