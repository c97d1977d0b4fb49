#include "platform/messages.h"
#include "platform/x11/x11backend.h"
#include "platform/x11/x11hookkeyatom.h"
#include "testdesktop.h"
#include <QWidget>
#include <gtest/gtest.h>
#include <vector>

namespace {

TEST(HookKeyRelay, clientMessageOfOurType_postedToItsWindowWithItsValues) {
    std::unique_ptr<Backend> backend = makeX11Backend();
    QWidget target;
    const HWND window = target.winId();
    std::vector<MSG> received;
    messages::registerWindow(window, [&](MSG& m) { received.push_back(m); });

    GrabbingClient sender;
    sender.sendClientMessage(window, "_SOMEONE_ELSES", {2702, 1, 2});
    sender.sendClientMessage(window, hookKeyAtomName, {2702, 0x141, 0xFFFFFFFF});
    ASSERT_TRUE(waitUntil([&] { return !received.empty(); }));
    messages::unregisterWindow(window);

    // The other type came first and was left to Qt.
    ASSERT_EQ(received.size(), 1u);
    EXPECT_EQ(received[0].hwnd, window);
    EXPECT_EQ(received[0].message, 2702u);
    EXPECT_EQ(received[0].wParam, WPARAM(0x141));
    EXPECT_EQ(received[0].lParam, LPARAM(-1));
}

} // namespace
