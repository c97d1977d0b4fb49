// The exit page at shut-down: the address the banner page names between its markers, or the home page,
// handed to the shell.
#include "apptest.h"
#include "core/ansitext.h"
#include "shared/globalparam.h"
#include "webpanels/scriptedbrowserengine.h"
#include "webpanels/webaddresses.h"
#include "webpanels/webbrowser.h"

namespace {

const QString PageF = QString::fromLatin1(BannerURLF);

class ExitPageTest : public AppTest {
protected:
    void SetUp() override {
        AppTest::SetUp();
        engine = &ScriptedBrowserEngine::installIn(*form().WebBrowserTop);
    }
    void showBanner(const std::optional<QString>& body) {
        if (body)
            engine->pages[PageF] = *body;
        form().TimerFirstRunTimer();
        engine->completeNavigation();
        processEvents();
    }
    // The one shell call of the exit page.
    std::string openedAddress() {
        fake().shellCalls.clear();
        OpenExitPage(form().WebBrowserTop, HomePageURL);
        EXPECT_EQ(fake().shellCalls.size(), 1u);
        return fake().shellCalls.empty() ? std::string() : fake().shellCalls.back().file;
    }

    ScriptedBrowserEngine* engine = nullptr;
};

TEST_F(ExitPageTest, OpenExitPage_noPageEverLoaded_opensHomePage) {
    EXPECT_EQ(openedAddress(), HomePageURL);
    EXPECT_EQ(ExitPageURL, HomePageURL);
}

TEST_F(ExitPageTest, OpenExitPage_afterTheShellCall_givesTheBrowser200ms) {
    const auto before = fake().clock().now();
    OpenExitPage(form().WebBrowserTop, HomePageURL);
    EXPECT_EQ(fake().clock().now() - before, std::chrono::milliseconds(200));
}

TEST_F(ExitPageTest, OpenExitPage_pageWithoutBody_opensHomePage) {
    showBanner(std::nullopt);
    EXPECT_EQ(openedAddress(), HomePageURL);
}

struct MarkupCase {
    const char* name;
    const char* body;   // UTF-8
    const char* opened; // "" for the home page
};

TEST_F(ExitPageTest, OpenExitPage_bannerMarkup_opensNamedAddressOrHomePage) {
    const MarkupCase cases[] = {
        {"no markers", "<body>banner</body>", ""},
        {"blanks around the address", "<body>jaqexitpop_  http://jaq.example/bye/ \t_jaqexitpop</body>",
         "http://jaq.example/bye/"},
        {"in an attribute",
         "<body><div data-x=\"jaqexitpop_https://jaq.example/a?b=1_jaqexitpop\"></div></body>",
         "https://jaq.example/a?b=1"},
        {"scheme in capitals", "<body>jaqexitpop_HTTP://JAQ.example/_jaqexitpop</body>",
         "HTTP://JAQ.example/"},
        {"Chinese around the markers", "<body>再见jaqexitpop_http://jaq.example/再见_jaqexitpop再见</body>",
         "http://jaq.example/再见"},
        {"only the start marker", "<body>jaqexitpop_http://jaq.example/</body>", ""},
        {"end marker first", "<body>_jaqexitpop jaqexitpop_http://jaq.example/_jaqexitpop</body>", ""},
        {"nothing between", "<body>jaqexitpop__jaqexitpop</body>", ""},
        {"markers in another case", "<body>JaqExitPop_http://jaq.example/_JaqExitPop</body>", ""},
        {"a program", "<body>jaqexitpop_C:\\Windows\\calc.exe_jaqexitpop</body>", ""},
        {"a shell command", "<body>jaqexitpop_; rm -rf ~ #_jaqexitpop</body>", ""},
        {"another scheme", "<body>jaqexitpop_file:///etc/passwd_jaqexitpop</body>", ""},
    };
    for (const MarkupCase& c : cases) {
        SCOPED_TRACE(c.name);
        showBanner(QString::fromUtf8(c.body));
        const std::string expected = *c.opened ? ansi::fromUtf8(c.opened) : HomePageURL;

        const std::string opened = openedAddress();

        EXPECT_EQ(opened, expected);
        EXPECT_EQ(ExitPageURL, expected);
    }
}

TEST_F(ExitPageTest, OpenExitPage_namedPage_shellCallOpensItShownNormally) {
    showBanner("<body>jaqexitpop_http://jaq.example/bye/_jaqexitpop</body>");
    fake().shellCalls.clear();

    OpenExitPage(form().WebBrowserTop, HomePageURL);

    ASSERT_EQ(fake().shellCalls.size(), 1u);
    const ShellCall& call = fake().shellCalls.front();
    EXPECT_EQ(call.owner, form().Handle());
    EXPECT_EQ(call.operation, "open");
    EXPECT_EQ(call.file, "http://jaq.example/bye/");
    EXPECT_EQ(call.parameters, "");
    EXPECT_EQ(call.directory, "");
    EXPECT_EQ(call.showCommand, SW_SHOWNORMAL);
}

TEST_F(ExitPageTest, OpenExitPage_browserMovedAway_stillReadsItsPage) {
    showBanner("<body>not found jaqexitpop_http://jaq.example/bye/_jaqexitpop</body>");
    form().TimerCheckTopBrowserTimer();
    processEvents();
    ASSERT_EQ(form().WebBrowserTop->x(), -2000);

    EXPECT_EQ(openedAddress(), "http://jaq.example/bye/");
}

TEST_F(ExitPageTest, OpenExitPage_bodyChangedSinceTheLastCopy_readsItAsItIsNow) {
    const MarkupCase cases[] = {
        {"markers put in", "<body>jaqexitpop_http://jaq.example/late/_jaqexitpop</body>",
         "http://jaq.example/late/"},
        {"markers taken out", "<body>banner</body>", ""},
    };
    for (const MarkupCase& c : cases) {
        SCOPED_TRACE(c.name);
        showBanner(*c.opened ? "<body>banner</body>"
                             : "<body>jaqexitpop_http://jaq.example/bye/_jaqexitpop</body>");
        form().TimerCheckTopBrowserTimer();
        processEvents();
        engine->pages[PageF] = QString::fromUtf8(c.body);

        EXPECT_EQ(openedAddress(), *c.opened ? std::string(c.opened) : std::string(HomePageURL));
    }
}

TEST_F(ExitPageTest, OpenExitPage_engineDoesNotAnswer_usesTheLastCopy) {
    showBanner("<body>jaqexitpop_http://jaq.example/bye/_jaqexitpop</body>");
    engine->pages[PageF] = "<body>jaqexitpop_http://jaq.example/other/_jaqexitpop</body>";
    engine->stallBodyReads = true;

    EXPECT_EQ(openedAddress(), "http://jaq.example/bye/");
}

TEST_F(ExitPageTest, shutDown_closingTheMainWindow_opensTheExitPageOnce) {
    showBanner("<body>jaqexitpop_http://jaq.example/bye/_jaqexitpop</body>");
    fake().shellCalls.clear();

    shutDown();

    ASSERT_EQ(fake().shellCalls.size(), 1u);
    EXPECT_EQ(fake().shellCalls.front().file, "http://jaq.example/bye/");
}

} // namespace
