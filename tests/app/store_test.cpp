// The recording store: naming the next file, writing and reading the table, and the recordings list.
#include "core/failure.h"
#include "core/recordingfile.h"
#include "platform/files.h"
#include "recorderfixture.h"
#include "shared/globalparam.h"
#include "ui/ansiqt.h"
#include "ui/ttimer.h"
#include <QApplication>
#include <QTest>
#include <algorithm>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sys/resource.h>
#include <sys/stat.h>

namespace {

class StoreTest : public RecorderTest {
protected:
    void makeFiles(const std::string& folder, const std::vector<std::string>& names) {
        for (const std::string& name : names)
            writeFile(folder + "\\" + name, "x");
    }
    void makeFolder(const std::string& windowsPath) {
        std::filesystem::create_directories(hostPath(windowsPath));
    }
    // The focus moves only within the active window.
    void activate() {
        form().activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&form()));
        form().Button1->setFocus();
    }
    std::vector<int> selectedRows() {
        std::vector<int> rows;
        for (const QModelIndex& index : form().LbDocList->selectionModel()->selectedIndexes())
            rows.push_back(index.row());
        return rows;
    }
};

// --- naming

struct NamingCase {
    const char* what;
    std::vector<std::string> files;
    std::vector<std::string> folders;
    const char* expected;
};

TEST_F(StoreTest, NextRecordingFileName_folderContents_oneAboveHighestNumberedFile) {
    const std::vector<NamingCase> cases = {
        {"empty folder", {}, {}, "C:\\rec\\1.txt"},
        {"gap not filled", {"1.txt", "5.txt"}, {}, "C:\\rec\\6.txt"},
        {"numeric, not text, order", {"1.txt", "2.txt", "10.txt"}, {}, "C:\\rec\\11.txt"},
        {"filter ignores case", {"12.TXT"}, {}, "C:\\rec\\13.txt"},
        {"non-numbers pass", {"a.txt", "1.txt.bak", "x.TXT", "3.avi"}, {}, "C:\\rec\\1.txt"},
        {"sub-folder passes", {"2.txt"}, {"9.txt"}, "C:\\rec\\3.txt"},
        {"sub-folder holds the next name", {"4.txt"}, {"5.txt", "6.TXT"}, "C:\\rec\\7.txt"},
        {"hidden file counts", {".txt4"}, {}, "C:\\rec\\5.txt"},
    };
    for (const NamingCase& c : cases) {
        std::filesystem::remove_all(hostPath("C:\\rec"));
        makeFolder("C:\\rec");
        makeFiles("C:\\rec", c.files);
        for (const std::string& folder : c.folders)
            makeFolder("C:\\rec\\" + folder);
        EXPECT_EQ(form().NextRecordingFileName(), c.expected) << c.what;
    }
    EXPECT_TRUE(messageBoxes().empty());
}

TEST_F(StoreTest, NextRecordingFileName_trailingBackslashOrNot_sameName) {
    makeFiles("C:\\rec", {"4.txt"});
    setRecPath("C:\\rec\\");
    EXPECT_EQ(form().NextRecordingFileName(), "C:\\rec\\5.txt");
    setRecPath("C:\\rec");
    EXPECT_EQ(form().NextRecordingFileName(), "C:\\rec\\5.txt");
}

TEST_F(StoreTest, NextRecordingFileName_missingFolder_createdWithParents) {
    setRecPath("C:\\new\\deeper");
    EXPECT_EQ(form().NextRecordingFileName(), "C:\\new\\deeper\\1.txt");
    EXPECT_TRUE(DirectoryExists("C:\\new\\deeper"));
    EXPECT_TRUE(messageBoxes().empty());
}

TEST_F(StoreTest, NextRecordingFileName_emptyBox_asksForPathAndGivesEmptyName) {
    activate();
    setRecPath("");
    EXPECT_EQ(form().NextRecordingFileName(), "");
    EXPECT_EQ(messageBoxes(), std::vector<std::string>{gbk("请输入一个合法路径名")});
    EXPECT_EQ(QApplication::focusWidget(), form().EdtRECPath);
}

TEST_F(StoreTest, NextRecordingFileName_networkPath_oneLeadingBackslashKept) {
    setRecPath("\\\\server\\share");
    EXPECT_EQ(form().NextRecordingFileName(), "\\server\\share\\1.txt");
    EXPECT_TRUE(messageBoxes().empty());
}

TEST_F(StoreTest, NextRecordingFileName_driveThatDoesNotExist_silentFirstName) {
    setRecPath("Q:\\x");
    EXPECT_EQ(form().NextRecordingFileName(), "Q:\\x\\1.txt");
    EXPECT_TRUE(messageBoxes().empty());
}

// --- writer

TEST_F(StoreTest, SaveEventTable_wholeTable_10001LinesReplacingTheFile) {
    writeFile("C:\\rec\\1.txt", std::string(200000, 'z'));
    EventTable[0] = mouseEntry(maMove, 37, 512, 384);
    EventTable[1] = keyEntry(65, 120);
    EventTable[2] = mouseEntry(maLeftDown, 121);
    EventTable[3] = mouseEntry(maMove, 122, -5, -7);
    EventTable[10000] = keyEntry(1, 9); // written though it lies beyond the end entry
    form().SaveEventTable("C:\\rec\\1.txt");

    const std::vector<std::string> lines = fileLines("C:\\rec\\1.txt");
    ASSERT_EQ(lines.size(), 10001u);
    EXPECT_EQ(lines[0], "1,512,384,1,0,37");
    EXPECT_EQ(lines[1], "0,0,0,0,65,120");
    EXPECT_EQ(lines[2], "1,0,0,2,0,121");
    EXPECT_EQ(lines[3], "1,-5,-7,1,0,122");
    EXPECT_EQ(lines[4], "0,0,0,0,0,0");
    EXPECT_EQ(lines[10000], "0,0,0,0,1,9");
    EXPECT_TRUE(messageBoxes().empty());
}

// Windows reads "C:\rec " and "C:\rec." as "C:\rec": the saved recording is the one the list shows.
TEST_F(StoreTest, NextRecordingFileNameAndSave_boxWithTrailingBlankOrDot_folderTheListShows) {
    for (const char* box : {"C:\\rec ", "C:\\rec.", "C:\\rec. \\"}) {
        SCOPED_TRACE(box);
        for (const auto& entry : std::filesystem::directory_iterator(hostPath("C:\\")))
            std::filesystem::remove_all(entry.path());
        setRecPath(box);
        const std::string name = form().NextRecordingFileName();
        form().SaveEventTable(name);
        form().RefreshRecordingList();
        EXPECT_EQ(listNames(), std::vector<std::string>{"1.txt"});
        EXPECT_TRUE(std::filesystem::is_regular_file(hostPath("C:\\rec\\1.txt")));
        std::vector<std::string> onDrive;
        for (const auto& entry : std::filesystem::directory_iterator(hostPath("C:\\")))
            onDrive.push_back(entry.path().filename().string());
        EXPECT_EQ(onDrive, std::vector<std::string>{"rec"});
    }
    EXPECT_TRUE(messageBoxes().empty());
}

TEST_F(StoreTest, SaveEventTable_emptyName_invalidPathMessageAndNothingWritten) {
    activate();
    form().SaveEventTable("");
    EXPECT_EQ(messageBoxes(), std::vector<std::string>{gbk("不合法路径:,请重输入一个路径")});
    EXPECT_EQ(QApplication::focusWidget(), form().EdtRECPath);
}

TEST_F(StoreTest, SaveEventTable_folderNotMade_savingFailedWithFileName) {
    form().SaveEventTable("Q:\\x\\1.txt");
    EXPECT_EQ(messageBoxes(), std::vector<std::string>{gbk("保存失败") + "Q:\\x\\1.txt"});
}

TEST_F(StoreTest, SaveEventTable_folderInTheWayOfTheFile_savingFailedAndFolderKept) {
    makeFolder("C:\\rec\\1.txt");
    form().SaveEventTable("C:\\rec\\1.txt");
    EXPECT_EQ(messageBoxes(), std::vector<std::string>{gbk("保存失败") + "C:\\rec\\1.txt"});
    EXPECT_TRUE(DirectoryExists("C:\\rec\\1.txt"));
}

// The table starts zeroed only because nothing writes it before the first recording or playback: a
// start-up that cleared it or read a recording into it would show here.
class StartupTableTest : public RecorderTest {
protected:
    static constexpr TInputEvent Marker = {1, 11, 22, maMove, 33, 44};
    void beforeStart() override {
        RecorderTest::beforeStart();
        writeFile("C:\\JaqSoft\\qm\\act\\1.txt", "0,0,0,0,65,1\r\n");
        for (TInputEvent& e : EventTable)
            e = Marker;
    }
};

TEST_F(StartupTableTest, FormCreate_recordingInTheFolder_tableInMemoryUntouched) {
    ASSERT_EQ(listNames(), std::vector<std::string>{"1.txt"});
    int changed = 0;
    for (const TInputEvent& e : EventTable)
        changed += std::memcmp(&e, &Marker, sizeof e) != 0;
    EXPECT_EQ(changed, 0);
}

// --- reader

class LoadTest : public StoreTest {
protected:
    void SetUp() override {
        StoreTest::SetUp();
        for (int i = 0; i < EventTableSize; ++i)
            EventTable[i] = keyEntry(99, 1000 + i); // what an earlier recording left
    }
    void loadText(const std::string& text) {
        writeFile("C:\\rec\\1.txt", text);
        form().RefreshRecordingList();
        form().LoadEventTable();
    }
};

TEST_F(LoadTest, LoadEventTable_programsOwnLines_storedUpToTheEndEntry) {
    loadText("1,10,20,1,0,5\r\n0,0,0,0,65,7\r\n0,0,0,0,0,0\r\n0,0,0,0,66,8\r\n");
    EXPECT_EQ(entryText(EventTable[0]), "1,10,20,1,0,5");
    EXPECT_EQ(entryText(EventTable[1]), "0,0,0,0,65,7");
    EXPECT_EQ(entryText(EventTable[2]), "0,0,0,0,0,0");
    EXPECT_EQ(entryText(EventTable[3]), "0,0,0,0,99,1003"); // after the end entry: untouched
    EXPECT_EQ(ansiText(form().Edit3->text()), "C:\\rec\\1.txt");
}

TEST_F(LoadTest, LoadEventTable_looseLines_readLikeTheProgramsOwn) {
    loadText(" 1 , 10 ,20,1,0,5,extra\r0,0,0,0,65,7\n01,0,0,2,0,8\r\n2,12a,-7b,abc,0,9\n1,2,3");
    EXPECT_EQ(entryText(EventTable[0]), "1,10,20,1,0,5");
    EXPECT_EQ(entryText(EventTable[1]), "0,0,0,0,65,7");
    EXPECT_EQ(entryText(EventTable[2]), "0,0,0,2,0,8");
    EXPECT_EQ(entryText(EventTable[3]), "0,12,7,0,0,9");
    EXPECT_EQ(entryText(EventTable[4]), "0,0,0,0,99,1004"); // the short line ended the reading
}

TEST_F(LoadTest, LoadEventTable_noRecording_tableUntouched) {
    for (const char* text : {"", "hello\r\n", "1,2,3,4,5\r\n"}) {
        loadText(text);
        EXPECT_EQ(entryText(EventTable[0]), "0,0,0,0,99,1000") << text;
    }
}

TEST_F(LoadTest, LoadEventTable_longerFileWithoutEndEntry_fillsTheTableOnly) {
    std::string text;
    for (int i = 0; i < EventTableSize + 5; ++i)
        text += "1,0,0,1,0," + std::to_string(i + 1) + "\r\n";
    loadText(text);
    EXPECT_EQ(entryText(EventTable[0]), "1,0,0,1,0,1");
    EXPECT_EQ(entryText(EventTable[10000]), "1,0,0,1,0,10001");
}

TEST_F(LoadTest, LoadEventTable_currentEntryNotTheFirst_readsTheCurrentOne) {
    writeFile("C:\\rec\\2.txt", "0,0,0,0,50,3\r\n");
    loadText("0,0,0,0,40,3\r\n");
    form().LbDocList->setCurrentRow(1, QItemSelectionModel::NoUpdate);
    form().LoadEventTable();
    EXPECT_EQ(entryText(EventTable[0]), "0,0,0,0,50,3");
    EXPECT_EQ(ansiText(form().Edit3->text()), "C:\\rec\\2.txt");
}

TEST_F(LoadTest, LoadEventTable_noCurrentEntryOrNoFile_tableUntouched) {
    form().Edit3->setText("Edit3");
    form().RefreshRecordingList(); // empty folder: no current entry
    form().LoadEventTable();
    EXPECT_EQ(ansiText(form().Edit3->text()), "Edit3");

    writeFile("C:\\rec\\1.txt", "0,0,0,0,40,3\r\n");
    form().RefreshRecordingList();
    std::filesystem::remove(hostPath("C:\\rec\\1.txt"));
    form().LoadEventTable();
    EXPECT_EQ(ansiText(form().Edit3->text()), "C:\\rec\\1.txt");
    EXPECT_EQ(entryText(EventTable[0]), "0,0,0,0,99,1000");
    EXPECT_TRUE(messageBoxes().empty());
}

TEST_F(LoadTest, LoadEventTable_boxEndsInBackslash_pathHasOneBackslash) {
    setRecPath("C:\\rec\\");
    loadText("0,0,0,0,40,3\r\n");
    EXPECT_EQ(ansiText(form().Edit3->text()), "C:\\rec\\1.txt");
    EXPECT_EQ(entryText(EventTable[0]), "0,0,0,0,40,3");
}

TEST_F(LoadTest, SaveThenLoad_recording_sameTable) {
    EventTable[0] = mouseEntry(maMove, 2, 640, 480);
    EventTable[1] = keyEntry(13, 3);
    EventTable[2] = TInputEvent{};
    TInputEvent saved[EventTableSize];
    std::memcpy(saved, EventTable, sizeof saved);
    form().SaveEventTable("C:\\rec\\1.txt");
    std::memset(EventTable, 0, sizeof EventTable);
    for (int i = 3; i < EventTableSize; ++i)
        EventTable[i] = saved[i]; // the reader stops at the end entry
    form().RefreshRecordingList();
    form().LoadEventTable();
    EXPECT_EQ(std::memcmp(saved, EventTable, sizeof saved), 0);
}

// Entries that can hold no recording: a named pipe would hold the open for ever, a device never ends.
TEST_F(LoadTest, BtnReplayClick_pipeOrDeviceAsRecording_failsAtOnceTableUntouched) {
    makeFolder("C:\\rec");
    const std::filesystem::path folder = hostPath("C:\\rec");
    ASSERT_EQ(mkfifo((folder / "1.txt").c_str(), 0600), 0);
    std::filesystem::create_symlink("/dev/zero", folder / "2.txt");
    form().RefreshRecordingList();
    ASSERT_EQ(listNames(), (std::vector<std::string>{"1.txt", "2.txt"}));
    for (int row : {0, 1}) {
        form().LbDocList->setCurrentRow(row, QItemSelectionModel::NoUpdate);
        EXPECT_THROW(form().LoadEventTable(), Failure) << row;
        form().BtnReplayClick();
        EXPECT_FALSE(form().TimerReplay->Enabled()) << row;
        EXPECT_EQ(entryText(EventTable[0]), "0,0,0,0,99,1000") << row;
    }
}

// The reader holds what a recording can be, whatever the file's size.
TEST_F(LoadTest, LoadEventTable_100MegabyteFile_readsNoMoreThanARecordingCanHold) {
    constexpr long megabytes = 100;
    for (const char filler : {',', '\n'}) {
        makeFolder("C:\\rec");
        {
            std::ofstream out(hostPath("C:\\rec") / "1.txt", std::ios::binary);
            const std::string chunk(std::size_t(1) << 20, filler);
            for (long i = 0; i < megabytes; ++i)
                out << chunk;
        }
        form().RefreshRecordingList();
        rusage usage{};
        getrusage(RUSAGE_SELF, &usage);
        const long before = usage.ru_maxrss;
        form().LoadEventTable();
        getrusage(RUSAGE_SELF, &usage);
        EXPECT_LT(usage.ru_maxrss - before, 32 * 1024) << "filler " << int(filler);
        EXPECT_EQ(entryText(EventTable[0]), "0,0,0,0,99,1000") << "nothing stored";
    }
}

// --- the list

TEST_F(StoreTest, RefreshRecordingList_folder_namesInKeyOrderFirstCurrentNothingSelected) {
    makeFiles("C:\\rec", {"11.txt", "2.txt", "10.txt", "1.txt", "a.txt", "-5.txt", "3.avi", ".hidden"});
    makeFolder("C:\\rec\\4.txt");
    form().RefreshRecordingList();
    std::vector<std::string> names = listNames();
    ASSERT_EQ(names.size(), 8u);
    EXPECT_EQ(names[0], "-5.txt");
    // a.txt and .hidden have key 0: together, before 1.txt
    EXPECT_EQ((std::vector<std::string>{std::min(names[1], names[2]), std::max(names[1], names[2])}),
              (std::vector<std::string>{".hidden", "a.txt"}));
    EXPECT_EQ(std::vector<std::string>(names.begin() + 3, names.end()),
              (std::vector<std::string>{"1.txt", "2.txt", "3.avi", "10.txt", "11.txt"}));
    EXPECT_EQ(form().LbDocList->currentRow(), 0);
    EXPECT_TRUE(selectedRows().empty());
    EXPECT_EQ(form().FRecPath, "C:\\rec");
}

TEST_F(StoreTest, RefreshRecordingList_threeDigitNames_sortByTheirFirstTwo) {
    makeFiles("C:\\rec", {"100.txt", "11.txt", "9.txt", "10.txt"});
    form().RefreshRecordingList();
    const std::vector<std::string> names = listNames();
    ASSERT_EQ(names.size(), 4u);
    EXPECT_EQ(names.front(), "9.txt");
    EXPECT_EQ(names.back(), "11.txt");
}

TEST_F(StoreTest, RefreshRecordingList_userSelection_clearedAndFirstCurrent) {
    makeFiles("C:\\rec", {"1.txt", "2.txt", "3.txt"});
    form().RefreshRecordingList();
    form().LbDocList->setCurrentRow(2, QItemSelectionModel::ClearAndSelect);
    form().LbDocList->item(1)->setSelected(true);
    form().RefreshRecordingList();
    EXPECT_EQ(form().LbDocList->currentRow(), 0);
    EXPECT_TRUE(selectedRows().empty());
}

TEST_F(StoreTest, RefreshRecordingList_boxWithBlanksAndBackslash_sameFolder) {
    makeFiles("C:\\rec", {"1.txt", "2.txt"});
    setRecPath("  C:\\rec\\ ");
    form().RefreshRecordingList();
    EXPECT_EQ(listNames(), (std::vector<std::string>{"1.txt", "2.txt"}));
    EXPECT_EQ(form().FRecPath, "C:\\rec\\");
}

TEST_F(StoreTest, RefreshRecordingList_chineseNames_shownAndKeptAsGbk) {
    const std::string name = gbk("录制.txt");
    makeFiles("C:\\rec", {"1.txt"});
    writeFile("C:\\rec\\" + name, "x");
    form().RefreshRecordingList();
    EXPECT_EQ(listNames(), (std::vector<std::string>{name, "1.txt"}));
    EXPECT_EQ(form().LbDocList->item(0)->text(), QString::fromUtf8("录制.txt"));
}

TEST_F(StoreTest, RefreshRecordingList_blankBox_listKept) {
    makeFiles("C:\\rec", {"1.txt"});
    form().RefreshRecordingList();
    setRecPath("   ");
    form().RefreshRecordingList();
    EXPECT_EQ(listNames(), std::vector<std::string>{"1.txt"});
    EXPECT_EQ(form().FRecPath, "");
    EXPECT_TRUE(messageBoxes().empty());
}

TEST_F(StoreTest, RefreshRecordingList_missingFolder_createdAndListEmptied) {
    makeFiles("C:\\rec", {"1.txt"});
    form().RefreshRecordingList();
    setRecPath("C:\\other\\new");
    form().RefreshRecordingList();
    EXPECT_TRUE(listNames().empty());
    EXPECT_EQ(form().LbDocList->currentRow(), -1);
    EXPECT_TRUE(DirectoryExists("C:\\other\\new"));
}

TEST_F(StoreTest, RefreshRecordingList_folderOnNoDrive_listEmptied) {
    makeFiles("C:\\rec", {"1.txt"});
    form().RefreshRecordingList();
    setRecPath("Q:\\x");
    form().RefreshRecordingList();
    EXPECT_TRUE(listNames().empty());
    EXPECT_TRUE(messageBoxes().empty());
}

// --- the folder listing

TEST_F(StoreTest, ListFiles_filters_matchingFilesAppendedToTheList) {
    makeFiles("C:\\rec", {"1.txt", "2.TXT", "note.doc", "t x t"});
    makeFolder("C:\\rec\\sub.txt");
    struct Case {
        const char* filter;
        std::vector<std::string> expected;
    };
    const std::vector<Case> cases = {
        {"", {"1.txt", "2.TXT", "note.doc", "t x t"}},
        {" .* ", {"1.txt", "2.TXT", "note.doc", "t x t"}},
        {"txt", {"1.txt", "2.TXT"}},
        {".Txt", {"1.txt", "2.TXT"}},
        {" x ", {"t x t"}}, // a filter with blanks is searched as it stands
        {"zzz", {}},
    };
    for (const Case& c : cases) {
        std::vector<std::string> list{"kept"};
        ListFiles("C:\\rec\\", c.filter, list);
        ASSERT_FALSE(list.empty());
        EXPECT_EQ(list.front(), "kept") << c.filter;
        std::vector<std::string> names;
        for (auto it = list.begin() + 1; it != list.end(); ++it) {
            EXPECT_EQ(it->rfind("C:\\rec\\", 0), 0u) << *it;
            names.push_back(it->substr(7));
        }
        std::sort(names.begin(), names.end());
        EXPECT_EQ(names, c.expected) << "filter '" << c.filter << "'";
    }
}

TEST_F(StoreTest, ListFiles_missingFolder_listUnchanged) {
    std::vector<std::string> list{"kept"};
    ListFiles("C:\\nowhere\\", "", list);
    ListFiles("Q:\\x\\", "", list);
    EXPECT_EQ(list, std::vector<std::string>{"kept"});
}

} // namespace
