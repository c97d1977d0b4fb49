// Deleting and renaming recordings from the main window, and the keys of the recordings list.
#include "apptest.h"
#include "recorder/rename.h"
#include "ui/ansiqt.h"
#include "ui/picturebutton.h"
#include "ui/ttimer.h"
#include "whilemodal.h"
#include <QTest>
#include <fstream>
#include <linux/capability.h>
#include <sys/syscall.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

// A folder this thread cannot change, even as root: write permission off and, for the time being, the
// capability that overrides it dropped from the thread's effective set.
class ReadOnlyFolder {
public:
    explicit ReadOnlyFolder(fs::path folder) : m_folder(std::move(folder)) {
        fs::permissions(m_folder, fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write,
                        fs::perm_options::remove);
        capget(m_saved);
        __user_cap_data_struct lowered[2] = {m_saved[0], m_saved[1]};
        lowered[CAP_DAC_OVERRIDE / 32].effective &= ~(1u << (CAP_DAC_OVERRIDE % 32));
        capset(lowered);
    }
    ~ReadOnlyFolder() {
        capset(m_saved);
        fs::permissions(m_folder, fs::perms::owner_write, fs::perm_options::add);
    }

private:
    static void capget(__user_cap_data_struct (&data)[2]) {
        __user_cap_header_struct header{_LINUX_CAPABILITY_VERSION_3, 0};
        syscall(SYS_capget, &header, data);
    }
    static void capset(__user_cap_data_struct (&data)[2]) {
        __user_cap_header_struct header{_LINUX_CAPABILITY_VERSION_3, 0};
        syscall(SYS_capset, &header, data);
    }

    fs::path m_folder;
    __user_cap_data_struct m_saved[2]{};
};

} // namespace

class FilesTest : public AppTest {
protected:
    // The folder the path box names, on the host.
    fs::path folder() const { return hostPath(ansiText(MainForm->EdtRECPath->text())); }
    void writeFile(const fs::path& path, const std::string& bytes = "x") {
        fs::create_directories(path.parent_path());
        std::ofstream(path, std::ios::binary) << bytes;
    }
    // Files of the recordings folder, then a refresh as the program does one.
    void makeRecordings(std::initializer_list<std::string> names) {
        for (const std::string& name : names)
            writeFile(folder() / name, name);
        form().RefreshRecordingList();
    }
    int rowOf(const std::string& name) const {
        const auto names = listNames();
        const auto at = std::find(names.begin(), names.end(), name);
        return at == names.end() ? -1 : int(at - names.begin());
    }
    QListWidgetItem* item(const std::string& name) const { return MainForm->LbDocList->item(rowOf(name)); }
    // A click on an entry with Ctrl held, as a user picks several.
    void ctrlClick(const std::string& name) {
        QListWidget* list = form().LbDocList;
        QTest::mouseClick(list->viewport(), Qt::LeftButton, Qt::ControlModifier,
                          list->visualItemRect(item(name)).center());
    }
    void pressInList(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
        form().LbDocList->setFocus();
        QTest::keyClick(form().LbDocList, key, modifiers);
    }
    std::vector<std::string> filesOnDisk(const fs::path& where) const {
        std::vector<std::string> names;
        for (const auto& entry : fs::directory_iterator(where))
            names.push_back(entry.path().filename().string());
        std::sort(names.begin(), names.end());
        return names;
    }
    // Renames the current entry, typing newName into the dialog and pressing OK.
    void renameCurrentTo(const std::string& newName) {
        WhenShown<TFrmReName> dialog([&](TFrmReName& shown) {
            shown.EdtName->setText(qtText(newName));
            shown.BtnConfirm->click();
        });
        form().SpeedButton2Click();
    }
    using Names = std::vector<std::string>;
};

TEST_F(FilesTest, BtnDeleteFileClick_nothingSelected_deletesNothingAndRebuildsTheList) {
    makeRecordings({"1.txt", "2.txt"});
    writeFile(folder() / "3.txt"); // only a rebuilt list shows it
    form().BtnDeleteFile->click();
    EXPECT_EQ(filesOnDisk(folder()), (Names{"1.txt", "2.txt", "3.txt"}));
    EXPECT_EQ(listNames(), (Names{"1.txt", "2.txt", "3.txt"}));
}

TEST_F(FilesTest, LbDocListKeyDown_deleteRightAfterRefresh_deletesNothing) {
    makeRecordings({"1.txt", "2.txt"});
    pressInList(Qt::Key_Delete);
    EXPECT_EQ(filesOnDisk(folder()), (Names{"1.txt", "2.txt"}));
}

TEST_F(FilesTest, LbDocListKeyDown_deleteWithModifiers_deletesEverySelectedEntryAtOnce) {
    for (Qt::KeyboardModifiers modifiers : {Qt::NoModifier, Qt::ShiftModifier, Qt::ControlModifier}) {
        SCOPED_TRACE(int(modifiers));
        makeRecordings({"1.txt", "2.txt", "3.txt", "4.txt"});
        ctrlClick("1.txt");
        ctrlClick("3.txt");
        ctrlClick("4.txt");
        pressInList(Qt::Key_Delete, modifiers);
        EXPECT_EQ(filesOnDisk(folder()), (Names{"2.txt"}));
        EXPECT_EQ(listNames(), (Names{"2.txt"}));
        EXPECT_TRUE(messageBoxes().empty());
        fs::remove(folder() / "2.txt");
    }
}

TEST_F(FilesTest, LbDocListKeyDown_enterWithModifiers_playsTheCurrentEntry) {
    for (Qt::Key key : {Qt::Key_Return, Qt::Key_Enter}) {
        for (Qt::KeyboardModifiers modifiers : {Qt::NoModifier, Qt::ControlModifier, Qt::ShiftModifier}) {
            SCOPED_TRACE(std::to_string(key) + " " + std::to_string(int(modifiers)));
            makeRecordings({"1.txt"});
            form().FReplaying = false;
            pressInList(key, modifiers);
            EXPECT_TRUE(form().FReplaying);
            EXPECT_TRUE(form().TimerReplay->Enabled());
            form().BtnStopReplayClick();
        }
    }
}

TEST_F(FilesTest, LbDocListKeyDown_otherKeys_deleteAndPlayNothing) {
    makeRecordings({"1.txt", "2.txt"});
    ctrlClick("1.txt");
    for (Qt::Key key : {Qt::Key_Backspace, Qt::Key_Space, Qt::Key_D, Qt::Key_Insert})
        pressInList(key);
    EXPECT_EQ(filesOnDisk(folder()), (Names{"1.txt", "2.txt"}));
    EXPECT_FALSE(form().FReplaying);
}

TEST_F(FilesTest, DeleteSelectedFiles_readOnlyFolder_filesStayListedAndLaterDeletesWork) {
    makeRecordings({"1.txt", "2.txt", "3.txt"});
    ctrlClick("1.txt");
    ctrlClick("3.txt");
    {
        ReadOnlyFolder locked(folder());
        std::error_code refused;
        ASSERT_FALSE(fs::remove(folder() / "3.txt", refused)) << "the folder is not read-only";
        form().DeleteSelectedFiles();
    }
    EXPECT_EQ(filesOnDisk(folder()), (Names{"1.txt", "2.txt", "3.txt"}));
    EXPECT_EQ(listNames(), (Names{"1.txt", "2.txt", "3.txt"}));
    EXPECT_TRUE(messageBoxes().empty());
    ctrlClick("3.txt");
    form().DeleteSelectedFiles();
    EXPECT_EQ(listNames(), (Names{"1.txt", "2.txt"}));
}

TEST_F(FilesTest, DeleteAndRename_pathBoxEditedWithoutEnter_workInTheTypedFolder) {
    const QString listedText = form().EdtRECPath->text(); // ends in a backslash
    const QString typedText = listedText + "other";
    makeRecordings({"1.txt", "2.txt"});
    const fs::path listed = folder();
    writeFile(listed / "other" / "1.txt");
    writeFile(listed / "other" / "2.txt");
    const fs::path typed = listed / "other";

    form().EdtRECPath->setText(typedText);
    ctrlClick("1.txt");
    form().DeleteSelectedFiles();
    EXPECT_EQ(filesOnDisk(typed), (Names{"2.txt"}));
    EXPECT_TRUE(fs::exists(listed / "1.txt"));

    form().EdtRECPath->setText(listedText);
    form().RefreshRecordingList();
    form().LbDocList->setCurrentRow(rowOf("2.txt"));
    form().EdtRECPath->setText(typedText);
    renameCurrentTo("9.txt");
    EXPECT_EQ(filesOnDisk(typed), (Names{"9.txt"}));
    EXPECT_TRUE(fs::exists(listed / "2.txt"));
}

TEST_F(FilesTest, SpeedButton2Click_currentEntryDeselected_renamesTheCurrentEntry) {
    makeRecordings({"1.txt", "2.txt", "3.txt"});
    ctrlClick("2.txt");
    ctrlClick("2.txt"); // deselected again, still current
    ASSERT_FALSE(item("2.txt")->isSelected());
    std::string offered;
    WhenShown<TFrmReName> dialog([&](TFrmReName& shown) {
        offered = ansiText(shown.EdtName->text());
        shown.EdtName->setText("b.txt");
        shown.BtnConfirm->click();
    });
    form().SpeedButton2Click();
    EXPECT_EQ(offered, "2.txt");
    EXPECT_EQ(filesOnDisk(folder()), (Names{"1.txt", "3.txt", "b.txt"}));
    EXPECT_GE(rowOf("b.txt"), 0);
}

TEST_F(FilesTest, SpeedButton2Click_closedWithoutTakingANewName_leavesTheFile) {
    const std::vector<std::pair<const char*, std::function<void(TFrmReName&)>>> endings = {
        {"OK unchanged", [](TFrmReName& d) { d.BtnConfirm->click(); }},
        {"Close after editing",
         [](TFrmReName& d) {
             d.EdtName->setText("edited.txt");
             d.BtnClose->click();
         }},
        {"close box after editing",
         [](TFrmReName& d) {
             d.EdtName->setText("edited.txt");
             d.close();
         }},
    };
    makeRecordings({"1.txt"});
    for (const auto& [how, ending] : endings) {
        SCOPED_TRACE(how);
        {
            WhenShown<TFrmReName> dialog(ending);
            form().SpeedButton2Click();
        }
        EXPECT_EQ(filesOnDisk(folder()), (Names{"1.txt"}));
        EXPECT_EQ(listNames(), (Names{"1.txt"}));
    }
}

TEST_F(FilesTest, SpeedButton2Click_nameOfAnotherFile_changesNothing) {
    makeRecordings({"1.txt", "2.txt"});
    form().LbDocList->setCurrentRow(rowOf("1.txt"));
    renameCurrentTo("2.txt");
    EXPECT_EQ(filesOnDisk(folder()), (Names{"1.txt", "2.txt"}));
    EXPECT_EQ(readHostFile(folder() / "2.txt"), "2.txt");
    EXPECT_EQ(readHostFile(folder() / "1.txt"), "1.txt");
    EXPECT_TRUE(messageBoxes().empty());
}

TEST_F(FilesTest, SpeedButton2Click_newNames_takenExactlyAsTyped) {
    struct Case {
        const char* typed;
        const char* onDisk;
    } cases[] = {
        {"abc", "abc"},        // no extension: still a file of the list
        {" 5.txt ", " 5.txt"}, // a leading blank kept, a trailing one dropped as Windows does
        {"trail.txt...", "trail.txt"},
        {"UPPER.TXT", "UPPER.TXT"}, // the extension's case too
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        makeRecordings({"1.txt"});
        form().LbDocList->setCurrentRow(rowOf("1.txt"));
        renameCurrentTo(c.typed);
        EXPECT_EQ(filesOnDisk(folder()), (Names{c.onDisk}));
        EXPECT_EQ(listNames(), (Names{c.onDisk}));
        fs::remove(folder() / c.onDisk);
    }
}

TEST_F(FilesTest, SpeedButton2Click_namesWindowsRefuses_keepTheOldName) {
    makeRecordings({"1.txt"});
    for (const char* name : {"a:b.txt", "a*b?.txt", "<x>|\"y\".txt", "CON", "nul.txt", "COM1.txt", "LPT1",
                             "\xF0\x9F\x98\x80.txt"}) {
        SCOPED_TRACE(name);
        // Typed as it is (UTF-8): an emoji has no GBK form and reaches the rename as "?.txt".
        WhenShown<TFrmReName> dialog([&](TFrmReName& shown) {
            shown.EdtName->setText(QString::fromUtf8(name));
            shown.BtnConfirm->click();
        });
        form().SpeedButton2Click();
        EXPECT_EQ(filesOnDisk(folder()), (Names{"1.txt"}));
        EXPECT_EQ(listNames(), (Names{"1.txt"}));
    }
    EXPECT_TRUE(messageBoxes().empty());
}

TEST_F(FilesTest, DeleteSelectedFiles_hostNameWithABackslash_isNotListedAndStays) {
    makeRecordings({"y.txt"});
    writeFile(folder() / "x\\y.txt");
    form().RefreshRecordingList();
    ASSERT_EQ(listNames(), (Names{"y.txt"}));
    ctrlClick("y.txt");
    form().DeleteSelectedFiles();
    EXPECT_EQ(filesOnDisk(folder()), (Names{"x\\y.txt"}));
    EXPECT_TRUE(listNames().empty());
}

TEST_F(FilesTest, SpeedButton2Click_emptyName_keepsTheOldName) {
    makeRecordings({"1.txt"});
    renameCurrentTo("");
    EXPECT_EQ(filesOnDisk(folder()), (Names{"1.txt"}));
}

TEST_F(FilesTest, SpeedButton2Click_secondRename_sameDialogShowsTheNewCurrentName) {
    makeRecordings({"1.txt", "2.txt"});
    form().LbDocList->setCurrentRow(rowOf("2.txt"));
    renameCurrentTo("7.txt");
    TFrmReName* first = FrmReName;
    form().LbDocList->setCurrentRow(rowOf("7.txt"));
    std::string offered;
    {
        WhenShown<TFrmReName> dialog([&](TFrmReName& shown) {
            offered = ansiText(shown.EdtName->text());
            shown.BtnClose->click();
        });
        form().SpeedButton2Click();
    }
    EXPECT_EQ(offered, "7.txt");
    EXPECT_EQ(FrmReName.data(), first);
    EXPECT_FALSE(FrmReName->isVisible());
}

TEST_F(FilesTest, SpeedButton2Click_emptyList_showsNoDialogButMakesIt) {
    form().RefreshRecordingList();
    ASSERT_EQ(form().LbDocList->count(), 0);
    form().SpeedButton2Click();
    ASSERT_FALSE(FrmReName.isNull());
    EXPECT_FALSE(FrmReName->isVisible());
    EXPECT_EQ(FrmReName->parent(), &form());
}
