#include "core/drives.h"

#include <gtest/gtest.h>

namespace {

// As the platform returns it: roots closed by NULs, the list by a further NUL, the count without it.
constexpr char Roots[] = "C:\\\0D:\\\0Z:\\\0";
constexpr int RootsCount = sizeof Roots - 2;

TEST(Drives, driveListHas_driveTable) {
    struct Case {
        const char* drive;
        bool has;
    };
    const Case cases[] = {
        {"C:", true},    {"c:", true}, {"z:", true}, {" D: ", true}, {"\tC:\r\n", true}, {"E:", false},
        {"C:\\", false}, {"C", false}, {"", false},  {"   ", false}, {"CD:", false},     {":", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(DriveListHas(Roots, RootsCount, c.drive), c.has) << '"' << c.drive << '"';
}

TEST(Drives, driveListHas_countCutsTheWalk) {
    // Only the characters counted are walked, and the one after: "D:\" lies beyond a count of 3.
    EXPECT_TRUE(DriveListHas(Roots, 3, "C:"));
    EXPECT_FALSE(DriveListHas(Roots, 3, "D:"));
    EXPECT_FALSE(DriveListHas(Roots, 0, "C:"));
    EXPECT_FALSE(DriveListHas(Roots, -1, "C:"));
    EXPECT_FALSE(DriveListHas(nullptr, 5, "C:"));
}

TEST(Drives, driveListHas_lastRootMatched_walksOnWithoutHarm) {
    constexpr char lowerRoots[] = "c:\\\0";
    EXPECT_TRUE(DriveListHas(lowerRoots, 4, "C:"));
}

TEST(Drives, drivePart_folderTable) {
    struct Case {
        std::string folder, drive;
    };
    const Case cases[] = {
        {"C:\\JaqSoft\\qm\\act\\", "C:"},
        {"c:", "c:"},
        {"d:rec", "d:"},
        {"\\\\server\\share\\rec\\", "\\\\server\\share"},
        {"\\\\server\\share", "\\\\server\\share"},
        {"\\\\server", "\\\\server"},
        {"\\rec", ""},
        {"rec\\sub", ""},
        {" C:\\rec", ""},
        {"", ""},
        {"C", ""},
        // The 5C inside a server name's character is no separator.
        {"\\\\\x95\x5C"
         "a\\share\\x",
         "\\\\\x95\x5C"
         "a\\share"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(DrivePart(c.folder), c.drive) << c.folder;
}

} // namespace
