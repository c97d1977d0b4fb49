#pragma once
// Windows virtual-key codes and the X keysyms they stand for, one table for the key capture and the
// player. Keysyms are the X protocol's numbers, so the core needs no X header.
#include <cstdint>

struct VirtualKey {
    uint8_t vk;
    uint32_t keysym; // the key's unshifted symbol on a US layout; on the keypad, either of its two
};

// The vk of an unshifted keysym, 0 when the table has none.
uint8_t VirtualKeyFromKeysym(uint32_t keysym);
// The keysym of a vk, 0 when the table has none.
uint32_t KeysymFromVirtualKey(uint8_t vk);
// The vk that a keyboard hook reports for a press of the key whose first two symbols are given: the
// first one's, except on the keypad, where Num Lock on and Shift up select the second (the digits and the
// decimal point), as they do on the platform.
uint8_t VirtualKeyOfKeyPress(uint32_t unshifted, uint32_t shifted, bool numLock, bool shift);
