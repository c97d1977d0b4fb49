// Capture: starting and stopping a recording, what the hooks store, the limit of the table, the stop hot
// key and closing during a recording.
#include "platform/winapi.h"
#include "recorderfixture.h"
#include "ui/ansiqt.h"
#include "ui/ttimer.h"
#include <filesystem>

namespace {

class CaptureTest : public RecorderTest {
protected:
    void tick(int times = 1) {
        for (int i = 0; i < times; ++i)
            form().TimerTimeTimer();
    }
    bool hotKeyRegistered() {
        for (const FakeBackend::HotKey& key : fake().hotKeys)
            if (key.window == form().Handle() && key.id == StopHotKeyId)
                return true;
        return false;
    }
    void startAndStopWithoutKeyLibrary() {
        form().LblHint->setText("idle");
        form().BtnStartRecClick();
        EXPECT_TRUE(messageBoxes().empty());
        EXPECT_FALSE(fake().journalRunning());
        EXPECT_FALSE(form().FMouseHooked);
        EXPECT_EQ(form().LblHint->text(), "idle");
        EXPECT_TRUE(hotKeyRegistered());
        EXPECT_TRUE(form().TimerTime->Enabled());

        form().BtnStopRECClick();
        EXPECT_FALSE(hotKeyRegistered());
        EXPECT_TRUE(form().TimerTime->Enabled()); // runs on until the shut-down
        EXPECT_FALSE(exists("C:\\rec\\1.txt"));
        EXPECT_TRUE(messageBoxes().empty());
    }
    std::string hint() { return ansiText(form().LblHint->text()); }
    bool exists(const std::string& windowsPath) const {
        return std::filesystem::exists(hostPath(windowsPath));
    }
};

TEST_F(CaptureTest, BtnStartRecClick_libraryPresent_everythingArmed) {
    EventTable[5] = keyEntry(1, 2);
    form().FReplaying = true;
    form().TimerReplay->setEnabled(true);
    form().BtnStartRecClick();

    ASSERT_EQ(fake().hotKeys.size(), 1u);
    EXPECT_EQ(fake().hotKeys[0].window, form().Handle());
    EXPECT_EQ(fake().hotKeys[0].id, 1);
    EXPECT_EQ(fake().hotKeys[0].modifiers, MOD_CONTROL | MOD_SHIFT);
    EXPECT_EQ(fake().hotKeys[0].vk, 0x51u);
    EXPECT_FALSE(form().FReplaying);
    EXPECT_EQ(CurrentTick, 1);
    EXPECT_EQ(EventIndex, -1);
    EXPECT_EQ(entryText(EventTable[5]), "0,0,0,0,0,0");
    EXPECT_TRUE(form().TimerTime->Enabled());
    EXPECT_FALSE(form().TimerReplay->Enabled());
    EXPECT_EQ(fakehooklib::state().startCalls, 1);
    EXPECT_EQ(fakehooklib::state().memo, HWND(form().MmHint2->winId()));
    EXPECT_EQ(fakehooklib::state().main, form().Handle());
    EXPECT_NE(JournalHook, 0u);
    EXPECT_TRUE(form().FMouseHooked);
    EXPECT_TRUE(fake().journalRunning());
    EXPECT_EQ(hint(), gbk("开始录制鼠标键盘操作"));
    EXPECT_TRUE(messageBoxes().empty());
}

TEST_F(CaptureTest, BtnStartRecClick_pressedTwice_restartsWithTheSameHookAndNoNewStatus) {
    form().BtnStartRecClick();
    const HHOOK firstHook = JournalHook;
    tick(3);
    fake().injectPointer(WM_LBUTTONDOWN);
    form().LblHint->setText("unchanged");
    form().BtnStartRecClick();

    EXPECT_EQ(CurrentTick, 1);
    EXPECT_EQ(EventIndex, -1);
    EXPECT_EQ(entryText(EventTable[0]), "0,0,0,0,0,0");
    EXPECT_EQ(fakehooklib::state().startCalls, 2); // the second answered 1, silently
    EXPECT_EQ(JournalHook, firstHook);
    EXPECT_EQ(form().LblHint->text(), "unchanged");
    // The hot key is still held from the first start: registering it again is no failure.
    EXPECT_TRUE(messageBoxes().empty());
    EXPECT_EQ(fake().hotKeys.size(), 1u);
    fake().injectPointer(WM_LBUTTONUP);
    EXPECT_EQ(EventIndex, 0); // one hook, one entry
}

TEST_F(CaptureTest, BtnStartRecClick_startHookStatus_messageOnlyForFailuresAndMouseStillHooked) {
    const std::vector<std::pair<uint8_t, std::vector<std::string>>> cases = {
        {0, {}},
        {1, {}},
        {2, {"the Key Hook can NOT be Started, bad"}},
        {3, {}},
        {4, {"MemoHandle is incorrect"}},
        {255, {}},
    };
    for (const auto& [status, expected] : cases) {
        fakehooklib::state().forcedStatus = status;
        fake().clear();
        form().BtnStartRecClick();
        EXPECT_EQ(messageBoxes(), expected) << int(status);
        EXPECT_TRUE(fake().journalRunning()) << int(status);
        form().BtnStopRECClick();
    }
}

TEST_F(CaptureTest, BtnStartRecClick_libraryWithoutStartHook_nothingCapturedNothingShown) {
    fakehooklib::install(fake(), false, false);
    startAndStopWithoutKeyLibrary();
}

class NoHookLibTest : public CaptureTest {
protected:
    void beforeStart() override {} // no "HookLib.dll" on this desktop
};

TEST_F(NoHookLibTest, BtnStartRecClick_libraryMissing_nothingCapturedNothingShown) {
    startAndStopWithoutKeyLibrary();
    EXPECT_EQ(form().FHookLib, 0u);
}

TEST_F(CaptureTest, JournalRecordProc_pointerMessages_storedAtTheCurrentTick) {
    form().BtnStartRecClick();
    struct Case {
        UINT message;
        int x, y;
        const char* stored; // empty: not stored
    };
    const std::vector<Case> cases = {
        {WM_MOUSEMOVE, 512, 384, "1,512,384,1,0,4"},
        {WM_LBUTTONDOWN, 9, 9, "1,0,0,2,0,5"},
        {WM_LBUTTONUP, 9, 9, "1,0,0,3,0,6"},
        {WM_RBUTTONDOWN, 9, 9, "1,0,0,4,0,7"},
        {WM_RBUTTONUP, 9, 9, "1,0,0,5,0,8"},
        {WM_MOUSEWHEEL, 9, 9, "1,0,0,6,0,9"},
        {WM_MBUTTONDOWN, 9, 9, ""},
        {WM_MBUTTONUP, 9, 9, ""},
        {WM_MOUSEHWHEEL, 9, 9, ""},
        {0x0203 /* left double click */, 9, 9, ""},
    };
    tick(2);
    int expectedIndex = -1;
    for (const Case& c : cases) {
        tick();
        fake().injectPointer(c.message, c.x, c.y);
        if (*c.stored)
            ++expectedIndex;
        ASSERT_EQ(EventIndex, expectedIndex) << std::hex << c.message;
        if (*c.stored) {
            EXPECT_EQ(entryText(EventTable[EventIndex]), c.stored) << std::hex << c.message;
        }
    }
    EXPECT_EQ(entryText(EventTable[EventIndex + 1]), "0,0,0,0,0,0");
}

TEST_F(CaptureTest, JournalRecordProc_codeOtherThanAction_storesNothing) {
    EVENTMSG event{WM_MOUSEMOVE, 1, 2, 0, 0};
    JournalRecordProc(1, 0, reinterpret_cast<LPARAM>(&event));
    EXPECT_EQ(EventIndex, -1);
    JournalRecordProc(HC_ACTION, 0, reinterpret_cast<LPARAM>(&event));
    EXPECT_EQ(entryText(EventTable[0]), "1,1,2,1,0,1");
}

TEST_F(CaptureTest, WMHookKey_keyMessage_twoMemoLinesAndAKeyEntry) {
    form().BtnStartRecClick();
    tick(6);
    recordKey(65);
    recordKey(0x141); // only the low byte is the key
    EXPECT_EQ(entryText(EventTable[0]), "0,0,0,0,65,7");
    EXPECT_EQ(entryText(EventTable[1]), "0,0,0,0,65,7");
    const std::vector<std::string> lines = memoLines(form().MmHint);
    ASSERT_GE(lines.size(), 4u);
    EXPECT_EQ(std::vector<std::string>(lines.end() - 4, lines.end()),
              (std::vector<std::string>{"按键:65", "按键:A", "按键:65", "按键:A"}));
}

TEST_F(CaptureTest, WMHookKey_outsideARecording_storedAnyway) {
    recordKey(13);
    EXPECT_EQ(EventIndex, 0);
    EXPECT_EQ(entryText(EventTable[0]), "0,0,0,0,13,1");
}

TEST_F(CaptureTest, BtnStopRECClick_afterARecording_everythingReleasedAndSaved) {
    form().BtnStartRecClick();
    tick();
    fake().injectPointer(WM_MOUSEMOVE, 10, 20);
    tick();
    recordKey(65);
    fake().injectPointer(WM_LBUTTONDOWN);
    form().TimerReplay->setEnabled(true);
    form().BtnStopRECClick();

    EXPECT_FALSE(form().TimerReplay->Enabled());
    EXPECT_FALSE(hotKeyRegistered());
    EXPECT_EQ(fakehooklib::state().stopCalls, 1);
    EXPECT_EQ(fake().loadCount("HookLib.dll"), 0);
    EXPECT_FALSE(form().FMouseHooked);
    EXPECT_EQ(JournalHook, 0u);
    EXPECT_FALSE(fake().journalRunning());
    EXPECT_FALSE(form().TimerTime->Enabled());
    EXPECT_EQ(CurrentTick, 1);
    EXPECT_EQ(EventIndex, -1);
    EXPECT_EQ(form().FLastFileName, "C:\\rec\\1.txt");
    EXPECT_EQ(hint(), gbk("自动保存鼠标键盘为") + "C:\\rec\\1.txt");
    EXPECT_EQ(listNames(), std::vector<std::string>{"1.txt"});
    EXPECT_TRUE(messageBoxes().empty());

    const std::vector<std::string> lines = fileLines("C:\\rec\\1.txt");
    ASSERT_EQ(lines.size(), 10001u);
    EXPECT_EQ(lines[0], "1,10,20,1,0,2");
    EXPECT_EQ(lines[1], "0,0,0,0,65,3");
    EXPECT_EQ(lines[2], "1,0,0,2,0,3");
    EXPECT_EQ(lines[3], "0,0,0,0,0,0");
}

TEST_F(CaptureTest, BtnStopRECClick_shorterSecondRecording_savesOnlyItsOwnEvents) {
    form().BtnStartRecClick();
    for (int i = 0; i < 5; ++i)
        fake().injectPointer(WM_MOUSEMOVE, i, i);
    form().BtnStopRECClick();
    form().BtnStartRecClick();
    recordKey(66);
    form().BtnStopRECClick();
    const std::vector<std::string> lines = fileLines("C:\\rec\\2.txt");
    ASSERT_EQ(lines.size(), 10001u);
    EXPECT_EQ(lines[0], "0,0,0,0,66,1");
    EXPECT_EQ(lines[1], "0,0,0,0,0,0");
    EXPECT_EQ(listNames(), (std::vector<std::string>{"1.txt", "2.txt"}));
}

TEST_F(CaptureTest, BtnStopRECClick_folderWithTheNextName_savedUnderTheNextFreeOneAndListedAlone) {
    std::filesystem::create_directories(hostPath("C:\\rec\\5.txt"));
    writeFile("C:\\rec\\4.txt", "0,0,0,0,0,0\r\n");
    form().RefreshRecordingList();
    form().BtnStartRecClick();
    recordKey(66);
    form().BtnStopRECClick();
    EXPECT_EQ(form().FLastFileName, "C:\\rec\\6.txt");
    EXPECT_EQ(fileLines("C:\\rec\\6.txt")[0], "0,0,0,0,66,1");
    EXPECT_TRUE(messageBoxes().empty());
    EXPECT_EQ(listNames(), (std::vector<std::string>{"4.txt", "6.txt"}));
}

TEST_F(CaptureTest, BtnStopRECClick_nothingCaptured_allZeroFile) {
    form().BtnStartRecClick();
    form().BtnStopRECClick();
    const std::vector<std::string> lines = fileLines("C:\\rec\\1.txt");
    ASSERT_EQ(lines.size(), 10001u);
    EXPECT_EQ(std::count(lines.begin(), lines.end(), "0,0,0,0,0,0"), 10001);
}

TEST_F(CaptureTest, BtnStopRECClick_neverStarted_onlyTheReplayTimerStops) {
    form().TimerReplay->setEnabled(true);
    CurrentTick = 7;
    form().BtnStopRECClick();
    EXPECT_FALSE(form().TimerReplay->Enabled());
    EXPECT_EQ(CurrentTick, 7);
    EXPECT_TRUE(messageBoxes().empty());
    EXPECT_FALSE(exists("C:\\rec\\1.txt"));
}

TEST_F(CaptureTest, BtnStopRECClick_emptyPathBox_bothMessagesAndStatusWithEmptyName) {
    form().BtnStartRecClick();
    setRecPath("");
    form().BtnStopRECClick();
    EXPECT_EQ(messageBoxes(),
              (std::vector<std::string>{gbk("请输入一个合法路径名"), gbk("不合法路径:,请重输入一个路径")}));
    EXPECT_EQ(hint(), gbk("自动保存鼠标键盘为"));
}

TEST_F(CaptureTest, BtnStopRECClick_folderOnNoDrive_saveFailsStatusNamesTheFile) {
    form().BtnStartRecClick();
    setRecPath("Q:\\x");
    form().BtnStopRECClick();
    EXPECT_EQ(messageBoxes(), std::vector<std::string>{gbk("保存失败") + "Q:\\x\\1.txt"});
    EXPECT_EQ(hint(), gbk("自动保存鼠标键盘为") + "Q:\\x\\1.txt");
}

// The event that would take entry 10000 ends the recording: stop and save first, then the message.
TEST_F(CaptureTest, Capture_10001stEvent_stopsSavesThenReportsAndDropsTheEvent) {
    for (const bool lastIsKey : {false, true}) {
        std::filesystem::remove_all(hostPath("C:\\rec"));
        fake().clear();
        form().BtnStartRecClick();
        for (int i = 0; i < EventLimit; ++i)
            fake().injectPointer(WM_MOUSEMOVE, i, 1);
        ASSERT_EQ(EventIndex, EventLimit - 1);
        ASSERT_TRUE(messageBoxes().empty());
        if (lastIsKey)
            recordKey(65);
        else
            fake().injectPointer(WM_MOUSEMOVE, -1, -1);

        EXPECT_EQ(messageBoxes(), std::vector<std::string>{gbk("超出最大录制记录")}) << lastIsKey;
        EXPECT_FALSE(fake().journalRunning());
        EXPECT_EQ(hint(), gbk("自动保存鼠标键盘为") + "C:\\rec\\1.txt");
        EXPECT_EQ(entryText(EventTable[10000]), "0,0,0,0,0,0");
        const std::vector<std::string> lines = fileLines("C:\\rec\\1.txt");
        ASSERT_EQ(lines.size(), 10001u);
        EXPECT_EQ(lines[9999], "1,9999,1,1,0,1");
        EXPECT_EQ(lines[10000], "0,0,0,0,0,0");
    }
}

// A hook that outlives the stop (the stop finds no key library) keeps calling in: the table is full once,
// and said so once, not again for every later event.
TEST_F(CaptureTest, Capture_eventsAfterAFullTableWithoutKeyLibrary_reportedOnce) {
    form().Button1Click(); // the hook alone, no library loaded
    for (int i = 0; i < EventLimit + 3; ++i)
        fake().injectPointer(WM_MOUSEMOVE, i, 1);
    EXPECT_EQ(messageBoxes(), std::vector<std::string>{gbk("超出最大录制记录")});
    EXPECT_EQ(entryText(EventTable[EventLimit]), "0,0,0,0,0,0");
    EXPECT_EQ(entryText(EventTable[EventLimit - 1]), "1,9999,1,1,0,1");
}

// A stop hands the journal the events the server still held; one of them may fill the table.
TEST_F(CaptureTest, BtnStopRECClick_tableFilledDuringTheStop_savedOnceWithoutAMessageInTheMiddle) {
    form().BtnStartRecClick();
    for (int i = 0; i < EventLimit; ++i)
        fake().injectPointer(WM_MOUSEMOVE, i, 1);
    fakehooklib::state().duringStop = [this] {
        fake().injectPointer(WM_LBUTTONDOWN);
        fake().injectPointer(WM_LBUTTONUP);
    };
    form().BtnStopRECClick();

    EXPECT_TRUE(messageBoxes().empty());
    EXPECT_EQ(fakehooklib::state().stopCalls, 1);
    EXPECT_FALSE(fake().journalRunning());
    EXPECT_EQ(hint(), gbk("自动保存鼠标键盘为") + "C:\\rec\\1.txt");
    EXPECT_EQ(listNames(), std::vector<std::string>{"1.txt"});
    const std::vector<std::string> lines = fileLines("C:\\rec\\1.txt");
    ASSERT_EQ(lines.size(), 10001u);
    EXPECT_EQ(lines[9999], "1,9999,1,1,0,1");
    EXPECT_EQ(lines[10000], "0,0,0,0,0,0");
}

// The library reports the hot key's Q behind the hot key itself, or as it stops: the stop stores it with
// the keys before it, and nothing arriving after the save changes the table.
TEST_F(CaptureTest, WMHotKey_libraryReportsQAfterTheHotKey_savedAsTheLastKeyAndTableKept) {
    for (const bool sentWhileStopping : {false, true}) {
        SCOPED_TRACE(sentWhileStopping);
        std::filesystem::remove_all(hostPath("C:\\rec"));
        form().BtnStartRecClick();
        tick();
        fake().injectPointer(WM_MOUSEMOVE, 5, 6);
        PostMessageA(form().Handle(), WM_HOOKKEY, 17, 0);
        PostMessageA(form().Handle(), WM_HOOKKEY, 16, 0);
        fake().pressHotKey(StopHotKeyId);
        if (sentWhileStopping)
            fakehooklib::state().duringStop = [this] { PostMessageA(form().Handle(), WM_HOOKKEY, 81, 0); };
        else
            PostMessageA(form().Handle(), WM_HOOKKEY, 81, 0);
        processEvents();
        fakehooklib::state().duringStop = nullptr;

        const std::vector<std::string> lines = fileLines("C:\\rec\\1.txt");
        ASSERT_EQ(lines.size(), 10001u);
        EXPECT_EQ(std::vector<std::string>(lines.begin(), lines.begin() + 5),
                  (std::vector<std::string>{"1,5,6,1,0,2", "0,0,0,0,17,2", "0,0,0,0,16,2", "0,0,0,0,81,2",
                                            "0,0,0,0,0,0"}));
        EXPECT_EQ(EventIndex, -1);
        EXPECT_EQ(entryText(EventTable[0]), "1,5,6,1,0,2");
    }
}

TEST_F(CaptureTest, ApplicationEvents1Message_cancelledJournalWhileHooked_hookPutBack) {
    form().BtnStartRecClick();
    const HHOOK first = JournalHook;
    UnhookWindowsHookEx(first); // the system drops the hook on its own
    MSG cancel{0, WM_CANCELJOURNAL, 0, 0};
    bool handled = false;
    form().ApplicationEvents1Message(cancel, handled);
    EXPECT_FALSE(handled);
    EXPECT_NE(JournalHook, 0u);
    EXPECT_NE(JournalHook, first);
    EXPECT_TRUE(form().FMouseHooked);
    fake().injectPointer(WM_RBUTTONDOWN);
    EXPECT_EQ(entryText(EventTable[0]), "1,0,0,4,0,1");
}

TEST_F(CaptureTest, ApplicationEvents1Message_cancelledJournalWithoutHook_nothingChanges) {
    MSG cancel{0, WM_CANCELJOURNAL, 0, 0};
    bool handled = false;
    form().ApplicationEvents1Message(cancel, handled);
    EXPECT_FALSE(handled);
    EXPECT_EQ(JournalHook, 0u);
    EXPECT_FALSE(fake().journalRunning());
}

TEST_F(CaptureTest, ApplicationEvents1Message_postedCancel_reachesTheFilter) {
    form().BtnStartRecClick();
    UnhookWindowsHookEx(JournalHook);
    PostMessageA(0, WM_CANCELJOURNAL, 0, 0);
    processEvents();
    EXPECT_TRUE(fake().journalRunning());
    form().BtnStopRECClick();
}

TEST_F(CaptureTest, FormClose_duringARecording_hookRemovedNothingSaved) {
    form().BtnStartRecClick();
    fake().injectPointer(WM_MOUSEMOVE, 1, 1);
    shutDown();
    EXPECT_FALSE(fake().journalRunning());
    EXPECT_EQ(fakehooklib::state().stopCalls, 0);
    EXPECT_FALSE(exists("C:\\rec\\1.txt"));
}

TEST_F(CaptureTest, RegisterStopHotKey_refused_reportedAndTheRecordingRuns) {
    fake().refuseHotKeys = true;
    form().BtnStartRecClick();
    EXPECT_EQ(messageBoxes(), std::vector<std::string>{gbk("不能设置热键")});
    EXPECT_TRUE(fake().journalRunning());
    EXPECT_TRUE(form().TimerTime->Enabled());
}

TEST_F(CaptureTest, WMHotKey_duringARecording_stopsAndSavesIt) {
    form().BtnStartRecClick();
    fake().injectPointer(WM_LBUTTONDOWN);
    fake().pressHotKey(StopHotKeyId);
    processEvents();
    EXPECT_FALSE(fake().journalRunning());
    EXPECT_FALSE(hotKeyRegistered());
    EXPECT_EQ(fileLines("C:\\rec\\1.txt").at(0), "1,0,0,2,0,1");
}

TEST_F(CaptureTest, WMHotKey_afterAPlaybackStart_stopsThePlaybackNotTheRecording) {
    form().BtnStartRecClick();
    form().BtnReplayClick(); // registers the hot key again, which it already holds
    ASSERT_TRUE(form().FReplaying);
    fake().pressHotKey(StopHotKeyId);
    processEvents();
    EXPECT_FALSE(form().TimerReplay->Enabled());
    EXPECT_FALSE(form().TimerTime->Enabled());
    EXPECT_TRUE(fake().journalRunning());
    EXPECT_TRUE(form().FMouseHooked);
    EXPECT_FALSE(exists("C:\\rec\\1.txt"));
}

TEST_F(CaptureTest, WMHotKey_otherIdentifier_ignored) {
    form().BtnStartRecClick();
    MSG other{form().Handle(), WM_HOTKEY, 2, 0};
    form().WMHotKey(other);
    EXPECT_TRUE(fake().journalRunning());
    EXPECT_TRUE(hotKeyRegistered());
}

TEST_F(CaptureTest, BtnStartRecClick_duringAPlayback_endsThePlayback) {
    form().BtnReplayClick();
    ASSERT_TRUE(form().TimerReplay->Enabled());
    form().BtnStartRecClick();
    EXPECT_FALSE(form().TimerReplay->Enabled());
    EXPECT_FALSE(form().FReplaying);
}

} // namespace
