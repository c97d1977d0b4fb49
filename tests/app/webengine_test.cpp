// The banner strip and the exit page with the real browser engine, loading our own site from a server
// on the loopback address.
#include "apptest.h"
#include "rununtil.h"
#include "shared/globalparam.h"
#include "shared/openexitpage.h"
#include "testwebserver.h"
#include "ui/ttimer.h"
#include "webpanels/helpFrm.h"
#include "webpanels/webaddresses.h"
#include "webpanels/webbrowser.h"
#include <QDesktopServices>
#include <QLabel>
#include <QTcpServer>
#include <QTest>
#include <QWebEngineLoadingInfo>
#include <QWebEngineNewWindowRequest>
#include <QWebEnginePage>
#include <QWebEngineView>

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
        EXPECT_TRUE(runUntil(
            fake().clock(), [&] { return browser->x() == -4 || browser->x() == -2000; }, LoadWait))
            << address.toStdString();
        return browser->x() == -4;
    }
    // Serves html (a changingPage) under a path of its own, loads it into the banner browser and waits
    // until its script has changed the body.
    bool loadUntilChanged(const char* name, const QByteArray& html) {
        const QString address = server.address(QStringLiteral("/changing/%1/").arg(qHash(QByteArray(name))));
        server.addPage(QUrl(address).path(), html);
        TWebBrowser* browser = form().WebBrowserTop;
        browser->Navigate(address);
        return runUntil(
            fake().clock(),
            [&] {
                auto* view = browser->findChild<QWebEngineView*>();
                return view && view->url().toString() == address && view->title() == "changed";
            },
            LoadWait);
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

// A page of ours whose script changes its body a while after the load, once the copy of the completed
// page has been taken; the title tells when it has.
QByteArray changingPage(const QByteArray& body, const QByteArray& change) {
    return "<html><head><script>addEventListener('load', function () { setTimeout(function () { " + change +
           "; document.title = 'changed' }, 300) })</script></head><body>" + body + "</body></html>";
}

struct ChangingPage {
    const char* name;
    QByteArray html;
    bool passes;
};

TEST_F(WebEngineTest, bannerCheck_bodyChangedAfterTheLoad_checkReadsTheBodyAsItIsThen) {
    const ChangingPage pages[] = {
        {"error word written after the load",
         changingPage("banner", "document.body.insertAdjacentHTML('beforeend', 'Not Found')"), false},
        {"error word removed after the load",
         changingPage("banner <span id=\"w\">not found</span>", "document.getElementById('w').remove()"),
         true},
    };
    // Only the test fires the check, once the page has changed.
    form().TimerCheckTopBrowser->setInterval(600000);
    TWebBrowser* browser = form().WebBrowserTop;
    for (const ChangingPage& page : pages) {
        SCOPED_TRACE(page.name);
        browser->setGeometry(576, -2000, 992, 62);
        ASSERT_TRUE(loadUntilChanged(page.name, page.html));

        form().TimerCheckTopBrowserTimer();

        ASSERT_TRUE(runUntil(
            fake().clock(), [&] { return browser->x() == -4 || browser->x() == -2000; }, LoadWait));
        EXPECT_EQ(browser->x() == -4, page.passes);
        EXPECT_EQ(form().Image48->isHidden(), page.passes);
    }
}

struct ExitPageCase {
    const char* name;
    QByteArray html;
    const char* opened; // "" for the home page
    // How long the exit page waits for the body: the program's own 200 ms where the engine is meant not
    // to answer, longer where it is meant to, so that a busy machine does not fail the test.
    std::chrono::milliseconds wait;
};

TEST_F(WebEngineTest, OpenExitPage_pagesThatChange_opensWhatTheBodyNamesAtShutDown) {
    const auto answered = std::chrono::milliseconds(LoadWait);
    const ExitPageCase cases[] = {
        {"markers put in after the load",
         changingPage("banner", "document.body.insertAdjacentHTML('beforeend', "
                                "'<i hidden>jaqexitpop_http://jaq.example/late/_jaqexitpop</i>')"),
         "http://jaq.example/late/", answered},
        {"markers taken out after the load",
         changingPage("banner <i id=\"m\" hidden>jaqexitpop_http://jaq.example/bye/_jaqexitpop</i>",
                      "document.getElementById('m').remove()"),
         "", answered},
        {"address too long for the opener",
         changingPage("banner", "document.body.insertAdjacentHTML('beforeend', '<i hidden>jaqexitpop_"
                                "http://jaq.example/?' + 'a'.repeat(200000) + '_jaqexitpop</i>')"),
         "", answered},
        // The page's script then keeps the engine busy well beyond the wait, so that no answer comes.
        {"engine busy at shut-down",
         changingPage("banner <i id=\"m\" hidden>jaqexitpop_http://jaq.example/bye/_jaqexitpop</i>",
                      "document.getElementById('m').textContent = "
                      "'jaqexitpop_http://jaq.example/other/_jaqexitpop'; document.title = 'changed';"
                      " for (var end = Date.now() + 5000; Date.now() < end;) {}"),
         "http://jaq.example/bye/", std::chrono::milliseconds(200)},
    };
    form().TimerCheckTopBrowser->setInterval(600000);
    TWebBrowser* browser = form().WebBrowserTop;
    for (const ExitPageCase& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(loadUntilChanged(c.name, c.html));
        fake().shellCalls.clear();
        // A timer of the program that is due all through the wait.
        TTimer due(nullptr, 1, true);
        int ticks = 0;
        due.OnTimer = [&] { ++ticks; };

        OpenExitPageWithin(browser, HomePageURL, c.wait);

        EXPECT_EQ(ticks, 0) << "a timer ran while the shut-down waited for the engine";
        ASSERT_EQ(fake().shellCalls.size(), 1u);
        EXPECT_EQ(fake().shellCalls[0].file, *c.opened ? std::string(c.opened) : std::string(HomePageURL));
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

// Stands in for the desktop's opener: the engine hands a scheme it does not know to QDesktopServices,
// which calls the handler registered for it instead of xdg-open.
class OpenerStub : public QObject {
    Q_OBJECT
public:
    OpenerStub() {
        for (const char* scheme : {"xdgtest", "mailto"})
            QDesktopServices::setUrlHandler(QString::fromLatin1(scheme), this, "open");
    }
    ~OpenerStub() override {
        for (const char* scheme : {"xdgtest", "mailto"})
            QDesktopServices::unsetUrlHandler(QString::fromLatin1(scheme));
    }
    QList<QUrl> opened;

public slots:
    void open(const QUrl& url) { opened.append(url); }
};

// A page of ours that asks, on a click anywhere, for an address of another scheme.
struct NavigationProbe {
    const char* way;
    const char* target; // the address the page asks for
    QByteArray body;    // fills the page, so that a click in its middle reaches it
};

const QByteArray Fill = "style=\"position:fixed;left:0;top:0;right:0;bottom:0;display:block\"";
const NavigationProbe Probes[] = {
    {"a link", "xdgtest:abc$(touch%20/tmp/jaq-probe)",
     "<a href=\"xdgtest:abc$(touch /tmp/jaq-probe)\" " + Fill + ">x</a>"},
    {"a mail link", "mailto:jaq@jaqsoft.example",
     "<a href=\"mailto:jaq@jaqsoft.example\" " + Fill + ">x</a>"},
    {"a script", "xdgtest:script",
     "<button onclick=\"location.href='xdgtest:script'\" " + Fill + ">x</button>"},
    {"a redirect", "xdgtest:redirect", "<a href=\"/redirect/\" " + Fill + ">x</a>"},
    {"a new window", "xdgtest:blank", "<a target=\"_blank\" href=\"xdgtest:blank\" " + Fill + ">x</a>"},
    {"a script's new window", "xdgtest:open",
     "<button onclick=\"window.open('xdgtest:open')\" " + Fill + ">x</button>"},
};

class NavigationTest : public WebEngineTest {
protected:
    // The engine's view inside browser, once it has one.
    static QWebEngineView* viewOf(TWebBrowser* browser) { return browser->findChild<QWebEngineView*>(); }

    // Loads the probe's page into browser, clicks it until the page has seen the click, and waits until
    // the engine is done with the address asked for: the navigation to it has ended, or the new window
    // for it was asked for. False when any step does not come.
    bool clickProbe(TWebBrowser* browser, const NavigationProbe& probe) {
        const QString path = QStringLiteral("/probe/%1/").arg(qHash(QByteArray(probe.way)));
        server.addPage(path, "<html><head><script>document.addEventListener('click', function () {"
                             " document.title = 'clicked' }, true)</script></head><body>" +
                                 probe.body + "</body></html>");
        browser->Navigate(server.address(path));
        QWebEngineView* view = nullptr;
        if (!runUntil(
                fake().clock(),
                [&] {
                    return (view = viewOf(browser)) && view->url().toString() == server.address(path) &&
                           !view->page()->isLoading();
                },
                LoadWait))
            return false;
        bool done = false;
        const QUrl target(QString::fromLatin1(probe.target));
        QObject guard;
        QObject::connect(
            view->page(), &QWebEnginePage::loadingChanged, &guard, [&](const QWebEngineLoadingInfo& info) {
                if (info.url() == target && info.status() != QWebEngineLoadingInfo::LoadStartedStatus)
                    done = true;
            });
        QObject::connect(
            view->page(), &QWebEnginePage::newWindowRequested, &guard,
            [&](QWebEngineNewWindowRequest& request) { done = done || request.requestedUrl() == target; });
        // A page that has only just loaded may not take input yet.
        bool clicked = false;
        for (int attempt = 0; attempt < 100 && !clicked; ++attempt) {
            QTest::mouseClick(view->focusProxy(), Qt::LeftButton, {}, view->focusProxy()->rect().center());
            clicked = runUntil(
                fake().clock(), [&] { return view->title() == "clicked"; }, 200);
        }
        return clicked && runUntil(
                              fake().clock(), [&] { return done; }, LoadWait);
    }
};

TEST_F(NavigationTest, everyBrowser_pageAsksForAnotherScheme_refusedAndNothingOpened) {
    server.addRedirect("/redirect/", "xdgtest:redirect");
    form().WebBrowserTop->setGeometry(0, 0, 400, 300);
    FrmHelp->show();
    const std::pair<const char*, TWebBrowser*> browsers[] = {
        {"banner", form().WebBrowserTop},
        {"help", FrmHelp->WebBrowser1},
        {"test panel", form().WebBrowser1},
    };
    for (const auto& [name, browser] : browsers) {
        for (const NavigationProbe& probe : Probes) {
            SCOPED_TRACE(std::string(name) + ", " + probe.way);
            OpenerStub opener;

            ASSERT_TRUE(clickProbe(browser, probe));

            EXPECT_TRUE(opener.opened.isEmpty()) << opener.opened.value(0).toString().toStdString();
            EXPECT_TRUE(fake().shellCalls.empty());
            EXPECT_TRUE(browser->LocationURL().startsWith(server.address("/probe/")));
        }
    }
}

} // namespace

#include "webengine_test.moc"
