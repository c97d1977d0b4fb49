#include "core/ansitext.h"
#include "platform/drivemap.h"
#include "platformtest.h"
#include <cstdlib>

namespace fs = std::filesystem;

using DriveMapTest = PlatformTest;

TEST_F(DriveMapTest, drives_firstUse_createsDriveFolderWithCAndZ) {
    const fs::path folder = drivemap::deviceFolder();
    EXPECT_EQ(folder, root() / "data" / "jaqvantrel" / "dosdevices");
    ASSERT_FALSE(fs::exists(folder));

    EXPECT_EQ(drivemap::drives(), (std::vector<char>{'C', 'Z'}));
    EXPECT_EQ(fs::read_symlink(folder / "c:"), fs::path("../drive_c"));
    EXPECT_EQ(fs::read_symlink(folder / "z:"), fs::path("/"));
    EXPECT_TRUE(fs::is_directory(root() / "data" / "jaqvantrel" / "drive_c"));
    EXPECT_EQ(std::distance(fs::directory_iterator(root() / "data" / "jaqvantrel"), fs::directory_iterator()),
              2)
        << "no staging folder may be left behind";
}

TEST_F(DriveMapTest, deviceFolder_dataHomeUnsetOrRelative_usesHomeLocalShare) {
    setenv("HOME", root().c_str(), 1);
    for (const char* dataHome : {static_cast<const char*>(nullptr), "", "relative/data"}) {
        if (dataHome)
            setenv("XDG_DATA_HOME", dataHome, 1);
        else
            unsetenv("XDG_DATA_HOME");
        EXPECT_EQ(drivemap::deviceFolder(), root() / ".local" / "share" / "jaqvantrel" / "dosdevices")
            << (dataHome ? dataHome : "(unset)");
    }
}

TEST_F(DriveMapTest, drives_linksAddedAndRemoved_areExactlyTheLinksPresent) {
    driveC();
    const fs::path folder = drivemap::deviceFolder();
    fs::create_directory(root() / "d-target");
    fs::create_directory_symlink(root() / "d-target", folder / "d:");
    fs::remove(folder / "z:");
    fs::create_directory(folder / "not-a-drive");
    fs::create_directory(folder / "dd:");

    EXPECT_EQ(drivemap::drives(), (std::vector<char>{'C', 'D'}));
    EXPECT_FALSE(drivemap::hostPath("Z:\\tmp"));
    EXPECT_EQ(drivemap::hostPath("d:\\"), root() / "d-target");
}

TEST_F(DriveMapTest, hostPath_windowsPaths_matchExactThenWithoutCaseUnderTheDrive) {
    const fs::path c = driveC();
    fs::create_directories(c / "Recordings" / "Sub");
    fs::create_directories(c / "Ab");
    fs::create_directories(c / "ab");
    struct Case {
        const char* windows;
        fs::path host;
    } cases[] = {
        {"C:\\Recordings\\Sub", c / "Recordings" / "Sub"},
        {"c:/recordings/SUB/", c / "Recordings" / "Sub"},
        {"C:\\Recordings/sub", c / "Recordings" / "Sub"},
        {"C:\\\\Recordings\\\\Sub", c / "Recordings" / "Sub"},
        {"C:\\Recordings\\..\\RECORDINGS\\.\\Sub", c / "Recordings" / "Sub"},
        {"C:\\..\\..\\escape", c / "escape"},
        {"C:\\recordings\\New\\Deeper", c / "Recordings" / "New" / "Deeper"},
        {"C:\\ab", c / "ab"},
        {"C:\\Ab", c / "Ab"},
        {"C:\\AB", c / "Ab"},
        {"C:", c},
        // Trailing blanks and dots of each part are dropped, as Windows reads the part.
        {"C:\\Recordings \\Sub.", c / "Recordings" / "Sub"},
        {"C:\\Recordings. . \\...\\Sub", c / "Recordings" / "Sub"},
        {"C:\\rec ", c / "rec"},
        {"Z:\\", "/"},
        {"z:\\tmp", "/tmp"},
    };
    for (const Case& test : cases)
        EXPECT_EQ(drivemap::hostPath(test.windows), test.host) << test.windows;
}

TEST_F(DriveMapTest, hostPath_noMappedDriveOrRefusedName_namesNothing) {
    for (const char* path : {"", "Q:\\x", "q:", "1:\\x", "\\\\server\\share\\x", "//server/share", "\\\\",
                             "C:\\a:b", "C:\\a*b\\c", "C:\\NUL", "C:\\x\\com1.txt", "C:\\\xFF"})
        EXPECT_FALSE(drivemap::hostPath(path)) << path;
}

TEST_F(DriveMapTest, hostPath_relativeAndRootedPaths_resolveFromTheCurrentDirectory) {
    const fs::path c = driveC();
    fs::create_directories(c / "Recordings" / "Sub");
    fs::current_path(c / "Recordings");
    EXPECT_EQ(drivemap::hostPath("sub"), c / "Recordings" / "Sub");
    EXPECT_EQ(drivemap::hostPath(".\\Sub\\x.txt"), c / "Recordings" / "Sub" / "x.txt");
    EXPECT_EQ(drivemap::hostPath("..\\Recordings"), c / "Recordings");
    // A leading backslash alone is the root of the current directory's drive.
    EXPECT_EQ(drivemap::hostPath("\\Recordings"), c / "Recordings");

    fs::current_path(root());
    EXPECT_EQ(drivemap::hostPath("\\tmp"), fs::path("/tmp"));
}

TEST_F(DriveMapTest, windowsPath_hostPaths_takeTheDriveWithTheLongestTarget) {
    const fs::path c = driveC();
    fs::create_directories(c / "Recordings" / "Sub");
    EXPECT_EQ(drivemap::windowsPath(c / "Recordings" / "Sub"), "C:\\Recordings\\Sub");
    EXPECT_EQ(drivemap::windowsPath(c), "C:\\");
    EXPECT_EQ(drivemap::windowsPath("/tmp"), "Z:\\tmp");
    EXPECT_EQ(drivemap::windowsPath("/"), "Z:\\");

    fs::create_directory_symlink(c / "Recordings", drivemap::deviceFolder() / "d:");
    EXPECT_EQ(drivemap::windowsPath(c / "Recordings" / "Sub"), "D:\\Sub");

    fs::remove(drivemap::deviceFolder() / "z:");
    EXPECT_EQ(drivemap::windowsPath("/tmp"), "") << "a host path on no drive has no Windows form";
}

TEST_F(DriveMapTest, hostPathAndWindowsPath_chineseNames_convertBetweenGbkAndUtf8) {
    const fs::path c = driveC();
    const std::string gbk = ansi::fromUtf8("C:\\录制\\鼠标");
    EXPECT_EQ(drivemap::hostPath(gbk), c / "录制" / "鼠标");
    fs::create_directories(c / "录制" / "鼠标");
    EXPECT_EQ(drivemap::windowsPath(c / "录制" / "鼠标"), gbk);
}
