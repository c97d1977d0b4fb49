// Start-up and shut-down: the settings file, what the start-up sets, the shut-down's steps, the exit
// button, and failures that show nothing.
#include "apptest.h"
#include "core/ansitext.h"
#include "core/inputevent.h"
#include "platform/files.h"
#include "platform/winapi.h"
#include "ui/ansiqt.h"
#include "ui/guarded.h"
#include "ui/picturebutton.h"
#include "ui/ttimer.h"
#include "webpanels/webbrowser.h"
#include <QTest>
#include <optional>
#include <stdexcept>

namespace {

const std::string DefaultPath = "C:\\JaqSoft\\qm\\act\\";

class StartupTest : public AppTest {
protected:
    void beforeStart() override {
        if (m_settings)
            writeProgramFile("defualt.ini", *m_settings);
    }
    std::string settingsText() const { return readHostFile(programFile("defualt.ini")); }
    std::string pathBox() const { return ansiText(form().EdtRECPath->text()); }

    std::optional<std::string> m_settings;
};

TEST_F(StartupTest, FirstStart_noSettingsFile_defaultFolderMadeListEmptyAndFileWrittenAtShutDown) {
    EXPECT_EQ(pathBox(), DefaultPath);
    EXPECT_TRUE(std::filesystem::is_directory(hostPath(DefaultPath)));
    EXPECT_TRUE(listNames().empty());
    EXPECT_FALSE(std::filesystem::exists(programFile("defualt.ini")));

    shutDown();
    EXPECT_EQ(settingsText(), "[default]\r\nRECPath=" + DefaultPath + "\r\n");
}

TEST_F(StartupTest, FormCreate_startUp_setsCountersProgramFolderAndBanner) {
    EXPECT_EQ(EventIndex, -1);
    EXPECT_EQ(CurrentTick, 1);
    EXPECT_EQ(form().FAppPath, ProgramFolder());
    EXPECT_EQ(form().FAppPath.back(), '\\');
    EXPECT_EQ(form().windowTitle(), QStringLiteral("JaqVantrel1.0"));
    EXPECT_EQ(form().WebBrowserTop->y(), -2000);
    EXPECT_TRUE(form().TimerFirstRun->Enabled());
    EXPECT_TRUE(form().isMaximized());
}

// Each start reads the one key; each shut-down writes back what the path box then holds.
struct SettingsCase {
    const char* name;
    std::string file;
    std::string pathBox;
    std::string written; // the file after shut-down
};

void PrintTo(const SettingsCase& c, std::ostream* out) {
    *out << c.name;
}

class SettingsTest : public StartupTest, public ::testing::WithParamInterface<SettingsCase> {
protected:
    void beforeStart() override {
        m_settings = GetParam().file;
        StartupTest::beforeStart();
    }
};

TEST_P(SettingsTest, LoadSettings_fileAsGiven_pathBoxAndWrittenBack) {
    EXPECT_EQ(pathBox(), GetParam().pathBox);
    shutDown();
    EXPECT_EQ(settingsText(), GetParam().written);
}

const std::string ChinesePath = ansi::fromUtf8("D:\\录制\\");

INSTANTIATE_TEST_SUITE_P(
    Files, SettingsTest,
    ::testing::Values(
        SettingsCase{"emptyValue", "[default]\r\nRECPath=\r\n", "", "[default]\r\nRECPath=\r\n"},
        SettingsCase{"ownPath", "[default]\r\nRECPath=D:\\rec\\\r\n", "D:\\rec\\",
                     "[default]\r\nRECPath=D:\\rec\\\r\n"},
        SettingsCase{"chinesePath", "[default]\r\nRECPath=" + ChinesePath + "\r\n", ChinesePath,
                     "[default]\r\nRECPath=" + ChinesePath + "\r\n"},
        SettingsCase{"keyMissing", "[default]\r\nOther=1\r\n", DefaultPath,
                     "[default]\r\nOther=1\r\nRECPath=" + DefaultPath + "\r\n"},
        SettingsCase{"sectionMissing", "[other]\r\nRECPath=D:\\x\\\r\n", DefaultPath,
                     "[other]\r\nRECPath=D:\\x\\\r\n[default]\r\nRECPath=" + DefaultPath + "\r\n"},
        SettingsCase{"emptyFile", "", DefaultPath, "[default]\r\nRECPath=" + DefaultPath + "\r\n"}),
    [](const auto& test) { return std::string(test.param.name); });

TEST_F(StartupTest, SaveSettings_typedWithoutEnter_savedAsTypedWithItsBlanks) {
    form().EdtRECPath->clear();
    QTest::keyClicks(form().EdtRECPath, "  Z:\\nowhere\\at all  ");
    shutDown();
    EXPECT_EQ(settingsText(), "[default]\r\nRECPath=  Z:\\nowhere\\at all  \r\n");
}

TEST_F(StartupTest, SaveSettings_fileCannotBeWritten_shutDownGoesOnToTheExitPage) {
    // A folder where the file should be: neither read nor written, and nothing said.
    std::filesystem::create_directory(programFile("defualt.ini"));
    form().FormDestroy();
    EXPECT_TRUE(messageBoxes().empty());
    EXPECT_EQ(fake().shellCalls.size(), 1u);
    EXPECT_TRUE(std::filesystem::is_directory(programFile("defualt.ini")));
}

TEST_F(StartupTest, FormDestroy_duringARecording_stopsTheTickReleasesTheHotKeyAndOpensTheExitPage) {
    form().RegisterStopHotKey();
    form().TimerTime->setEnabled(true);
    ASSERT_EQ(fake().hotKeys.size(), 1u);

    form().FormDestroy();
    EXPECT_FALSE(form().isVisible());
    EXPECT_FALSE(form().TimerTime->Enabled());
    EXPECT_TRUE(fake().hotKeys.empty());
    ASSERT_EQ(fake().shellCalls.size(), 1u);
    EXPECT_EQ(fake().shellCalls[0].operation, "open");
    EXPECT_TRUE(std::filesystem::exists(programFile("defualt.ini")));
}

TEST_F(StartupTest, ExitButton_click_closesTheWindowAndRemovesTheMouseHook) {
    form().Button1Click();
    ASSERT_TRUE(fake().journalRunning());
    QTest::mouseClick(form().SpeedButton9, Qt::LeftButton);
    EXPECT_FALSE(form().isVisible());
    EXPECT_FALSE(fake().journalRunning());
}

TEST_F(StartupTest, TimerEvent_handlerThrows_showsNothingAndTheProgramGoesOn) {
    TTimer failing(&form(), 1, true);
    int calls = 0;
    failing.OnTimer = [&] {
        ++calls;
        throw std::runtime_error("failure");
    };
    fake().clock().advance(std::chrono::milliseconds(3));
    EXPECT_EQ(calls, 3);
    EXPECT_TRUE(messageBoxes().empty());
    EXPECT_TRUE(form().isVisible());
    EXPECT_TRUE(failing.Enabled());
}

} // namespace
