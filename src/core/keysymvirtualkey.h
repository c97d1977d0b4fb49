#pragma once
// Windows virtual-key codes and the X keysyms they stand for, one table for the key capture and the
// player. Keysyms are the X protocol's numbers, so the core needs no X header.
#include <cstdint>

struct VirtualKey {
    uint8_t vk;
    uint32_t keysym; // the key's unshifted symbol on a US layout
};

// The vk of an unshifted keysym, 0 when the table has none.
uint8_t VirtualKeyFromKeysym(uint32_t keysym);
// The keysym of a vk, 0 when the table has none.
uint32_t KeysymFromVirtualKey(uint8_t vk);
