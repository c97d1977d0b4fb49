// The main window's layout at the restored size, its frame pictures, the focus at start, and the window
// helpers it is built from (the alignment layout, the timer, the modal form, the event guard).
#include "apptest.h"
#include "core/inputevent.h"
#include "platform/winapi.h"
#include "ui/guarded.h"
#include "ui/modalform.h"
#include "ui/picturebutton.h"
#include "ui/skinframe.h"
#include "ui/ttimer.h"
#include "webpanels/webbrowser.h"
#include <QApplication>
#include <QKeyEvent>
#include <QTest>
#include <QTimer>
#include <QWindow>
#include <stdexcept>

using namespace std::chrono_literals;

namespace {

class LayoutTest : public AppTest {
protected:
    void SetUp() override {
        AppTest::SetUp();
        form().showNormal();
        processEvents();
    }
    QWidget* widget(const char* name) const {
        auto* found = form().findChild<QWidget*>(QString::fromLatin1(name));
        EXPECT_NE(found, nullptr) << name;
        return found;
    }
    // Place relative to the window's client area.
    QRect place(const QWidget* w) const { return {w->mapTo(&form(), QPoint(0, 0)), w->size()}; }
    QColor pixel(const QImage& image, int x, int y) const { return image.pixelColor(x, y); }
};

bool near(const QColor& a, const QColor& b) {
    return std::abs(a.red() - b.red()) <= 2 && std::abs(a.green() - b.green()) <= 2 &&
           std::abs(a.blue() - b.blue()) <= 2;
}

const QColor Line(0, 138, 216);
const QColor White(255, 255, 255);

TEST_F(LayoutTest, MainForm_restored_hasItsClientSizeAndCaption) {
    EXPECT_EQ(form().size(), QSize(913, 600));
    EXPECT_EQ(form().windowTitle(), QStringLiteral("JaqVantrel1.0"));
}

TEST_F(LayoutTest, Components_restoredSize_standAtTheirPlaces) {
    struct Case {
        const char* name;
        QRect place;
    };
    const Case cases[] = {
        // the frame: 15 px top, 11 px bottom, 10 px left, 14 px right
        {"PnlTop", {0, 0, 913, 15}},
        {"Image4", {0, 0, 14, 15}},
        {"ImgCenter", {14, 0, 885, 15}},
        {"ImgTopRight", {899, 0, 14, 15}},
        {"PnlBottom", {0, 589, 913, 11}},
        {"ImgBottomLeft2", {0, 589, 14, 11}},
        {"ImgBottomLeft", {14, 589, 885, 11}},
        {"bot", {899, 589, 14, 11}},
        {"ImgLeft", {0, 15, 10, 574}},
        {"ImgRight", {899, 15, 14, 574}},
        // the areas, within the content area at (10, 15)
        {"SbMain", {10, 15, 889, 574}},
        {"SbAvert", {10, 15, 889, 62}},
        {"Image48", {10, 15, 889, 62}},
        {"SbFileSelect", {10, 77, 889, 75}},
        {"LblHint", {10, 569, 889, 20}},
        {"SbLeft", {10, 152, 145, 417}},
        {"SbVideoLeft", {155, 152, 185, 417}},
        {"SbCenter", {340, 152, 559, 417}},
        // the folder bar
        {"Image25", {10, 77, 889, 43}},
        {"Image26", {10, 120, 889, 32}},
        {"BtnOpenDir", {10, 80, 123, 26}},
        {"SpeedButton4", {138, 80, 86, 26}},
        {"ImgTopBG", {225, 80, 744, 29}},
        {"EdtRECPath", {232, 84, 733, 22}},
        // the button column, the list in its frame, the centre
        {"BtnSartRec", {13, 154, 122, 27}},
        {"BtnStopReplay", {13, 236, 122, 27}},
        {"SpeedButton9", {13, 375, 122, 25}},
        {"Panel5", {155, 152, 185, 7}},
        {"Panel3", {155, 554, 185, 15}},
        {"Image16", {155, 159, 9, 395}},
        {"Image7", {327, 159, 13, 395}},
        {"LbDocList", {164, 159, 163, 395}},
        {"WebBrowser1", {340, 152, 559, 417}},
        {"Button1", {194, 23, 113, 25}},
    };
    for (const Case& c : cases) {
        if (QWidget* w = widget(c.name)) {
            EXPECT_EQ(place(w), c.place) << c.name;
        }
    }
}

TEST_F(LayoutTest, Button1_startUp_holdsTheFocusUnderTheBannerStrip) {
    QWidget* button = form().Button1;
    QWidget* main = button->parentWidget();
    QWidget* top = main->childAt(button->geometry().center());
    ASSERT_NE(top, nullptr);
    EXPECT_TRUE(top == form().SbAvert || form().SbAvert->isAncestorOf(top));

    form().activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&form()));
    EXPECT_EQ(QApplication::focusWidget(), button);
}

TEST_F(LayoutTest, TabKey_fromButton1_visitsNoPictureButtonAndComesBack) {
    form().activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&form()));
    ASSERT_EQ(QApplication::focusWidget(), form().Button1);
    std::vector<QWidget*> visited;
    for (int i = 0; i < 20 && (visited.empty() || QApplication::focusWidget() != form().Button1); ++i) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        visited.push_back(QApplication::focusWidget());
    }
    EXPECT_EQ(QApplication::focusWidget(), form().Button1);
    for (QWidget* w : visited)
        EXPECT_EQ(qobject_cast<PictureButton*>(w), nullptr) << w->objectName().toStdString();
    EXPECT_NE(std::find(visited.begin(), visited.end(), form().EdtRECPath), visited.end());
    EXPECT_NE(std::find(visited.begin(), visited.end(), form().LbDocList), visited.end());
}

TEST_F(LayoutTest, PictureButtons_clicked_neverTakeTheFocus) {
    const auto buttons = form().findChildren<PictureButton*>();
    EXPECT_EQ(buttons.size(), 11);
    for (PictureButton* button : buttons)
        EXPECT_EQ(button->focusPolicy(), Qt::NoFocus) << button->objectName().toStdString();

    form().activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&form()));
    QTest::mouseClick(form().BtnStopReplay, Qt::LeftButton);
    EXPECT_EQ(QApplication::focusWidget(), form().Button1);
}

TEST_F(LayoutTest, Timers_afterStartUp_haveTheirIntervalsAndStates) {
    struct Case {
        TTimer* timer;
        const char* name;
        int interval;
        bool enabled;
    };
    const Case cases[] = {
        {form().TimerTime, "TimerTime", 1, false},
        {form().TimerReplay, "TimerReplay", 1, false},
        {form().TimerFirstRun, "TimerFirstRun", 100, true}, // the start-up's last step
        {form().TimerCheckTopBrowser, "TimerCheckTopBrowser", 1000, false},
        {form().TimerRunAvert, "TimerRunAvert", 180000, true},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.timer->Interval(), c.interval) << c.name;
        EXPECT_EQ(c.timer->Enabled(), c.enabled) << c.name;
    }
}

TEST_F(LayoutTest, Centre_hiddenComponents_leaveTheBrowserTheWholeArea) {
    EXPECT_TRUE(form().MmHint2->isHidden());
    EXPECT_TRUE(form().MmHint->isHidden());
    EXPECT_TRUE(form().Panel1->isHidden());
    EXPECT_EQ(form().MmHint2->toPlainText(), QStringLiteral("Memo1"));
    EXPECT_EQ(form().MmHint->toPlainText(), QStringLiteral("Memo2"));
    // Its native window is what the keyboard hook library is handed.
    EXPECT_NE(form().MmHint2->internalWinId(), 0u);

    // Shown, the memo takes its 34 pixels from the bottom of the centre.
    form().MmHint2->show();
    processEvents();
    EXPECT_EQ(place(form().MmHint2), QRect(340, 535, 559, 34));
    EXPECT_EQ(place(form().WebBrowser1), QRect(340, 152, 559, 383));
    form().MmHint2->hide();
    processEvents();
    EXPECT_EQ(place(form().WebBrowser1), QRect(340, 152, 559, 417));
}

TEST_F(LayoutTest, LbDocList_entries_areExtendedSelectionUnsortedAndThirteenPixelsHigh) {
    QListWidget* list = form().LbDocList;
    EXPECT_EQ(list->selectionMode(), QAbstractItemView::ExtendedSelection);
    list->addItems({QStringLiteral("2.txt"), QStringLiteral("10.txt"), QStringLiteral("1.txt")});
    EXPECT_EQ(list->item(0)->text(), QStringLiteral("2.txt"));
    EXPECT_EQ(list->visualItemRect(list->item(1)).height(), 13);
    EXPECT_EQ(list->visualItemRect(list->item(1)).top(), 13);
}

TEST_F(LayoutTest, Frame_restoredSize_drawsItsLineFourInFiveBelowAndTwoAbove) {
    const QImage image = form().grab().toImage();
    ASSERT_EQ(image.size(), QSize(913, 600));
    struct Case {
        int x, y;
        QColor colour;
    };
    const Case cases[] = {
        {3, 300, White},   {4, 300, Line},    {5, 300, WindowColour()},   // left
        {909, 300, White}, {908, 300, Line},  {907, 300, WindowColour()}, // right
        {400, 4, White},   {400, 5, Line},    {400, 6, WindowColour()},   // top
        {400, 598, White}, {400, 597, Line},  {400, 596, WindowColour()}, // bottom
        {0, 0, White},     {912, 599, White},                             // outside the corners' curves
    };
    for (const Case& c : cases)
        EXPECT_TRUE(near(pixel(image, c.x, c.y), c.colour))
            << c.x << "," << c.y << ": " << pixel(image, c.x, c.y).name().toStdString();
}

TEST_F(LayoutTest, Frame_clientWiderAndTallerThanItsPictures_showsThePanelColoursBeyond) {
    form().resize(1500, 1100);
    processEvents();
    const QImage image = form().grab().toImage();
    ASSERT_EQ(image.size(), QSize(1500, 1100));
    struct Case {
        int x, y;
        QColor colour;
    };
    const Case cases[] = {
        {1293, 5, Line},          // the top edge picture's last column (14 + 1280 - 1)
        {1294, 5, StripColour()}, // past it, the panel
        {1488, 5, Line},          // the top-right corner picture, before its curve
        {1495, 300, Line},        // the right edge
        {1293, 1097, Line},       // the same along the bottom
        {1294, 1097, StripColour()},
        {4, 1038, Line},           // the left edge picture's last row (15 + 1024 - 1)
        {4, 1039, WindowColour()}, // past it, the window
    };
    for (const Case& c : cases)
        EXPECT_TRUE(near(pixel(image, c.x, c.y), c.colour))
            << c.x << "," << c.y << ": " << pixel(image, c.x, c.y).name().toStdString();
}

// --- the timer

TEST(TTimerSchedule, delayToNext_table_dueWholeIntervalsAfterEnablingAndZeroWhenLate) {
    struct Case {
        std::chrono::nanoseconds since;
        long long delivered;
        int interval;
        std::chrono::milliseconds delay;
    };
    const Case cases[] = {
        {0ns, 0, 1, 1ms},           {400us, 0, 1, 1ms}, // part of a millisecond left counts as a whole one
        {1ms, 0, 1, 0ms},                               // due now
        {3500us, 0, 1, 0ms},                            // late: at once, not one interval from now
        {3500us, 3, 1, 1ms},                            // the fourth event is due at 4 ms
        {999ms, 999, 1, 1ms},                           // a thousand events later, still on the grid
        {1004ms, 999, 1, 0ms},                          // behind by 4 events: catching up
        {0ns, 0, 180000, 180000ms}, {100ms, 1, 100, 100ms}, {250ms, 1, 100, 0ms},
    };
    for (const Case& c : cases)
        EXPECT_EQ(TTimer::delayToNext(c.since, c.delivered, c.interval), c.delay)
            << c.since.count() << "ns after, " << c.delivered << " delivered, every " << c.interval;
}

// Each timer test has a fake backend of its own, whose clock moves only when the test moves it.
class TTimerTest : public ::testing::Test {
protected:
    void SetUp() override {
        auto fake = std::make_unique<FakeBackend>();
        m_clock = &fake->clock();
        setBackend(std::move(fake));
    }
    void TearDown() override { setFailureHandler({}); }
    void advance(std::chrono::milliseconds duration) { m_clock->advance(duration); }
    FakeClock& clock() { return *m_clock; }

private:
    FakeClock* m_clock = nullptr;
};

TEST_F(TTimerTest, setEnabled_trueWhileRunning_doesNotRestart) {
    TTimer timer(nullptr, 1, true);
    advance(3ms);
    ASSERT_EQ(timer.EventsSinceStart(), 3);
    timer.setEnabled(true);
    timer.setInterval(1);
    advance(1ms);
    EXPECT_EQ(timer.EventsSinceStart(), 4); // still on the first schedule

    int calls = 0;
    timer.OnTimer = [&] { ++calls; };
    timer.setEnabled(false);
    advance(5ms);
    EXPECT_EQ(calls, 0);
    timer.setEnabled(true);
    EXPECT_EQ(timer.EventsSinceStart(), 0);
    advance(2ms);
    EXPECT_EQ(calls, 2);
}

TEST_F(TTimerTest, OnTimer_eventsDueWholeIntervalsAfterEnabling_neverEarly) {
    TTimer timer(nullptr, 100, false);
    std::vector<long long> times; // ms since enabling
    const auto enabled = clock().now();
    timer.OnTimer = [&] {
        times.push_back(
            std::chrono::duration_cast<std::chrono::milliseconds>(clock().now() - enabled).count());
    };
    timer.setEnabled(true);
    advance(99ms);
    EXPECT_TRUE(times.empty());
    advance(201ms);
    EXPECT_EQ(times, (std::vector<long long>{100, 200, 300}));
}

TEST_F(TTimerTest, OnTimer_handlerOverrunsTheInterval_lateEventsCatchUpAndTheScheduleHolds) {
    TTimer timer(nullptr, 1, true);
    timer.OnTimer = [&] {
        if (timer.EventsSinceStart() == 2)
            Sleep(5); // the third event is due 1 ms later, the next ones have passed too
    };
    advance(20ms);
    // One event a millisecond all the same: the late ones came at once instead of pushing the rest back.
    EXPECT_EQ(timer.EventsSinceStart(), 20);
}

TEST_F(TTimerTest, OnTimer_disablesItsOwnTimer_getsNoFurtherEvent) {
    TTimer timer(nullptr, 1, true);
    int calls = 0;
    timer.OnTimer = [&] {
        ++calls;
        timer.setEnabled(false);
    };
    advance(100ms);
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(clock().pending(), 0u);
}

TEST_F(TTimerTest, Interval_zero_givesNoEvents) {
    TTimer timer(nullptr, 0, true);
    int calls = 0;
    timer.OnTimer = [&] { ++calls; };
    advance(1000ms);
    EXPECT_EQ(calls, 0);
    EXPECT_TRUE(timer.Enabled());
}

TEST_F(TTimerTest, OnTimer_throws_failureHandlerDropsItAndTheTimerGoesOn) {
    int failures = 0;
    setFailureHandler([&] { ++failures; });
    TTimer timer(nullptr, 1, true);
    int calls = 0;
    timer.OnTimer = [&] {
        if (++calls % 2)
            throw std::runtime_error("failure");
        throw 42; // not even an exception class
    };
    advance(4ms);
    EXPECT_EQ(calls, 4);
    EXPECT_EQ(failures, 4);
    EXPECT_TRUE(timer.Enabled());
}

// An event for the thread to handle: a deferred timer delivers what is due before it.
void handleAnEvent(const std::function<void()>& handler = [] {}) {
    QObject receiver;
    QMetaObject::invokeMethod(&receiver, handler, Qt::QueuedConnection);
    QCoreApplication::processEvents();
}

TEST_F(TTimerTest, deferred_eventHandled_dueEventsDeliveredBeforeIt) {
    TTimer timer(nullptr, 1, false);
    timer.setDeferred(true);
    int calls = 0;
    timer.OnTimer = [&] { ++calls; };
    timer.setEnabled(true);
    advance(5ms);
    EXPECT_EQ(calls, 0) << "no wake of its own for them";

    int seen = -1;
    handleAnEvent([&] { seen = calls; });
    EXPECT_EQ(seen, 5);
    EXPECT_EQ(timer.EventsSinceStart(), 5);

    advance(3ms);
    timer.setEnabled(false);
    handleAnEvent();
    EXPECT_EQ(calls, 5);
}

TEST_F(TTimerTest, deferred_nothingHandled_wakesOnceAThousandIntervals) {
    TTimer timer(nullptr, 1, true);
    timer.setDeferred(true);
    int calls = 0;
    timer.OnTimer = [&] { ++calls; };
    advance(999ms);
    EXPECT_EQ(calls, 0);
    advance(1ms);
    EXPECT_EQ(calls, 1000);
}

TEST_F(TTimerTest, deferred_handlerDisablesItsTimer_noFurtherCall) {
    TTimer timer(nullptr, 1, true);
    timer.setDeferred(true);
    int calls = 0;
    timer.OnTimer = [&] {
        ++calls;
        timer.setEnabled(false);
    };
    advance(3ms);
    handleAnEvent();
    EXPECT_EQ(calls, 1);
}

TEST(Guarded, runGuarded_failureHandlerThrowsToo_nothingEscapes) {
    setFailureHandler([] { throw std::runtime_error("in the handler"); });
    EXPECT_NO_THROW(runGuarded([] { throw std::logic_error("in the event"); }));
    setFailureHandler({});
    EXPECT_NO_THROW(runGuarded([] { throw std::logic_error("no handler set"); }));
}

// --- the modal form

TEST(TModalForm, ShowModal_endedByCloseTheCloseBoxOrNotByEscape_returnsCancelAndHides) {
    TModalForm dialog(nullptr);
    const std::function<void()> endings[] = {
        [&] { dialog.Close(); },
        [&] { dialog.close(); }, // the title bar's close box
        [&] {
            QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
            QApplication::sendEvent(&dialog, &escape);
            // Escape left it open; Close ends it.
            EXPECT_TRUE(dialog.isVisible());
            dialog.Close();
        },
    };
    for (const auto& end : endings) {
        QTimer::singleShot(0, &dialog, end);
        EXPECT_EQ(dialog.ShowModal(), TModalForm::mrCancel);
        EXPECT_FALSE(dialog.isVisible());
    }
}

} // namespace

namespace {

TEST_F(LayoutTest, WindowMessages_windowMadeAnew_reachTheFormUnderTheOldAndTheNewHandle) {
    const HWND before = form().Handle();
    form().windowHandle()->destroy();
    form().windowHandle()->create();
    const HWND after = form().Handle();
    ASSERT_NE(before, after);

    PostMessageA(before, WM_HOOKKEY, 'A', 0);
    PostMessageA(after, WM_HOOKKEY, 'B', 0);
    processEvents();
    EXPECT_EQ(EventIndex, 1);
    EXPECT_EQ(EventTable[0].KeyCode, 'A');
    EXPECT_EQ(EventTable[1].KeyCode, 'B');
}

} // namespace
