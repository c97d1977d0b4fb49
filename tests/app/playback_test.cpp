// Playback: when the entries go out, what each one sends, how a playback ends, and how it shares the
// table and the counters with a recording.
#include "recorderfixture.h"
#include "ui/ansiqt.h"
#include "ui/ttimer.h"
#include <QTest>

namespace {

class PlaybackTest : public RecorderTest {
protected:
    void SetUp() override {
        RecorderTest::SetUp();
        form().RefreshRecordingList(); // an empty folder: the table in memory is played
    }
    void setTable(const std::vector<TInputEvent>& entries) {
        for (std::size_t i = 0; i < entries.size(); ++i)
            EventTable[i] = entries[i];
    }
    // Runs timer events until the playback ends or `limit` ran; gives the tick at which each synthesised
    // event went out.
    std::vector<int32_t> playTicks(int limit = 100) {
        std::vector<int32_t> ticks;
        for (int i = 0; i < limit && form().TimerReplay->Enabled(); ++i) {
            const std::size_t before = fake().synthesised.size();
            form().TimerReplayTimer();
            for (std::size_t n = before; n < fake().synthesised.size(); ++n)
                ticks.push_back(CurrentTick);
        }
        return ticks;
    }
    bool hotKeyRegistered() { return !fake().hotKeys.empty(); }
    std::vector<std::string> lastMemoLines(std::size_t count) {
        const std::vector<std::string> lines = memoLines(form().MmHint);
        if (lines.size() < count)
            return lines;
        return std::vector<std::string>(lines.end() - static_cast<std::ptrdiff_t>(count), lines.end());
    }
};

TEST_F(PlaybackTest, BtnReplayClick_start_countersZeroTimerOnHotKeyHeld) {
    CurrentTick = 50;
    EventIndex = 7;
    form().BtnReplayClick();
    EXPECT_TRUE(form().FReplaying);
    EXPECT_EQ(CurrentTick, 0);
    EXPECT_EQ(EventIndex, 0);
    EXPECT_TRUE(form().TimerReplay->Enabled());
    EXPECT_TRUE(hotKeyRegistered());
    EXPECT_TRUE(fake().synthesised.empty());
}

TEST_F(PlaybackTest, TimerReplayTimer_firstEntryAtTickOne_performedOnTheFirstEvent) {
    setTable({mouseEntry(maMove, 1, 3, 4), TInputEvent{}});
    form().BtnReplayClick();
    form().TimerReplayTimer();
    EXPECT_EQ(synthesised(), std::vector<std::string>{"move 3,4"});
    EXPECT_EQ(EventIndex, 1);
}

TEST_F(PlaybackTest, TimerReplayTimer_entriesDueAtOnce_oneATimerEvent) {
    setTable({mouseEntry(maMove, 5, 1, 1), mouseEntry(maMove, 5, 2, 2), mouseEntry(maMove, 5, 3, 3),
              mouseEntry(maMove, 6, 4, 4), mouseEntry(maMove, 20, 5, 5)});
    form().BtnReplayClick();
    const std::vector<int32_t> ticks = playTicks(20);
    EXPECT_EQ(ticks, (std::vector<int32_t>{5, 6, 7, 8, 20}));
    EXPECT_EQ(synthesised(),
              (std::vector<std::string>{"move 1,1", "move 2,2", "move 3,3", "move 4,4", "move 5,5"}));
}

TEST_F(PlaybackTest, TimerReplayTimer_negativeTick_dueAtOnce) {
    setTable({mouseEntry(maMove, -5, 7, 7)});
    form().BtnReplayClick();
    form().TimerReplayTimer();
    EXPECT_EQ(synthesised(), std::vector<std::string>{"move 7,7"});
}

TEST_F(PlaybackTest, TimerReplayTimer_mouseActions_buttonsWithoutPositionOthersNothing) {
    const std::vector<std::pair<int32_t, std::vector<std::string>>> cases = {
        {maLeftDown, {"button 2"}},
        {maLeftUp, {"button 4"}},
        {maRightDown, {"button 8"}},
        {maRightUp, {"button 16"}},
        {maWheel, {}},
        {0, {}},
        {9, {}},
        {-1, {}},
    };
    for (const auto& [action, expected] : cases) {
        fake().clear();
        setTable({mouseEntry(action, 1, 50, 60), mouseEntry(maMove, 2, 8, 9)});
        form().BtnReplayClick();
        form().TimerReplayTimer();
        EXPECT_EQ(synthesised(), expected) << action;
        EXPECT_EQ(EventIndex, 1) << action;
        form().TimerReplayTimer(); // the next entry follows as usual
        EXPECT_EQ(synthesised().back(), "move 8,9") << action;
        form().BtnStopReplayClick();
    }
}

TEST_F(PlaybackTest, TimerReplayTimer_keyCodes_lowByteSentLettersAsTheirKey) {
    const std::vector<std::pair<int32_t, int>> cases = {
        {97, 65}, {122, 90}, {65, 65}, {13, 13}, {46, 46}, {353, 65}, {32, 32}, {0x17B, 123}, {255, 255},
    };
    for (const auto& [keyCode, sent] : cases) {
        fake().clear();
        setTable({keyEntry(keyCode, 1), mouseEntry(maMove, 100)});
        form().BtnReplayClick();
        form().TimerReplayTimer();
        const std::string vk = std::to_string(sent);
        EXPECT_EQ(synthesised(), (std::vector<std::string>{"down " + vk, "up " + vk})) << keyCode;
        form().BtnStopReplayClick();
    }
}

TEST_F(PlaybackTest, TimerReplayTimer_keyEntry_logsCodeAndCharacter) {
    setTable({keyEntry(353, 1), mouseEntry(maMove, 100)});
    form().BtnReplayClick();
    form().TimerReplayTimer();
    EXPECT_EQ(lastMemoLines(2), (std::vector<std::string>{"重播按键:353", "重播按键:a"}));
}

TEST_F(PlaybackTest, TimerReplayTimer_zeroedEndEntry_stopsThenSendsKeyZero) {
    setTable({mouseEntry(maMove, 1, 1, 1), TInputEvent{}});
    form().BtnReplayClick();
    form().TimerReplayTimer();
    form().TimerReplayTimer();
    EXPECT_FALSE(form().TimerReplay->Enabled());
    EXPECT_FALSE(form().TimerTime->Enabled());
    EXPECT_FALSE(hotKeyRegistered());
    EXPECT_EQ(synthesised(), (std::vector<std::string>{"move 1,1", "down 0", "up 0"}));
    EXPECT_EQ(EventIndex, 2);
    EXPECT_TRUE(form().FReplaying);
    ASSERT_FALSE(memoLines(form().MmHint).empty());
    EXPECT_EQ(lastMemoLines(2).front(), "重播按键:0");
}

TEST_F(PlaybackTest, TimerReplayTimer_endEntryWithContent_performedAfterTheStop) {
    setTable({mouseEntry(maRightDown, 0)});
    form().BtnReplayClick();
    form().TimerReplayTimer();
    EXPECT_FALSE(form().TimerReplay->Enabled());
    EXPECT_EQ(synthesised(), std::vector<std::string>{"button 8"});
}

TEST_F(PlaybackTest, BtnReplayClick_emptyListNeverFilledTable_endsOnTheFirstEvent) {
    form().BtnReplayClick();
    EXPECT_EQ(playTicks(), std::vector<int32_t>({1, 1}));
    EXPECT_EQ(synthesised(), (std::vector<std::string>{"down 0", "up 0"}));
    EXPECT_FALSE(form().TimerReplay->Enabled());
    EXPECT_TRUE(messageBoxes().empty());
}

TEST_F(PlaybackTest, BtnReplayClick_currentListEntry_loadedAndPlayed) {
    writeFile("C:\\rec\\1.txt", "1,30,40,1,0,2\r\n0,0,0,0,65,3\r\n0,0,0,0,0,0\r\n");
    setTable({mouseEntry(maMove, 1, 9, 9), mouseEntry(maMove, 1, 9, 9), mouseEntry(maMove, 1, 9, 9),
              mouseEntry(maMove, 1, 9, 9)});
    form().RefreshRecordingList();
    form().BtnReplayClick();
    EXPECT_EQ(playTicks(), (std::vector<int32_t>{2, 3, 3, 4, 4}));
    EXPECT_EQ(synthesised(), (std::vector<std::string>{"move 30,40", "down 65", "up 65", "down 0", "up 0"}));
}

TEST_F(PlaybackTest, BtnReplayClick_whilePlaying_reloadsAndStartsOver) {
    writeFile("C:\\rec\\1.txt", "1,1,1,1,0,1\r\n1,2,2,1,0,2\r\n1,3,3,1,0,3\r\n0,0,0,0,0,0\r\n");
    form().RefreshRecordingList();
    form().BtnReplayClick();
    form().TimerReplayTimer();
    form().TimerReplayTimer();
    EventTable[0] = mouseEntry(maMove, 1, 77, 77); // replaced by the reload
    form().BtnReplayClick();
    EXPECT_EQ(CurrentTick, 0);
    EXPECT_EQ(EventIndex, 0);
    form().TimerReplayTimer();
    EXPECT_EQ(synthesised(), (std::vector<std::string>{"move 1,1", "move 2,2", "move 1,1"}));
    EXPECT_TRUE(form().TimerReplay->Enabled());
}

TEST_F(PlaybackTest, TimerReplayTimer_tableWithoutEndEntry_endsAfterTheLastEntry) {
    for (int i = 0; i < EventTableSize; ++i)
        EventTable[i] = mouseEntry(maMove, 1, i, 0);
    form().BtnReplayClick();
    const std::vector<int32_t> ticks = playTicks(EventTableSize + 10);
    EXPECT_EQ(ticks.size(), std::size_t(EventTableSize));
    EXPECT_EQ(synthesised().back(), "move 10000,0");
    EXPECT_FALSE(form().TimerReplay->Enabled());
    EXPECT_FALSE(hotKeyRegistered());
    // A stray timer event after the end reads nothing beyond the table.
    form().TimerReplayTimer();
    EXPECT_EQ(fake().synthesised.size(), std::size_t(EventTableSize));
}

TEST_F(PlaybackTest, LbDocListDblClick_eachButton_onlyTheLeftOneStartsAPlayback) {
    for (const auto& [button, plays] : {std::pair{Qt::RightButton, false}, std::pair{Qt::MiddleButton, false},
                                        std::pair{Qt::LeftButton, true}}) {
        QTest::mouseDClick(form().LbDocList->viewport(), button, Qt::NoModifier, QPoint(20, 5));
        EXPECT_EQ(form().TimerReplay->Enabled(), plays) << button;
        EXPECT_EQ(hotKeyRegistered(), plays) << button;
        EXPECT_EQ(form().FReplaying, plays) << button;
    }
}

TEST_F(PlaybackTest, WMHotKey_duringAPlayback_stopsIt) {
    setTable({mouseEntry(maMove, 1000)});
    form().BtnReplayClick();
    MSG hotKey{form().Handle(), WM_HOTKEY, WPARAM(StopHotKeyId), 0};
    form().WMHotKey(hotKey);
    EXPECT_FALSE(form().TimerReplay->Enabled());
    EXPECT_FALSE(hotKeyRegistered());
    EXPECT_TRUE(form().FReplaying);
}

// A stop between a played press and its release lets go of what the playback still holds, and of nothing
// else; by the stop button and by the hot key alike, and once.
TEST_F(PlaybackTest, BtnStopReplayClick_betweenAPlayedPressAndItsRelease_releasesTheButtonsHeld) {
    const std::vector<std::pair<std::vector<int32_t>, std::vector<std::string>>> cases = {
        {{maLeftDown}, {"button 4"}},
        {{maRightDown}, {"button 16"}},
        {{maLeftDown, maRightDown}, {"button 4", "button 16"}},
        {{maLeftDown, maLeftUp}, {}},
        {{maRightDown, maLeftDown, maRightUp}, {"button 4"}},
        {{maLeftUp, maRightUp}, {}},
        {{maMove, maWheel}, {}},
    };
    bool byHotKey = false;
    int n = 0;
    for (const auto& [actions, released] : cases) {
        std::vector<TInputEvent> entries;
        for (const int32_t action : actions)
            entries.push_back(mouseEntry(action, 1, 5, 5));
        entries.push_back(mouseEntry(maLeftUp, 1000)); // the release that the stop comes before
        setTable(entries);
        form().BtnReplayClick();
        for (std::size_t i = 0; i < actions.size(); ++i)
            form().TimerReplayTimer();
        fake().clear();
        if (byHotKey) {
            MSG hotKey{form().Handle(), WM_HOTKEY, WPARAM(StopHotKeyId), 0};
            form().WMHotKey(hotKey);
        } else {
            form().BtnStopReplayClick();
        }
        EXPECT_EQ(synthesised(), released)
            << "case " << n << (byHotKey ? " by the hot key" : " by the button");
        form().BtnStopReplayClick();
        EXPECT_EQ(synthesised(), released) << "case " << n << ", a second stop";
        byHotKey = !byHotKey;
        ++n;
    }
}

TEST_F(PlaybackTest, BtnStopReplayClick_afterwards_countersAndTableKept) {
    setTable({mouseEntry(maMove, 1, 1, 1), mouseEntry(maMove, 9, 2, 2)});
    form().BtnReplayClick();
    form().TimerReplayTimer();
    form().TimerReplayTimer();
    form().BtnStopReplayClick();
    EXPECT_EQ(CurrentTick, 2);
    EXPECT_EQ(EventIndex, 1);
    EXPECT_EQ(entryText(EventTable[1]), "1,2,2,1,0,9");
}

// A playback started during a recording: both timers count the same ticks, and the capture writes at
// the index the player moves.
TEST_F(PlaybackTest, BtnReplayClick_duringARecording_sharesTableAndCounters) {
    form().BtnStartRecClick();
    setTable({mouseEntry(maMove, 1, 5, 5), mouseEntry(maMove, 50, 6, 6)});
    form().BtnReplayClick();
    EXPECT_TRUE(form().TimerTime->Enabled());
    EXPECT_TRUE(fake().journalRunning());

    form().TimerReplayTimer(); // performs entry 0; EventIndex 1
    form().TimerTimeTimer();   // CurrentTick 2
    fake().injectPointer(WM_LBUTTONDOWN);
    EXPECT_EQ(EventIndex, 2);
    EXPECT_EQ(entryText(EventTable[2]), "1,0,0,2,0,2");
    EXPECT_EQ(entryText(EventTable[1]), "1,6,6,1,0,50"); // the entry the player waits for

    MSG hotKey{form().Handle(), WM_HOTKEY, WPARAM(StopHotKeyId), 0};
    form().WMHotKey(hotKey); // stops the playback and the tick counter, not the capture
    EXPECT_FALSE(form().TimerReplay->Enabled());
    EXPECT_FALSE(form().TimerTime->Enabled());
    EXPECT_TRUE(fake().journalRunning());
    fake().injectPointer(WM_LBUTTONUP);
    EXPECT_EQ(entryText(EventTable[3]), "1,0,0,3,0,2");
}

TEST(IsLowerLettersTest, IsLowerLetters_texts_onlyLowerCaseLettersAfterTrimming) {
    const std::vector<std::pair<std::string, bool>> cases = {
        {"", true},      {"a", true},     {"abcxyz", true},
        {" ab\t", true}, {"\x01", true},  {std::string(1, '\0'), true},
        {"A", false},    {"a b", false},  {"{", false},
        {"`", false},    {"\xe1", false},
    };
    for (const auto& [text, expected] : cases)
        EXPECT_EQ(IsLowerLetters(text), expected) << '"' << text << '"';
}

} // namespace
