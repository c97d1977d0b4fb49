// The banner strip and the exit page with the real browser engine, loading our own site from a server
// on the loopback address.
#include "apptest.h"
#include "rununtil.h"
#include "shared/globalparam.h"
#include "testwebserver.h"
#include "ui/ttimer.h"
#include "webpanels/webaddresses.h"
#include "webpanels/webbrowser.h"
#include <QLabel>
#include <QTcpServer>

namespace {

// A page load, the body copy and the check take well under this on an idle machine.
constexpr int LoadWait = 30000;

class WebEngineTest : public AppTest {
protected:
    void SetUp() override {
        AppTest::SetUp();
        ASSERT_TRUE(server.listening());
        // The built-in addresses name a host that is not ours; the test asks for its own server's pages.
        form().TimerFirstRun->setEnabled(false);
        // The check's second only waits for a page's frames; a shorter one keeps the test quick.
        form().TimerCheckTopBrowser->setInterval(200);
    }

    // Loads path into the banner browser and waits until the check has placed the browser: over the
    // strip (the page passes) or out of it (the page fails).
    bool loadAndCheck(const QString& path) { return loadAndCheckAddress(server.address(path)); }
    bool loadAndCheckAddress(const QString& address) {
        TWebBrowser* browser = form().WebBrowserTop;
        browser->setGeometry(576, -2000, 992, 62);
        form().Image48->show();
        browser->Navigate(address);
        EXPECT_TRUE(runUntil([&] { return browser->x() == -4 || browser->x() == -2000; }, LoadWait))
            << address.toStdString();
        return browser->x() == -4;
    }
    QRect fitted() const {
        return QRect(-4, -4, MainForm->SbAvert->width() + 8, MainForm->SbAvert->height() + 8);
    }

    TestWebServer server{QStringLiteral(JAQ_SITE_DIR)};
};

TEST_F(WebEngineTest, bannerCheck_ourBannerPages_coverTheStripAndHideImage48) {
    for (const char* path : {"/gg/w90f/?qm10", "/gg/w90n/?qm10", "/gg/w90w/?qm10"}) {
        SCOPED_TRACE(path);

        EXPECT_TRUE(loadAndCheck(path));

        EXPECT_EQ(form().WebBrowserTop->geometry(), fitted());
        EXPECT_TRUE(form().Image48->isHidden());
    }
}

TEST_F(WebEngineTest, bannerCheck_errorWordOnlyInTheTitle_passes) {
    server.addPage("/title/", "<html><head><title>找不到网页</title></head><body>banner</body></html>");

    EXPECT_TRUE(loadAndCheck("/title/"));
}

TEST_F(WebEngineTest, bannerCheck_failedPages_moveTheBrowserAwayAndShowImage48) {
    // Nothing listens on a port that was just given up.
    QTcpServer closed;
    closed.listen(QHostAddress::LocalHost, 0);
    const quint16 closedPort = closed.serverPort();
    closed.close();
    server.addPage("/script/", "<html><body><script>var state = 'NotFound';</script>banner</body></html>");

    const QString addresses[] = {
        server.address("/gg/w90x/?qm10"),                               // the server's 404 page
        server.address("/script/"),                                     // the word in a script
        QStringLiteral("http://127.0.0.1:%1/gg/w90f/").arg(closedPort), // no server at all
    };
    for (const QString& address : addresses) {
        SCOPED_TRACE(address.toStdString());
        ASSERT_TRUE(loadAndCheck("/gg/w90f/"));

        EXPECT_FALSE(loadAndCheckAddress(address));

        EXPECT_EQ(form().WebBrowserTop->x(), -2000);
        EXPECT_FALSE(form().Image48->isHidden());
    }
}

TEST_F(WebEngineTest, OpenExitPage_pageWNamesTheStudioPageOfItsHost_shellOpensIt) {
    ASSERT_TRUE(loadAndCheck("/gg/w90w/?qm10"));
    fake().shellCalls.clear();

    OpenExitPage(form().WebBrowserTop, HomePageURL);

    ASSERT_EQ(fake().shellCalls.size(), 1u);
    EXPECT_EQ(fake().shellCalls[0].file, server.address("/qm/").toStdString());
    EXPECT_EQ(fake().shellCalls[0].showCommand, SW_SHOWNORMAL);
}

TEST_F(WebEngineTest, OpenExitPage_bannerWithoutMarkers_opensHomePage) {
    ASSERT_TRUE(loadAndCheck("/gg/w90f/?qm10"));
    fake().shellCalls.clear();

    OpenExitPage(form().WebBrowserTop, HomePageURL);

    ASSERT_EQ(fake().shellCalls.size(), 1u);
    EXPECT_EQ(fake().shellCalls[0].file, HomePageURL);
}

} // namespace
