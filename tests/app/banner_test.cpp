// The banner strip through a scripted browser engine: the first load, the check armed by completions,
// the check's geometry and picture, and the rotation's draw.
#include "apptest.h"
#include "shared/globalparam.h"
#include "shared/rotatebanner.h"
#include "ui/ttimer.h"
#include "webpanels/scriptedbrowserengine.h"
#include "webpanels/webaddresses.h"
#include "webpanels/webbrowser.h"
#include <QLabel>
#include <QTest>

namespace {

const QString PageN = QString::fromLatin1(BannerURLN);
const QString PageW = QString::fromLatin1(BannerURLW);
const QString PageF = QString::fromLatin1(BannerURLF);

class BannerTest : public AppTest {
protected:
    void SetUp() override {
        AppTest::SetUp();
        BannerWShown = false;
        engine = &ScriptedBrowserEngine::installIn(*form().WebBrowserTop);
    }

    // The first banner page completes with this body; its copy is taken.
    void loadPage(const QString& body) {
        engine->pages[PageF] = body;
        form().TimerFirstRunTimer();
        engine->completeNavigation();
        processEvents();
    }
    // The check's timer fires; the check ends when the engine has answered with the body.
    void check() {
        form().TimerCheckTopBrowserTimer();
        processEvents();
    }
    QRect browser() const { return MainForm->WebBrowserTop->geometry(); }
    QRect fitted() const {
        return QRect(-4, -4, MainForm->SbAvert->width() + 8, MainForm->SbAvert->height() + 8);
    }

    ScriptedBrowserEngine* engine = nullptr;
};

TEST_F(BannerTest, TimerFirstRunTimer_firstTick_requestsPageFOnceAndStops) {
    form().TimerFirstRunTimer();

    EXPECT_EQ(engine->requests, QStringList{PageF});
    EXPECT_FALSE(form().TimerFirstRun->Enabled());
}

TEST_F(BannerTest, TimerFirstRunTimer_requestRefused_stripStaysWaiting) {
    engine->refuseRequests = true;
    const QRect before = browser();

    form().TimerFirstRunTimer();

    EXPECT_FALSE(form().TimerFirstRun->Enabled());
    EXPECT_EQ(browser(), before);
    EXPECT_EQ(browser().top(), -2000);
    EXPECT_FALSE(form().Image48->isHidden());
}

TEST_F(BannerTest, NavigateComplete2_burstOfCompletions_oneCheckThenANewOneArmsAgain) {
    engine->pages[PageF] = "<body>banner</body>";
    form().TimerCheckTopBrowser->setInterval(20);
    form().TimerFirstRunTimer();
    const int reads = engine->bodyReads;

    // A page and two frames complete: the first arms the check, the others find it running.
    for (int i = 0; i < 3; ++i)
        engine->completeNavigation();
    processEvents();
    EXPECT_TRUE(form().TimerCheckTopBrowser->Enabled());
    fake().clock().advance(std::chrono::milliseconds(20));
    EXPECT_FALSE(form().TimerCheckTopBrowser->Enabled());
    processEvents();
    // One body copy for each completion, one asked for by the single check.
    EXPECT_EQ(engine->bodyReads - reads, 3 + 1);
    EXPECT_EQ(browser(), fitted());

    engine->completeNavigation();
    processEvents();
    EXPECT_TRUE(form().TimerCheckTopBrowser->Enabled());
}

TEST_F(BannerTest, TimerCheckTopBrowserTimer_passingPage_coversStripAndHidesImage48) {
    loadPage("<body><p>JaqVantrel 1.0 录制与重播</p></body>");

    form().TimerCheckTopBrowser->setEnabled(true);
    check();

    EXPECT_FALSE(form().TimerCheckTopBrowser->Enabled());
    EXPECT_EQ(browser(), fitted());
    EXPECT_TRUE(form().Image48->isHidden());
}

TEST_F(BannerTest, TimerCheckTopBrowserTimer_stripAtLayoutSize_browserIs897By70) {
    form().showNormal();
    form().resize(913, 600);
    processEvents();
    ASSERT_EQ(form().SbAvert->size(), QSize(889, 62));
    loadPage("<body>banner</body>");

    check();

    EXPECT_EQ(browser(), QRect(-4, -4, 897, 70));
}

TEST_F(BannerTest, TimerCheckTopBrowserTimer_pageWithErrorWord_movesBrowserAwayAndShowsImage48) {
    // The English words in any case and anywhere in the markup; the Chinese ones as code page 936 bytes.
    const QString bodies[] = {
        "<body><h1>404 Not Found</h1></body>",
        "<body><a href=\"/NOTFOUND\">banner</a></body>",
        "<body><p>无法显示网页</p></body>",
        "<body><button>取消</button></body>",
        "<body>找不到网页</body>",
    };
    for (const QString& body : bodies) {
        SCOPED_TRACE(body.toStdString());
        loadPage("<body>banner</body>");
        check();
        ASSERT_EQ(browser(), fitted());

        engine->pages[PageF] = body;
        check();

        // Left and height take it out of the strip; top and width keep the fitted values.
        EXPECT_EQ(browser(), QRect(-2000, -4, fitted().width(), -2000));
        EXPECT_FALSE(form().Image48->isHidden());
    }
}

TEST_F(BannerTest, TimerCheckTopBrowserTimer_failingFirstPage_keepsWaitingTopAndWidth) {
    const QRect waiting = browser();
    loadPage("<body>The requested URL was not found on this server.</body>");

    check();

    EXPECT_EQ(browser(), QRect(-2000, waiting.top(), waiting.width(), -2000));
}

TEST_F(BannerTest, TimerCheckTopBrowserTimer_noPageOrNoBody_leavesBrowserAndShowsImage48) {
    for (bool loaded : {false, true}) {
        SCOPED_TRACE(loaded ? "a page without a body" : "no page yet");
        if (loaded) {
            engine->pages.clear();
            form().TimerFirstRunTimer();
            engine->completeNavigation();
            processEvents();
        }
        form().WebBrowserTop->setGeometry(-4, -4, 300, 70);
        form().Image48->hide();

        check();

        EXPECT_EQ(browser(), QRect(-4, -4, 300, 70));
        EXPECT_FALSE(form().Image48->isHidden());
    }
}

TEST_F(BannerTest, TimerCheckTopBrowserTimer_bodyChangedAfterLoad_checkReadsItWhenTheEngineAnswers) {
    loadPage("<body>banner</body>");
    form().Image48->hide();
    const QRect before = browser();
    // The page's own script replaces its body after the copy was taken at completion.
    engine->pages[PageF] = "<body>无法连接</body>";

    form().TimerCheckTopBrowserTimer();
    // Nothing is decided before the engine has answered.
    EXPECT_FALSE(form().TimerCheckTopBrowser->Enabled());
    EXPECT_EQ(browser(), before);
    EXPECT_TRUE(form().Image48->isHidden());
    processEvents();

    EXPECT_EQ(browser().left(), -2000);
    EXPECT_FALSE(form().Image48->isHidden());
}

struct DrawCase {
    int draw;
    bool wShownBefore;
    const char* expected; // "N", "W" or "" for no request
};

TEST_F(BannerTest, RotateBannerWithDraw_thresholds_requestTheChosenPage) {
    const DrawCase cases[] = {
        {0, false, ""},   {18, false, ""}, {18, true, ""},   {19, false, "W"}, {19, true, "N"},
        {65, false, "W"}, {65, true, "N"}, {66, false, "N"}, {66, true, "N"},  {99, false, "N"},
    };
    for (const DrawCase& c : cases) {
        SCOPED_TRACE(testing::Message() << "draw " << c.draw << ", W shown " << c.wShownBefore);
        engine->requests.clear();
        BannerWShown = c.wShownBefore;

        RotateBannerWithDraw(form().WebBrowserTop, c.draw);

        const QString expected = QString(c.expected) == "W" ? PageW : QString(c.expected) == "N" ? PageN : "";
        EXPECT_EQ(engine->requests, expected.isEmpty() ? QStringList() : QStringList{expected});
        EXPECT_EQ(BannerWShown, c.wShownBefore || QString(c.expected) == "W");
    }
}

TEST_F(BannerTest, RotateBannerWithDraw_refusedPageW_staysUnshownAndIsDrawnAgain) {
    engine->refuseRequests = true;
    RotateBannerWithDraw(form().WebBrowserTop, 40);
    EXPECT_FALSE(BannerWShown);

    engine->refuseRequests = false;
    RotateBannerWithDraw(form().WebBrowserTop, 40);
    EXPECT_EQ(engine->requests, QStringList{PageW});
    EXPECT_TRUE(BannerWShown);
}

TEST_F(BannerTest, TimerRunAvertTimer_manyTicks_pageWAtMostOnceAndOnlyBannerPages) {
    for (int tick = 0; tick < 300; ++tick)
        form().TimerRunAvertTimer();

    EXPECT_LE(engine->requests.count(PageW), 1);
    EXPECT_EQ(engine->requests.count(PageW) + engine->requests.count(PageN), engine->requests.size());
    EXPECT_FALSE(engine->requests.isEmpty());
}

} // namespace
