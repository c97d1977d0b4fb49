// The virtual-key codes the program's own windows hand their key handlers, from Qt's key numbers.
#include "ui/qtkeyvirtualkey.h"
#include <QKeyEvent>
#include <gtest/gtest.h>

namespace {

struct KeyCase {
    int key;              // Qt's
    quint32 nativeKeysym; // what the xcb platform passes on; 0 where a platform gives none
    int vk;
};

TEST(QtKeyVirtualKey, virtualKey_keyTable_windowsCodesOrZero) {
    const KeyCase cases[] = {
        {Qt::Key_A, 0x61, 0x41},
        {Qt::Key_Z, 0x7a, 0x5A},
        {Qt::Key_0, 0x30, 0x30},
        {Qt::Key_9, 0x39, 0x39},
        {Qt::Key_F1, 0xffbe, 0x70},
        {Qt::Key_F12, 0xffc9, 0x7B},
        {Qt::Key_F24, 0, 0x87},
        {Qt::Key_Backspace, 0, 0x08},
        {Qt::Key_Tab, 0, 0x09},
        {Qt::Key_Backtab, 0, 0x09},
        {Qt::Key_Return, 0, VK_RETURN},
        {Qt::Key_Enter, 0, VK_RETURN},
        {Qt::Key_Shift, 0, 0x10},
        {Qt::Key_Control, 0, 0x11},
        {Qt::Key_Alt, 0, 0x12},
        {Qt::Key_Pause, 0, 0x13},
        {Qt::Key_CapsLock, 0, 0x14},
        {Qt::Key_Escape, 0, 0x1B},
        {Qt::Key_Space, 0, 0x20},
        {Qt::Key_PageUp, 0, 0x21},
        {Qt::Key_PageDown, 0, 0x22},
        {Qt::Key_End, 0, 0x23},
        {Qt::Key_Home, 0, 0x24},
        {Qt::Key_Left, 0, 0x25},
        {Qt::Key_Up, 0, 0x26},
        {Qt::Key_Right, 0, 0x27},
        {Qt::Key_Down, 0, 0x28},
        {Qt::Key_Insert, 0, 0x2D},
        {Qt::Key_Delete, 0, VK_DELETE},
        // Punctuation goes through the keysym: without one it has no code.
        {Qt::Key_Comma, 0x2c, 0xBC},
        {Qt::Key_Slash, 0x2f, 0xBF},
        {Qt::Key_Comma, 0, 0},
        {Qt::Key_Menu, 0, 0},
        {Qt::Key_F25, 0, 0},
    };
    for (const KeyCase& c : cases) {
        const QKeyEvent event(QEvent::KeyPress, c.key, Qt::NoModifier, 0, c.nativeKeysym, 0);
        EXPECT_EQ(virtualKey(event), c.vk)
            << "Qt key 0x" << std::hex << c.key << ", keysym 0x" << c.nativeKeysym;
    }
}

} // namespace
