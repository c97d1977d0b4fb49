// The hidden test panel: the journal hook buttons, the keyboard hook library buttons, the synthesis
// buttons and the memo load.
#include "core/failure.h"
#include "recorderfixture.h"
#include "ui/ttimer.h"
#include <QApplication>
#include <QTest>

namespace {

class TestPanelTest : public RecorderTest {};

TEST_F(TestPanelTest, Button1_keyPressRightAfterStartUp_installsTheHookThenRefusesAgain) {
    for (const Qt::Key key : {Qt::Key_Space, Qt::Key_Return}) {
        form().Button2Click();
        fake().clear();
        form().activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&form()));
        ASSERT_EQ(QApplication::focusWidget(), form().Button1);

        QTest::keyClick(QApplication::focusWidget(), key);
        EXPECT_TRUE(form().FMouseHooked) << key;
        EXPECT_TRUE(fake().journalRunning()) << key;
        EXPECT_TRUE(messageBoxes().empty()) << key;

        QTest::keyClick(QApplication::focusWidget(), key);
        EXPECT_EQ(messageBoxes(),
                  std::vector<std::string>{"Mouse is already being Journaled, can not restart"})
            << key;
    }
}

TEST_F(TestPanelTest, Button1Click_hookInstalled_storesMouseEventsAtTheStandingTick) {
    CurrentTick = 42;
    form().Button1Click();
    ASSERT_NE(JournalHook, 0u);
    fake().injectPointer(WM_MOUSEMOVE, 3, 4);
    fake().injectPointer(WM_RBUTTONUP);
    EXPECT_EQ(entryText(EventTable[0]), "1,3,4,1,0,42");
    EXPECT_EQ(entryText(EventTable[1]), "1,0,0,5,0,42");
    EXPECT_EQ(CurrentTick, 42);
    EXPECT_FALSE(form().TimerTime->Enabled());
    EXPECT_TRUE(fake().hotKeys.empty());
}

TEST_F(TestPanelTest, Button1Click_journalRefused_reportedAndNotHooked) {
    fake().refuseJournal = true;
    form().Button1Click();
    EXPECT_EQ(messageBoxes(), std::vector<std::string>{"No Journal Hook availible"});
    EXPECT_FALSE(form().FMouseHooked);
    EXPECT_EQ(JournalHook, 0u);
}

TEST_F(TestPanelTest, Button2Click_withAndWithoutHook_hookGoneNoMessage) {
    form().Button2Click();
    EXPECT_FALSE(form().FMouseHooked);
    EXPECT_EQ(JournalHook, 0u);
    form().Button1Click();
    form().Button2Click();
    EXPECT_FALSE(form().FMouseHooked);
    EXPECT_EQ(JournalHook, 0u);
    EXPECT_FALSE(fake().journalRunning());
    EXPECT_TRUE(messageBoxes().empty());
}

TEST_F(TestPanelTest, Button3Click_startHookStatus_itsMessage) {
    const std::vector<std::pair<uint8_t, std::vector<std::string>>> cases = {
        {0, {"the Key Hook was Started, good"}},
        {1, {"the Key Hook was already Started"}},
        {2, {"the Key Hook can NOT be Started, bad"}},
        {3, {}},
        {4, {"MemoHandle is incorrect"}},
        {5, {}},
    };
    for (const auto& [status, expected] : cases) {
        fakehooklib::state().forcedStatus = status;
        fake().clear();
        form().Button3Click();
        EXPECT_EQ(messageBoxes(), expected) << int(status);
    }
    EXPECT_EQ(fakehooklib::state().memo, HWND(form().MmHint2->winId()));
    EXPECT_EQ(fakehooklib::state().main, form().Handle());
}

TEST_F(TestPanelTest, Button3Click_libraryWithoutStartHook_nothingShown) {
    fakehooklib::install(fake(), false, true);
    form().Button3Click();
    EXPECT_TRUE(messageBoxes().empty());
    EXPECT_EQ(fake().loadCount("HookLib.dll"), 1);
}

// Every Button3 press loads the library once more; every Button4 press undoes one load.
TEST_F(TestPanelTest, Button4Click_loadsCounted_stopsUntilEveryLoadIsUndone) {
    form().Button3Click();
    form().Button3Click();
    EXPECT_EQ(fake().loadCount("HookLib.dll"), 2);
    fake().clear();

    form().Button4Click();
    EXPECT_EQ(messageBoxes(), std::vector<std::string>{"Hook was stoped"});
    EXPECT_EQ(fake().loadCount("HookLib.dll"), 1);

    form().Button4Click(); // StopHook now answers False: released all the same
    EXPECT_EQ(messageBoxes().size(), 1u);
    EXPECT_EQ(fake().loadCount("HookLib.dll"), 0);

    form().Button4Click();
    EXPECT_EQ(messageBoxes().back(), "Stop Hook DLL Mem Addy not found");
    EXPECT_EQ(fakehooklib::state().stopCalls, 2);
}

TEST_F(TestPanelTest, Button4Click_neverLoaded_notFound) {
    form().Button4Click();
    EXPECT_EQ(messageBoxes(), std::vector<std::string>{"Stop Hook DLL Mem Addy not found"});
}

TEST_F(TestPanelTest, SynthesisButtons_click_sendTheirInput) {
    form().Button5Click();
    fake().cursor = {30, 40};
    form().Button6Click();
    form().Button7Click();
    EXPECT_EQ(synthesised(), (std::vector<std::string>{"down 65", "up 65", "move 130,140", "move 10,10",
                                                       "button 2", "button 4"}));
}

TEST_F(TestPanelTest, Button8Click_file_loadedLineByLine) {
    writeFile("C:\\JaqSoft\\qm\\1.txt", "first\r\n" + gbk("第二") + "\nthird\r\r\nlast");
    form().Button8Click();
    EXPECT_EQ(memoLines(form().MmHint2), (std::vector<std::string>{"first", "第二", "third", "", "last"}));
}

TEST_F(TestPanelTest, Button8Click_missingFile_memoEmptiedFailurePassedOn) {
    form().MmHint2->setPlainText("Memo1");
    EXPECT_THROW(form().Button8Click(), Failure);
    EXPECT_EQ(form().MmHint2->toPlainText(), "");
}

TEST_F(TestPanelTest, KeyHandlers_keys_theirMessages) {
    form().Edit1Click();
    form().Edit1KeyDown(65, Qt::NoModifier);
    EXPECT_TRUE(messageBoxes().empty());
    form().Edit1KeyDown(13, Qt::NoModifier);
    form().Edit1KeyDown(13, Qt::ShiftModifier | Qt::ControlModifier);
    form().MmHint2KeyDown(65, Qt::NoModifier);
    EXPECT_EQ(messageBoxes(), (std::vector<std::string>{"aaa", "aaa", "sf"}));
}

} // namespace
