#pragma once
// Key handlers take the key as a virtual-key code, as the recordings and the hook library do; Qt gives
// its own key numbers. This is the one place that turns one into the other.
class QKeyEvent;

constexpr int VK_RETURN = 0x0D;
constexpr int VK_DELETE = 0x2E;

// The virtual-key code of the key pressed; 0 for a key that has none.
int virtualKey(const QKeyEvent& event);
