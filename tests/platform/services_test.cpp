#include "platform/messages.h"
#include "platform/winapi.h"
#include "platformtest.h"

namespace {

using Kind = FakeBackend::Synthesised::Kind;

class ServicesTest : public PlatformTest {
protected:
    std::vector<Kind> kinds() {
        std::vector<Kind> result;
        for (const auto& event : fake().synthesised)
            result.push_back(event.kind);
        return result;
    }
};

void noProc() {}

} // namespace

TEST_F(ServicesTest, cursorAndInputSynthesis_delegateToTheDesktop) {
    EXPECT_TRUE(SetCursorPos(100, 200));
    POINT point{};
    EXPECT_TRUE(GetCursorPos(&point));
    EXPECT_EQ(point.x, 100);
    EXPECT_EQ(point.y, 200);
    EXPECT_FALSE(GetCursorPos(nullptr));

    keybd_event(65, 0, 0, 0);
    keybd_event(65, 0, KEYEVENTF_KEYUP, 0);
    ASSERT_EQ(kinds(), (std::vector<Kind>{Kind::CursorPos, Kind::KeyDown, Kind::KeyUp}));
    EXPECT_EQ(fake().synthesised[1].vk, 65);
    EXPECT_EQ(fake().synthesised[2].vk, 65);
}

TEST_F(ServicesTest, mouseEvent_flags_onlyTheFourButtonFlagsInOrder) {
    constexpr DWORD MOUSEEVENTF_MOVE = 0x0001, MOUSEEVENTF_MIDDLEDOWN = 0x0020, MOUSEEVENTF_WHEEL = 0x0800;
    mouse_event(MOUSEEVENTF_LEFTDOWN, 0, 0, 0, 0);
    mouse_event(MOUSEEVENTF_RIGHTUP | MOUSEEVENTF_RIGHTDOWN, 0, 0, 0, 0);
    mouse_event(MOUSEEVENTF_MOVE | MOUSEEVENTF_MIDDLEDOWN | MOUSEEVENTF_WHEEL, 5, 5, 120, 0);
    std::vector<DWORD> flags;
    for (const auto& event : fake().synthesised)
        flags.push_back(event.kind == Kind::MouseButton ? event.flag : 0xFFFF);
    EXPECT_EQ(flags, (std::vector<DWORD>{MOUSEEVENTF_LEFTDOWN, MOUSEEVENTF_RIGHTDOWN, MOUSEEVENTF_RIGHTUP}));
}

TEST_F(ServicesTest, registerHotKey_takenOrRefused_fails) {
    EXPECT_TRUE(RegisterHotKey(7, 1, MOD_CONTROL | MOD_SHIFT, 0x51));
    EXPECT_TRUE(RegisterHotKey(7, 1, MOD_CONTROL | MOD_SHIFT, 0x51)) << "the same key again";
    EXPECT_FALSE(RegisterHotKey(7, 1, MOD_ALT, 0x51)) << "another key under the same window and id";
    EXPECT_TRUE(RegisterHotKey(8, 1, MOD_ALT, 0x51));
    EXPECT_TRUE(UnregisterHotKey(7, 1));
    EXPECT_FALSE(UnregisterHotKey(7, 1));
    EXPECT_FALSE(UnregisterHotKey(7, 2));
    fake().refuseHotKeys = true;
    EXPECT_FALSE(RegisterHotKey(7, 1, MOD_CONTROL | MOD_SHIFT, 0x51));
    ASSERT_EQ(fake().hotKeys.size(), 1u);
    EXPECT_EQ(fake().hotKeys[0].window, 8u);
}

TEST_F(ServicesTest, pressHotKey_registered_postsWmHotKeyToItsWindow) {
    std::vector<MSG> received;
    messages::registerWindow(7, [&](MSG& message) { received.push_back(message); });
    fake().pressHotKey(1);
    ASSERT_TRUE(RegisterHotKey(7, 1, MOD_CONTROL | MOD_SHIFT, 0x51));
    fake().pressHotKey(2);
    fake().pressHotKey(1);
    messages::dispatchPending();
    messages::unregisterWindow(7);
    ASSERT_EQ(received.size(), 1u);
    EXPECT_EQ(received[0].message, WM_HOTKEY);
    EXPECT_EQ(received[0].wParam, 1u);
}

TEST_F(ServicesTest, loadLibrary_countedLoads_moduleGoneOnceEveryLoadIsUndone) {
    fake().addModule("HookLib.dll", {{{"StartHook", noProc}, {"StopHook", noProc}}});
    const HMODULE first = LoadLibraryA("HookLib.dll");
    const HMODULE second = LoadLibraryA("hooklib.DLL");
    ASSERT_NE(first, 0u);
    EXPECT_EQ(first, second);
    EXPECT_EQ(fake().loadCount("HookLib.dll"), 2);
    EXPECT_EQ(GetProcAddress(first, "StartHook"), noProc);
    EXPECT_EQ(GetProcAddress(first, "starthook"), nullptr) << "procedure names keep their case";

    EXPECT_TRUE(FreeLibrary(first));
    EXPECT_EQ(GetProcAddress(first, "StopHook"), noProc);
    EXPECT_TRUE(FreeLibrary(first));
    EXPECT_EQ(fake().loadCount("HookLib.dll"), 0);
    EXPECT_EQ(GetProcAddress(first, "StopHook"), nullptr);
    EXPECT_FALSE(FreeLibrary(first));
}

TEST_F(ServicesTest, loadLibrary_unknownModuleOrNullHandle_givesNothing) {
    EXPECT_EQ(LoadLibraryA("Missing.dll"), 0u);
    EXPECT_EQ(LoadLibraryA(""), 0u);
    EXPECT_EQ(GetProcAddress(0, "StartHook"), nullptr);
    EXPECT_FALSE(FreeLibrary(0));
    EXPECT_NE(HInstance(), 0u);
}

TEST_F(ServicesTest, showMessage_text_reachesTheDesktopUnchanged) {
    ShowMessage("\xB2\xBB\xC4\xDC\xC9\xE8\xD6\xC3\xC8\xC8\xBC\xFC");
    EXPECT_EQ(fake().messageBoxes,
              std::vector<std::string>{"\xB2\xBB\xC4\xDC\xC9\xE8\xD6\xC3\xC8\xC8\xBC\xFC"});
}
