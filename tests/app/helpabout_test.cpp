// The help and about windows: the help page on every show from hidden, the caption, the close buttons,
// and the studio page on any press of the about window's picture or link label.
#include "apptest.h"
#include "ui/picturebutton.h"
#include "ui/skinframe.h"
#include "webpanels/aboutus.h"
#include "webpanels/helpFrm.h"
#include "webpanels/scriptedbrowserengine.h"
#include "webpanels/udiskmanage.h"
#include "webpanels/webaddresses.h"
#include "webpanels/webbrowser.h"
#include <QTest>

namespace {

const QString HelpCaption = QStringLiteral("JaqVantrel1.0 - 帮助文档");
const QString HelpPage = QString::fromLatin1(HelpPageURL);

class HelpAboutTest : public AppTest {
protected:
    void SetUp() override {
        AppTest::SetUp();
        // The program's entry creates both windows hidden; where it has not, they are made the same way.
        if (!FrmHelp) {
            FrmHelp = new TFrmHelp(MainForm);
            m_madeHelp = true;
        }
        if (!FrmVersion) {
            FrmVersion = new TFrmVersion(MainForm);
            m_madeVersion = true;
        }
        help = &ScriptedBrowserEngine::installIn(*FrmHelp->WebBrowser1);
    }
    void TearDown() override {
        AppTest::TearDown();
        // Gone with the main window that owns them.
        if (m_madeHelp)
            FrmHelp = nullptr;
        if (m_madeVersion)
            FrmVersion = nullptr;
    }
    // The widget of the about window that a press at pos (in the frame's content) reaches.
    QWidget* aboutWidgetAt(QPoint pos) const { return FrmVersion->Frame->content()->childAt(pos); }
    std::vector<std::string> openedFiles() const {
        std::vector<std::string> files;
        for (const ShellCall& call : fake().shellCalls)
            files.push_back(call.file);
        return files;
    }

    ScriptedBrowserEngine* help = nullptr;

private:
    bool m_madeHelp = false;
    bool m_madeVersion = false;
};

TEST_F(HelpAboutTest, SpeedButton10Click_hiddenWindow_showsMaximisedWithCaptionAndHelpPage) {
    FrmHelp->setWindowTitle("layout caption");

    form().SpeedButton10Click();

    EXPECT_TRUE(FrmHelp->isVisible());
    EXPECT_TRUE(FrmHelp->windowState() & Qt::WindowMaximized);
    EXPECT_EQ(FrmHelp->windowTitle(), HelpCaption);
    EXPECT_EQ(help->requests, QStringList{HelpPage});
}

TEST_F(HelpAboutTest, SpeedButton10Click_whileOpen_setsCaptionAgainWithoutReload) {
    form().SpeedButton10Click();
    FrmHelp->setWindowTitle("changed");

    form().SpeedButton10Click();

    EXPECT_EQ(FrmHelp->windowTitle(), HelpCaption);
    EXPECT_EQ(help->requests, QStringList{HelpPage});
}

TEST_F(HelpAboutTest, SpeedButton1Click_closedAndShownAgain_reloadsHelpPage) {
    form().SpeedButton10Click();

    QTest::mouseClick(FrmHelp->SpeedButton1, Qt::LeftButton);
    EXPECT_FALSE(FrmHelp->isVisible());
    form().SpeedButton10Click();

    EXPECT_TRUE(FrmHelp->isVisible());
    EXPECT_EQ(help->requests, (QStringList{HelpPage, HelpPage}));
    EXPECT_TRUE(MainForm->isVisible());
}

TEST_F(HelpAboutTest, SpeedButton10Click_helpPageRefused_windowShowsAllTheSame) {
    help->refuseRequests = true;

    form().SpeedButton10Click();

    EXPECT_TRUE(FrmHelp->isVisible());
    EXPECT_TRUE(help->requests.isEmpty());
}

TEST_F(HelpAboutTest, TFrmHelp_layout_browserFillsAboveTheCloseButtonPanel) {
    form().SpeedButton10Click();
    processEvents();

    EXPECT_EQ(FrmHelp->Panel2->height(), 41);
    EXPECT_EQ(FrmHelp->Panel2->geometry().bottom(), FrmHelp->Panel1->height() - 1);
    EXPECT_EQ(FrmHelp->SpeedButton1->geometry(), QRect(612, 2, 57, 26));
    EXPECT_EQ(FrmHelp->WebBrowser1->size(), FrmHelp->ScrollBox1->size());
    EXPECT_EQ(FrmHelp->ScrollBox1->height(), FrmHelp->Panel1->height() - 41);
}

TEST_F(HelpAboutTest, BtnAboutUSClick_hiddenWindow_showsAboutWindow) {
    form().BtnAboutUSClick();

    EXPECT_TRUE(FrmVersion->isVisible());
    EXPECT_EQ(FrmVersion->windowTitle(), QStringLiteral("关于..."));
    EXPECT_EQ(FrmVersion->size(), QSize(380, 247));
    EXPECT_TRUE(fake().shellCalls.empty());
}

TEST_F(HelpAboutTest, aboutWindow_pressOnPictureOrLabelWithAnyButton_opensStudioPage) {
    form().BtnAboutUSClick();
    // Inside the frame: the picture away from the other two, and the middle of the link label.
    const QPoint picture(40, 40);
    const QPoint label = FrmVersion->Label1->geometry().center();
    ASSERT_EQ(aboutWidgetAt(picture), FrmVersion->Image1);
    ASSERT_EQ(aboutWidgetAt(label), FrmVersion->Label1);

    for (QPoint pos : {picture, label}) {
        for (Qt::MouseButton button : {Qt::LeftButton, Qt::RightButton, Qt::MiddleButton}) {
            SCOPED_TRACE(testing::Message() << "at " << pos.x() << "," << pos.y() << " button " << button);
            fake().shellCalls.clear();
            QWidget* target = aboutWidgetAt(pos);

            QTest::mousePress(target, button, {}, target->mapFrom(FrmVersion->Frame->content(), pos));

            ASSERT_EQ(fake().shellCalls.size(), 1u);
            EXPECT_EQ(fake().shellCalls[0].file, StudioPageURL);
            EXPECT_EQ(fake().shellCalls[0].operation, "open");
            EXPECT_EQ(fake().shellCalls[0].showCommand, SW_SHOWNORMAL);
            QTest::mouseRelease(target, button, {}, target->mapFrom(FrmVersion->Frame->content(), pos));
        }
    }
}

TEST_F(HelpAboutTest, aboutWindow_doubleClickOnPicture_opensStudioPageTwice) {
    form().BtnAboutUSClick();

    // As the desktop delivers it: press, release, then the second press as a double click.
    QTest::mouseClick(FrmVersion->Image1, Qt::LeftButton, {}, QPoint(40, 40));
    QTest::mouseDClick(FrmVersion->Image1, Qt::LeftButton, {}, QPoint(40, 40));

    EXPECT_EQ(openedFiles(), (std::vector<std::string>{StudioPageURL, StudioPageURL}));
}

TEST_F(HelpAboutTest, aboutWindow_clickOnCloseButtonOverPicture_hidesAndOpensNothing) {
    form().BtnAboutUSClick();
    const QPoint button = FrmVersion->SpeedButton1->geometry().center();
    ASSERT_TRUE(FrmVersion->Image1->geometry().contains(button));
    QWidget* target = aboutWidgetAt(button);
    ASSERT_EQ(target, FrmVersion->SpeedButton1);

    QTest::mouseClick(target, Qt::LeftButton);

    EXPECT_FALSE(FrmVersion->isVisible());
    EXPECT_TRUE(fake().shellCalls.empty());
    EXPECT_TRUE(MainForm->isVisible());
}

TEST_F(HelpAboutTest, helpAndAboutWindows_pictures_allLoaded) {
    // A picture name the resources do not hold draws an empty button or an empty window.
    const std::pair<const char*, QWidget*> windows[] = {{"help", FrmHelp}, {"about", FrmVersion}};
    for (const auto& [name, window] : windows)
        for (PictureButton* button : window->findChildren<PictureButton*>())
            EXPECT_FALSE(button->sizeHint().isEmpty()) << name;
    EXPECT_EQ(FrmVersion->Image1->pixmap().size(), QSize(358, 218));
}

TEST_F(HelpAboutTest, OpenURL_withAndWithoutScheme_opensWebAddress) {
    const std::pair<std::string, std::string> cases[] = {
        {"jaq.example/qm/", "http://jaq.example/qm/"},
        {"https://jaq.example/qm/", "https://jaq.example/qm/"},
        {"HTTP://JAQ.example/", "HTTP://JAQ.example/"},
    };
    for (const auto& [address, opened] : cases) {
        SCOPED_TRACE(address);
        fake().shellCalls.clear();

        OpenURL(address);

        ASSERT_EQ(fake().shellCalls.size(), 1u);
        EXPECT_EQ(fake().shellCalls[0].file, opened);
        EXPECT_EQ(fake().shellCalls[0].owner, form().Handle());
    }
}

} // namespace
