// The banner on a real X server of the test's own: once the browser draws in the strip, the rest of the
// main window must still be drawn.
#include "apptest.h"
#include "rununtil.h"
#include "testwebserver.h"
#include "ui/ttimer.h"
#include "webpanels/webbrowser.h"
#include <QApplication>
#include <QLabel>
#include <QListWidget>
#include <QScreen>

namespace {

constexpr int LoadWait = 30000;

class BannerOnXServerTest : public AppTest {
protected:
    void SetUp() override {
        AppTest::SetUp();
        ASSERT_TRUE(server.listening());
        form().TimerFirstRun->setEnabled(false);
        form().TimerCheckTopBrowser->setInterval(200);
    }
    // The colour the X server shows at pos of widget.
    static QColor shownAt(QWidget* widget, QPoint pos) {
        const QPoint global = widget->mapToGlobal(pos);
        return QGuiApplication::primaryScreen()
            ->grabWindow(0, global.x(), global.y(), 1, 1)
            .toImage()
            .pixelColor(0, 0);
    }

    TestWebServer server{QStringLiteral(JAQ_SITE_DIR)};
};

TEST_F(BannerOnXServerTest, bannerShown_restOfMainWindowStillDrawn) {
    QListWidget* list = form().LbDocList;
    const QPoint listMiddle = list->rect().center();
    // The banner page's background starts light blue at its left edge; the static picture is dark.
    const QPoint stripLeft(12, form().SbAvert->height() / 2);
    auto bannerDrawn = [&] {
        const QColor shown = shownAt(form().SbAvert, stripLeft);
        return shown.red() < 230 && shown.blue() > 240;
    };
    ASSERT_TRUE(runUntil(
        fake().clock(), [&] { return shownAt(list, listMiddle).lightness() > 200; }, LoadWait));

    form().WebBrowserTop->Navigate(server.address("/gg/w90f/?qm10"));
    ASSERT_TRUE(runUntil(
        fake().clock(), [&] { return form().WebBrowserTop->x() == -4; }, LoadWait));
    ASSERT_TRUE(runUntil(fake().clock(), bannerDrawn, LoadWait))
        << shownAt(form().SbAvert, stripLeft).name().toStdString();

    // The list box is white; a main window that is no longer drawn shows black there.
    EXPECT_GT(shownAt(list, listMiddle).lightness(), 200) << shownAt(list, listMiddle).name().toStdString();
}

} // namespace
