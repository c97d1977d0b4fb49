// The recordings folder: the drive check, opening the folder in the file manager, choosing another one,
// and Enter in the path box.
#include "apptest.h"
#include "core/ansitext.h"
#include "platform/wintypes.h"
#include "recorder/dirselect.h"
#include "shared/globalparam.h"
#include "ui/ansiqt.h"
#include "ui/picturebutton.h"
#include "ui/shelltreeview.h"
#include "whilemodal.h"
#include <QTest>
#include <fstream>

namespace fs = std::filesystem;

namespace {

std::string driveMessage(const std::string& drive) {
    return ansi::fromUtf8("不存磁盘") + drive + ansi::fromUtf8(",请输入已存在的磁盘号。");
}

} // namespace

class FolderTest : public AppTest {
protected:
    void setPathBox(const std::string& text) { form().EdtRECPath->setText(qtText(text)); }
    std::string pathBox() const { return ansiText(MainForm->EdtRECPath->text()); }
    void writeFile(const fs::path& path) {
        fs::create_directories(path.parent_path());
        std::ofstream(path, std::ios::binary) << "x";
    }
    // Presses Choose path and runs action in the folder dialog.
    void choosePath(std::function<void(TFrmDirSelect&)> action) {
        WhenShown<TFrmDirSelect> shown(std::move(action));
        form().SpeedButton4->click();
    }
    using Names = std::vector<std::string>;
};

TEST_F(FolderTest, DriveExists_driveTexts_matchTheLogicalDrivesOnly) {
    const std::pair<const char*, bool> cases[] = {
        {"C:", true}, {"c:", true},   {"Z:", true},  {" C: ", true}, {"C:\\", false},
        {"", false},  {"   ", false}, {"Q:", false}, {"C", false},   {"\\\\server\\share", false},
    };
    for (const auto& [drive, exists] : cases)
        EXPECT_EQ(DriveExists(drive), exists) << '"' << drive << '"';
}

TEST_F(FolderTest, BtnOpenDirClick_noDriveInThePath_showsTheDriveMessageOnly) {
    const std::pair<const char*, const char*> cases[] = {
        {"", ""},
        {"JaqSoft\\act", ""},                            // relative
        {" C:\\JaqSoft", ""},                            // a blank first
        {"\\\\server\\share\\rec", "\\\\server\\share"}, // a network share
        {"Q:\\rec", "Q:"},                               // no such drive
    };
    for (const auto& [path, drive] : cases) {
        SCOPED_TRACE(path);
        fake().clear();
        setPathBox(path);
        form().LblHint->clear();
        form().BtnOpenDir->click();
        EXPECT_EQ(messageBoxes(), std::vector<std::string>{driveMessage(drive)});
        EXPECT_TRUE(fake().shellCalls.empty());
        EXPECT_EQ(form().LblHint->text(), QString());
        EXPECT_EQ(form().FRecFolder, path);
        EXPECT_EQ(form().FRecDrive, drive);
    }
    EXPECT_FALSE(fs::exists(hostPath("C:\\") / "JaqSoft" / "act"));
}

TEST_F(FolderTest, BtnOpenDirClick_missingFolderOnADrive_isMadeAndOpened) {
    for (const char* path : {"C:\\Made\\Deep\\Er", "c:\\lower\\case"}) {
        SCOPED_TRACE(path);
        fake().clear();
        setPathBox(path);
        form().BtnOpenDir->click();
        EXPECT_TRUE(messageBoxes().empty());
        ASSERT_EQ(fake().shellCalls.size(), 1u);
        const ShellCall& call = fake().shellCalls[0];
        EXPECT_EQ(call.owner, form().Handle());
        EXPECT_EQ(call.operation, "open");
        EXPECT_EQ(call.file, "explorer.exe");
        EXPECT_EQ(call.parameters, path); // unchanged, unquoted
        EXPECT_EQ(call.showCommand, SW_SHOW);
        EXPECT_TRUE(fs::is_directory(hostPath(path)));
        EXPECT_EQ(fs::path(call.target), hostPath(path));
    }
}

// The folder cannot be made, and no message says so; the file manager is given a path that names no
// folder, which it does not show.
TEST_F(FolderTest, BtnOpenDirClick_nameTheFileSystemRefuses_makesNothingAndShowsNoMessage) {
    for (const std::string& path :
         {"C:\\" + std::string(300, 'n'), std::string("C:\\bad*name?"), std::string("C:\\x:y"),
          std::string("C:\\CON"), std::string("C:\\a\\nul.txt")}) {
        SCOPED_TRACE(path);
        fake().clear();
        setPathBox(path);
        form().BtnOpenDir->click();
        EXPECT_TRUE(messageBoxes().empty());
        EXPECT_EQ(form().LblHint->text(), QString());
        EXPECT_TRUE(fake().shellCalls.empty());
    }
    std::vector<std::string> onDrive;
    for (const auto& entry : fs::directory_iterator(hostPath("C:\\")))
        onDrive.push_back(entry.path().filename().string());
    EXPECT_EQ(onDrive, std::vector<std::string>{"JaqSoft"}) << "only the start-up's folder";
}

TEST_F(FolderTest, SpeedButton4Click_cancelOnFirstUse_changesNothing) {
    const std::string before = pathBox();
    writeFile(hostPath(before) / "1.txt");
    form().RefreshRecordingList();
    const std::string folderBefore = form().FRecFolder;
    std::string treeStart;
    choosePath([&](TFrmDirSelect& d) {
        treeStart = d.ShellTreeView1->Path();
        writeFile(hostPath(before) / "2.txt"); // a refresh would list it
        d.BtnCancel->click();
    });
    EXPECT_EQ(treeStart, "C:\\JaqSoft\\qm\\act"); // the tree starts at the path box's folder
    EXPECT_EQ(pathBox(), before);
    EXPECT_EQ(form().FRecFolder, folderBefore);
    EXPECT_EQ(listNames(), Names{"1.txt"});
}

TEST_F(FolderTest, SpeedButton4Click_folderChosen_goesIntoThePathBoxAsTheTreeGivesIt) {
    writeFile(hostPath("C:\\") / "Chosen" / "5.txt");
    choosePath([](TFrmDirSelect& d) {
        d.ShellTreeView1->setPath("c:\\chosen\\");
        d.BtnConfirm->click();
    });
    EXPECT_EQ(pathBox(), "C:\\Chosen");
    EXPECT_EQ(form().FRecFolder, "C:\\Chosen");
    EXPECT_EQ(listNames(), Names{"5.txt"});
}

TEST_F(FolderTest, SpeedButton4Click_cancelAfterAnEarlierOK_appliesTheEarlierFolderAgain) {
    writeFile(hostPath("C:\\") / "Chosen" / "5.txt");
    choosePath([](TFrmDirSelect& d) {
        d.ShellTreeView1->setPath("C:\\Chosen");
        d.BtnConfirm->click();
    });
    setPathBox("C:\\Typed\\Meanwhile");
    choosePath([](TFrmDirSelect& d) { d.BtnCancel->click(); });
    EXPECT_EQ(pathBox(), "C:\\Chosen");
    EXPECT_EQ(listNames(), Names{"5.txt"});
}

TEST_F(FolderTest, SpeedButton4Click_pathBoxNamesNoFolder_treeOpensWhereItWasLeft) {
    fs::create_directories(hostPath("C:\\") / "Left");
    choosePath([](TFrmDirSelect& d) {
        d.ShellTreeView1->setPath("C:\\Left");
        d.BtnCancel->click();
    });
    setPathBox("C:\\Not\\There");
    std::string treeStart;
    choosePath([&](TFrmDirSelect& d) {
        treeStart = d.ShellTreeView1->Path();
        d.BtnCancel->click();
    });
    EXPECT_EQ(treeStart, "C:\\Left");
    EXPECT_FALSE(fs::exists(hostPath("C:\\") / "Not")); // choosing creates nothing
}

TEST_F(FolderTest, SpeedButton4Click_okWithNoFolderSelected_changesNothing) {
    setPathBox("C:\\Not\\There");
    choosePath([](TFrmDirSelect& d) {
        d.ShellTreeView1->clearSelection();
        d.BtnConfirm->click();
    });
    EXPECT_EQ(messageBoxes(), std::vector<std::string>{ansi::fromUtf8("请选择一个路径")});
    EXPECT_EQ(pathBox(), "C:\\Not\\There");
}

TEST_F(FolderTest, EdtRECPathKeyDown_enterOnAMissingFolder_makesItAndListsItEmpty) {
    writeFile(hostPath(pathBox()) / "1.txt");
    form().RefreshRecordingList();
    ASSERT_EQ(listNames(), Names{"1.txt"});
    setPathBox("C:\\Fresh\\Folder");
    QTest::keyClick(form().EdtRECPath, Qt::Key_Return);
    EXPECT_TRUE(fs::is_directory(hostPath("C:\\Fresh\\Folder")));
    EXPECT_TRUE(listNames().empty());
    EXPECT_TRUE(messageBoxes().empty());
}

TEST_F(FolderTest, EdtRECPathKeyDown_otherKeys_refreshNothing) {
    setPathBox("C:\\Fresh\\Folder");
    for (Qt::Key key : {Qt::Key_Space, Qt::Key_Delete, Qt::Key_A, Qt::Key_Tab})
        QTest::keyClick(form().EdtRECPath, key);
    EXPECT_FALSE(fs::exists(hostPath("C:\\") / "Fresh"));
}
