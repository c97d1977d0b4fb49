#include "core/ansitext.h"
#include "core/failure.h"
#include "platform/drivemap.h"
#include "platform/files.h"
#include "platform/winapi.h"
#include "platformtest.h"
#include <algorithm>
#include <csignal>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

class FilesTest : public PlatformTest {
protected:
    void SetUp() override {
        PlatformTest::SetUp();
        c = driveC();
        fs::create_directories(c / "Recordings" / "Sub");
        writeHostFile(c / "Recordings" / "1.txt", "one");
    }
    fs::path c;
};

std::vector<std::string> names(const std::vector<FoundEntry>& entries) {
    std::vector<std::string> result;
    for (const FoundEntry& entry : entries)
        result.push_back(entry.name);
    std::sort(result.begin(), result.end());
    return result;
}

const FoundEntry* find(const std::vector<FoundEntry>& entries, const std::string& name) {
    const auto it =
        std::find_if(entries.begin(), entries.end(), [&](const FoundEntry& e) { return e.name == name; });
    return it == entries.end() ? nullptr : &*it;
}

// GBK text of count copies of a UTF-8 character.
std::string repeat(const std::string& utf8, std::size_t count) {
    std::string text;
    for (std::size_t i = 0; i < count; ++i)
        text += utf8;
    return ansi::fromUtf8(text);
}

std::size_t entryCount(const fs::path& folder) {
    return std::size_t(std::distance(fs::directory_iterator(folder), fs::directory_iterator()));
}

} // namespace

TEST_F(FilesTest, existsChecks_pathsOfEveryKind_tellFoldersFromFiles) {
    struct Case {
        const char* path;
        bool directory;
        bool file;
    } cases[] = {
        {"C:\\Recordings", true, false},
        {"c:/RECORDINGS/sub/", true, false},
        {"C:\\Recordings\\1.TXT", false, true},
        {"C:\\Recordings\\2.txt", false, false},
        {"C:\\", true, false},
        {"Q:\\Recordings", false, false},
        {"\\\\server\\share", false, false},
        {"", false, false},
    };
    for (const Case& test : cases) {
        EXPECT_EQ(DirectoryExists(test.path), test.directory) << test.path;
        EXPECT_EQ(FileExists(test.path), test.file) << test.path;
    }
}

TEST_F(FilesTest, forceDirectories_emptyOrRelativeWithoutFirstFolder_raises) {
    fs::current_path(c);
    EXPECT_THROW(ForceDirectories(""), Failure);
    EXPECT_THROW(ForceDirectories("missing\\sub"), Failure);
    EXPECT_THROW(ForceDirectories("missing"), Failure);
    writeHostFile(c / "afile", "");
    EXPECT_THROW(ForceDirectories("afile\\below"), Failure) << "a file is no first folder";
    EXPECT_FALSE(fs::exists(c / "missing"));
}

TEST_F(FilesTest, forceDirectories_missingParents_createsAllAndFindsExistingCase) {
    EXPECT_TRUE(ForceDirectories("C:\\recordings\\New\\Deeper\\"));
    EXPECT_TRUE(fs::is_directory(c / "Recordings" / "New" / "Deeper"));
    EXPECT_FALSE(fs::exists(c / "recordings")) << "the existing folder is used, whatever the case";
    EXPECT_TRUE(ForceDirectories("C:\\Recordings")) << "an existing folder";

    fs::current_path(c);
    EXPECT_TRUE(ForceDirectories("Recordings\\Relative\\Two"));
    EXPECT_TRUE(fs::is_directory(c / "Recordings" / "Relative" / "Two"));
    EXPECT_TRUE(ForceDirectories("\\Rooted"));
    EXPECT_TRUE(fs::is_directory(c / "Rooted"));
}

TEST_F(FilesTest, forceDirectories_unmappedOrBlocked_returnsFalseWithoutRaising) {
    EXPECT_FALSE(ForceDirectories("Q:\\x\\y"));
    EXPECT_FALSE(ForceDirectories("\\\\server\\share\\x"));
    EXPECT_FALSE(ForceDirectories("C:\\Recordings\\1.txt\\below")) << "a file is in the way";
}

TEST_F(FilesTest, findEntries_folder_listsDotsAndEveryEntryWithAttributes) {
    writeHostFile(c / "Recordings" / ".hidden", "");
    writeHostFile(c / "Recordings" / "录制.txt", "");
    const std::vector<FoundEntry> entries = FindEntries("c:\\recordings\\");

    EXPECT_EQ(names(entries),
              (std::vector<std::string>{".", "..", ".hidden", "1.txt", "Sub", ansi::fromUtf8("录制.txt")}));
    ASSERT_TRUE(find(entries, "."));
    EXPECT_TRUE(find(entries, ".")->isDirectory);
    EXPECT_TRUE(find(entries, "..")->isDirectory);
    EXPECT_TRUE(find(entries, "Sub")->isDirectory);
    EXPECT_FALSE(find(entries, "Sub")->hidden);
    EXPECT_FALSE(find(entries, "1.txt")->isDirectory);
    EXPECT_TRUE(find(entries, ".hidden")->hidden);
}

TEST_F(FilesTest, findEntries_links_countAsWhatTheyLeadTo) {
    fs::create_directory_symlink("Sub", c / "Recordings" / "ToSub");
    fs::create_symlink("1.txt", c / "Recordings" / "To1");
    fs::create_symlink("nowhere", c / "Recordings" / "Dangling");
    const std::vector<FoundEntry> entries = FindEntries("C:\\Recordings");
    ASSERT_TRUE(find(entries, "ToSub") && find(entries, "To1") && find(entries, "Dangling"));
    EXPECT_TRUE(find(entries, "ToSub")->isDirectory);
    EXPECT_FALSE(find(entries, "To1")->isDirectory);
    EXPECT_FALSE(find(entries, "Dangling")->isDirectory);
}

TEST_F(FilesTest, findEntries_namesWithoutGbkForm_areLeftOut) {
    writeHostFile(c / "Recordings" / "emoji-\xF0\x9F\x98\x80.txt", "");
    writeHostFile(c / "Recordings" / "bytes-\xFF\xFE.txt", "");
    EXPECT_EQ(names(FindEntries("C:\\Recordings")), (std::vector<std::string>{".", "..", "1.txt", "Sub"}));
}

TEST_F(FilesTest, findEntries_namesAWindowsPathReadsOtherwise_areLeftOut) {
    for (const char* name : {"x\\y.txt", "y.txt", "trail.txt.", "blank ", "CON.txt", "a*b.txt", "a:b"})
        writeHostFile(c / "Recordings" / name, name);
    EXPECT_EQ(names(FindEntries("C:\\Recordings")),
              (std::vector<std::string>{".", "..", "1.txt", "Sub", "y.txt"}));
    // Deleting the one listed entry deletes that file alone.
    EXPECT_TRUE(DeleteFileA("C:\\Recordings\\y.txt"));
    EXPECT_EQ(readHostFile(c / "Recordings" / "x\\y.txt"), "x\\y.txt");
}

TEST_F(FilesTest, findEntries_userDefinedCharacters_listedAndReachableByTheirGbkName) {
    const std::string name = "\xAA\xA1\xA1\x40.txt"; // U+E000, U+E4C6
    WriteWholeFile("C:\\Recordings\\" + name, "eudc");
    EXPECT_EQ(readHostFile(c / "Recordings" / "\uE000\uE4C6.txt"), "eudc");
    EXPECT_NE(find(FindEntries("C:\\Recordings"), name), nullptr);
    EXPECT_EQ(ReadWholeFile("C:\\Recordings\\" + name), "eudc");
}

TEST_F(FilesTest, findEntries_noFolder_findsNothingOrRaises) {
    EXPECT_TRUE(FindEntries("Q:\\Recordings").empty());
    EXPECT_TRUE(FindEntries("\\\\server\\share").empty());
    EXPECT_THROW(FindEntries("C:\\Missing"), Failure);
    EXPECT_THROW(FindEntries("C:\\Recordings\\1.txt"), Failure);
}

TEST_F(FilesTest, readWholeFile_bytes_comeBackExactly) {
    const std::string bytes("0,0\r\n\0\xB0\xB4\n", 10);
    writeHostFile(c / "Recordings" / "data.txt", bytes);
    EXPECT_EQ(ReadWholeFile("c:\\recordings\\DATA.txt"), bytes);
    writeHostFile(c / "empty.txt", "");
    EXPECT_EQ(ReadWholeFile("C:\\empty.txt"), "");
}

TEST_F(FilesTest, readWholeFile_missingFolderOrUnmapped_raises) {
    for (const char* path : {"C:\\Recordings\\none.txt", "C:\\Recordings", "Q:\\x.txt", ""})
        EXPECT_THROW(ReadWholeFile(path), Failure) << path;
}

// A named pipe with no writer would hold the open for ever and a device never ends: an entry that is no
// plain file reads as a failure, at once. Links are followed to what they name.
TEST_F(FilesTest, readWholeFile_entryThatIsNoPlainFile_raisesAtOnce) {
    const fs::path folder = c / "Recordings";
    ASSERT_EQ(mkfifo((folder / "pipe.txt").c_str(), 0600), 0);
    fs::create_symlink(folder / "pipe.txt", folder / "pipe link.txt");
    fs::create_symlink("/dev/zero", folder / "zero.txt");
    const int listener = socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    const std::string socketPath = (folder / "socket.txt").string();
    ASSERT_LT(socketPath.size(), sizeof address.sun_path);
    socketPath.copy(address.sun_path, socketPath.size());
    ASSERT_EQ(bind(listener, reinterpret_cast<const sockaddr*>(&address), sizeof address), 0);
    fs::create_symlink(folder / "1.txt", folder / "file link.txt");

    for (const char* name : {"pipe.txt", "pipe link.txt", "zero.txt", "socket.txt", "Sub"}) {
        const std::string path = std::string("C:\\Recordings\\") + name;
        EXPECT_THROW(ReadWholeFile(path), Failure) << name;
        EXPECT_THROW(ReadFileStart(path, 100), Failure) << name;
        EXPECT_EQ(GetPrivateProfileStringA("default", "RECPath", "none", path), "none") << name;
    }
    EXPECT_EQ(ReadWholeFile("C:\\Recordings\\file link.txt"), "one");
    close(listener);
}

TEST_F(FilesTest, readFileStart_largeFile_readsOnlyTheStart) {
    writeHostFile(c / "large.txt", "0,0,0");
    fs::resize_file(c / "large.txt", std::uintmax_t(100) << 20);
    EXPECT_EQ(ReadFileStart("C:\\large.txt", 8), std::string("0,0,0\0\0\0", 8));
    EXPECT_EQ(ReadFileStart("C:\\Recordings\\1.txt", 100), "one");
    EXPECT_EQ(ReadFileStart("C:\\Recordings\\1.txt", 0), "");
}

TEST_F(FilesTest, writeWholeFile_newAndExisting_writesAndReplacesKeepingPermissions) {
    WriteWholeFile("C:\\Recordings\\2.txt", "two\r\n");
    EXPECT_EQ(readHostFile(c / "Recordings" / "2.txt"), "two\r\n");

    fs::permissions(c / "Recordings" / "1.txt", fs::perms::owner_read | fs::perms::owner_write);
    WriteWholeFile("c:\\recordings\\1.TXT", "replaced");
    EXPECT_EQ(readHostFile(c / "Recordings" / "1.txt"), "replaced");
    EXPECT_FALSE(fs::exists(c / "Recordings" / "1.TXT"));
    EXPECT_EQ(fs::status(c / "Recordings" / "1.txt").permissions(),
              fs::perms::owner_read | fs::perms::owner_write);
    EXPECT_EQ(entryCount(c / "Recordings"), 3u) << "no temporary file is left";
}

TEST_F(FilesTest, writeWholeFile_writeFailsPartWay_raisesAndKeepsTheOldFile) {
    // A file size limit makes the write fail after part of the text, for any user.
    rlimit saved{};
    getrlimit(RLIMIT_FSIZE, &saved);
    const auto savedHandler = std::signal(SIGXFSZ, SIG_IGN);
    rlimit limit = saved;
    limit.rlim_cur = 4096;
    setrlimit(RLIMIT_FSIZE, &limit);
    EXPECT_THROW(WriteWholeFile("C:\\Recordings\\1.txt", std::string(100000, 'x')), Failure);
    setrlimit(RLIMIT_FSIZE, &saved);
    std::signal(SIGXFSZ, savedHandler);

    EXPECT_EQ(readHostFile(c / "Recordings" / "1.txt"), "one");
    EXPECT_EQ(entryCount(c / "Recordings"), 2u) << "the temporary file is removed";
}

TEST_F(FilesTest, writeNewFile_folderFoundInAnyCase_nameAsWritten) {
    WriteNewFile("c:\\RECORDINGS\\2.txt", "two");
    EXPECT_EQ(readHostFile(c / "Recordings" / "2.txt"), "two");
    for (const char* path : {"C:\\Missing\\1.txt", "Q:\\1.txt", "C:\\Recordings\\Sub"})
        EXPECT_THROW(WriteNewFile(path, "x"), Failure) << path;
    EXPECT_EQ(entryCount(c / "Recordings"), 3u) << "no temporary file is left";
}

TEST_F(FilesTest, writeWholeFile_noFolderOrUnmappedOrFolderInTheWay_raises) {
    for (const char* path :
         {"C:\\Missing\\1.txt", "Q:\\1.txt", "\\\\server\\share\\1.txt", "C:\\Recordings\\Sub"})
        EXPECT_THROW(WriteWholeFile(path, "x"), Failure) << path;
    EXPECT_TRUE(fs::is_directory(c / "Recordings" / "Sub"));
}

TEST_F(FilesTest, deleteFileA_filesOnly_deletesAndReports) {
    EXPECT_TRUE(DeleteFileA("c:\\recordings\\1.TXT"));
    EXPECT_FALSE(fs::exists(c / "Recordings" / "1.txt"));
    EXPECT_FALSE(DeleteFileA("C:\\Recordings\\1.txt"));
    EXPECT_FALSE(DeleteFileA("C:\\Recordings\\Sub"));
    EXPECT_TRUE(fs::is_directory(c / "Recordings" / "Sub"));
    EXPECT_FALSE(DeleteFileA("Q:\\1.txt"));
}

TEST_F(FilesTest, deleteFileA_readOnlyFile_staysAndReportsFailure) {
    const fs::path file = c / "Recordings" / "1.txt";
    fs::permissions(file, fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);

    EXPECT_FALSE(DeleteFileA("C:\\Recordings\\1.txt"));
    EXPECT_EQ(readHostFile(file), "one");

    fs::permissions(file, fs::perms::owner_write, fs::perm_options::add);
    EXPECT_TRUE(DeleteFileA("C:\\Recordings\\1.txt"));
}

TEST_F(FilesTest, moveFileA_targets_renamesOnlyOntoAFreeName) {
    writeHostFile(c / "Recordings" / "2.txt", "two");
    EXPECT_FALSE(MoveFileA("C:\\Recordings\\1.txt", "C:\\Recordings\\2.TXT")) << "the target exists";
    EXPECT_EQ(readHostFile(c / "Recordings" / "1.txt"), "one");
    EXPECT_EQ(readHostFile(c / "Recordings" / "2.txt"), "two");

    EXPECT_TRUE(MoveFileA("C:\\Recordings\\1.txt", "C:\\Recordings\\Sub\\one.txt"));
    EXPECT_EQ(readHostFile(c / "Recordings" / "Sub" / "one.txt"), "one");
    EXPECT_FALSE(fs::exists(c / "Recordings" / "1.txt"));

    EXPECT_FALSE(MoveFileA("C:\\Recordings\\1.txt", "C:\\Recordings\\3.txt")) << "no source";
    EXPECT_FALSE(MoveFileA("C:\\Recordings\\2.txt", "Q:\\2.txt"));
    EXPECT_FALSE(MoveFileA("C:\\Recordings\\2.txt", ""));
    EXPECT_EQ(readHostFile(c / "Recordings" / "2.txt"), "two");
}

TEST_F(FilesTest, moveFileA_newNameDiffersInCaseOnly_renamesTheFileItself) {
    EXPECT_TRUE(MoveFileA("C:\\Recordings\\1.txt", "C:\\Recordings\\1.TXT"));
    EXPECT_EQ(readHostFile(c / "Recordings" / "1.TXT"), "one");
    EXPECT_FALSE(fs::exists(c / "Recordings" / "1.txt"));
}

TEST_F(FilesTest, getLogicalDriveStringsA_buffers_fillOrGiveTheSizeNeeded) {
    char buffer[251];
    std::fill(std::begin(buffer), std::end(buffer), '#');
    ASSERT_EQ(GetLogicalDriveStringsA(sizeof buffer, buffer), 8u);
    EXPECT_EQ(std::string(buffer, 9), std::string("C:\\\0Z:\\\0\0", 9));

    std::fill(std::begin(buffer), std::end(buffer), '#');
    EXPECT_EQ(GetLogicalDriveStringsA(8, buffer), 9u);
    EXPECT_EQ(buffer[0], '#') << "a buffer that is too small is left alone";
    EXPECT_EQ(GetLogicalDriveStringsA(0, nullptr), 9u);
    EXPECT_EQ(GetLogicalDriveStringsA(9, buffer), 8u);

    fs::create_directory_symlink(c, drivemap::deviceFolder() / "d:");
    EXPECT_EQ(GetLogicalDriveStringsA(sizeof buffer, buffer), 12u);
    EXPECT_EQ(std::string(buffer, 13), std::string("C:\\\0D:\\\0Z:\\\0\0", 13));
}

TEST_F(FilesTest, programFolderAndCurrentDirectory_hostFolders_inWindowsForm) {
    const std::string program = ProgramFolder();
    ASSERT_FALSE(program.empty());
    EXPECT_EQ(program.back(), '\\');
    EXPECT_EQ(drivemap::hostPath(program), fs::canonical("/proc/self/exe").parent_path());

    fs::current_path(c / "Recordings");
    EXPECT_EQ(CurrentDirectory(), "C:\\Recordings");
    fs::current_path("/tmp");
    EXPECT_EQ(CurrentDirectory(), "Z:\\tmp");
}

// Paths Windows refuses: a part with < > : " / | ? * or a control character, a device name, bytes the code
// page does not hold, a part or a whole path that is too long. Every service treats them as naming nothing,
// also when the host has an entry of that name.
TEST_F(FilesTest, fileServices_pathsWindowsRefuses_nameNothingAndChangeNothing) {
    const std::string longPart(256, 'n');
    const std::string deep = std::string(200, 'd') + "\\" + std::string(56, 'e'); // a whole path too long
    const std::string refused[] = {
        "a:b.txt", "a*b?.txt", "<x>|\"y\".txt", "x:y*z?",       "tab\there", "bell\x01", "CON", "nul.txt",
        "COM1",    "lpt9.log", "aux .txt",      "\xFF\xFE.txt", "?.txt",     longPart,   deep,
    };
    for (const std::string& part : refused) {
        SCOPED_TRACE(part);
        const std::string path = "C:\\Recordings\\" + part;
        if (part.find('\\') == std::string::npos && part.find('\xFF') == std::string::npos &&
            part != longPart)
            writeHostFile(c / "Recordings" / part, "host"); // the host can hold it
        const std::size_t before = entryCount(c / "Recordings");

        EXPECT_FALSE(FileExists(path));
        EXPECT_FALSE(DirectoryExists(path));
        EXPECT_FALSE(ForceDirectories(path));
        EXPECT_FALSE(ForceDirectories(path + "\\below"));
        EXPECT_THROW(ReadWholeFile(path), Failure);
        EXPECT_THROW(WriteWholeFile(path, "x"), Failure);
        EXPECT_TRUE(FindEntries(path).empty());
        EXPECT_FALSE(DeleteFileA(path));
        EXPECT_FALSE(MoveFileA("C:\\Recordings\\1.txt", path));
        EXPECT_FALSE(MoveFileA(path, "C:\\Recordings\\moved.txt"));

        EXPECT_EQ(entryCount(c / "Recordings"), before);
        EXPECT_EQ(readHostFile(c / "Recordings" / "1.txt"), "one");
        std::error_code ec;
        if (fs::is_regular_file(c / "Recordings" / part, ec)) {
            EXPECT_EQ(readHostFile(c / "Recordings" / part), "host");
            fs::remove(c / "Recordings" / part);
        }
    }
    EXPECT_FALSE(fs::exists(c / "Recordings" / "moved.txt"));
}

TEST_F(FilesTest, fileServices_wholePathLength_belowMaxPathOnly) {
    const std::string first(200, 'd');
    const std::string chinese = repeat("录", 80);
    struct Case {
        std::string path;
        bool made;
    } cases[] = {
        {"C:\\" + first + "\\" + std::string(55, 'e'), true},  // 259 characters
        {"C:\\" + first + "\\" + std::string(56, 'e'), false}, // 260
        // Counted once ".." is applied.
        {"C:\\" + first + "\\" + std::string(55, 'e') + "\\..\\f", true},
        // Characters, not bytes (a host name holds at most 255 bytes: 80 such characters a part).
        {"C:\\" + chinese + "\\" + chinese + "\\" + chinese + "\\" + repeat("录", 13), true},
        {"C:\\" + chinese + "\\" + chinese + "\\" + chinese + "\\" + repeat("录", 14), false},
        {"C:\\" + std::string(255, 'n'), true},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.path.size());
        EXPECT_EQ(ForceDirectories(test.path), test.made);
        EXPECT_EQ(DirectoryExists(test.path), test.made);
    }
    // A relative path counts from the current directory ("C:\Recordings" is 13 characters).
    fs::current_path(c / "Recordings");
    EXPECT_TRUE(ForceDirectories("Sub\\" + std::string(241, 'r')));
    EXPECT_FALSE(ForceDirectories("Sub\\" + std::string(242, 'r')));
}

// Windows drops the trailing blanks and dots of each part: "C:\rec", "C:\rec." and "C:\rec " are one
// folder, and a new name keeps none of them.
TEST_F(FilesTest, fileServices_trailingBlanksAndDots_areDroppedFromEachPart) {
    for (const char* path : {"C:\\Recordings ", "C:\\Recordings.", "C:\\Recordings. .\\",
                             "c:\\recordings \\sub.", "C:\\Recordings\\...\\Sub"}) {
        SCOPED_TRACE(path);
        EXPECT_TRUE(DirectoryExists(path));
        EXPECT_TRUE(ForceDirectories(path));
    }
    EXPECT_TRUE(FileExists("C:\\Recordings \\1.txt. "));
    WriteWholeFile("C:\\Recordings.\\2.txt  ", "two");
    EXPECT_EQ(readHostFile(c / "Recordings" / "2.txt"), "two");
    EXPECT_TRUE(ForceDirectories("C:\\rec \\made."));
    EXPECT_TRUE(fs::is_directory(c / "rec" / "made"));
    EXPECT_TRUE(MoveFileA("C:\\Recordings\\1.txt", "C:\\Recordings\\trail.txt..."));
    EXPECT_EQ(readHostFile(c / "Recordings" / "trail.txt"), "one");
    EXPECT_TRUE(DeleteFileA("C:\\Recordings\\trail.txt ."));
    EXPECT_EQ(entryCount(c / "Recordings"), 2u) << "Sub and 2.txt, nothing with a trailing blank or dot";
}
