#include "platform/winapi.h"
#include "platformtest.h"

namespace fs = std::filesystem;

using ShellExecuteTest = PlatformTest;

TEST_F(ShellExecuteTest, explorerExe_folderOnAMappedDrive_opensItsHostPath) {
    fs::create_directories(driveC() / "JaqSoft" / "qm" / "act");
    for (const char* explorer : {"explorer.exe", "EXPLORER.EXE", "Explorer.exe"}) {
        fake().shellCalls.clear();
        EXPECT_GT(ShellExecuteA(9, "open", explorer, "c:\\jaqsoft\\QM\\act\\", "", SW_SHOW), 32u) << explorer;
        ASSERT_EQ(fake().shellCalls.size(), 1u) << explorer;
        const ShellCall& call = fake().shellCalls[0];
        EXPECT_EQ(call.target, (driveC() / "JaqSoft" / "qm" / "act").string());
        EXPECT_EQ(call.owner, 9u);
        EXPECT_EQ(call.operation, "open");
        EXPECT_EQ(call.file, explorer);
        EXPECT_EQ(call.parameters, "c:\\jaqsoft\\QM\\act\\");
        EXPECT_EQ(call.showCommand, SW_SHOW);
    }
}

TEST_F(ShellExecuteTest, explorerExe_fileOrFolderOnNoMappedDrive_startsNothing) {
    writeHostFile(driveC() / "run.desktop", "[Desktop Entry]\n");
    for (const char* folder : {"Q:\\x", "\\\\server\\share\\x", "", "C:\\run.desktop"})
        EXPECT_LE(ShellExecuteA(0, "open", "explorer.exe", folder, "", SW_SHOW), 32u) << folder;
    EXPECT_TRUE(fake().shellCalls.empty());
}

TEST_F(ShellExecuteTest, explorerExe_missingFolderOnAMappedDrive_isHandedOverAllTheSame) {
    EXPECT_GT(ShellExecuteA(0, "open", "explorer.exe", "C:\\Not\\There", "", SW_SHOW), 32u);
    ASSERT_EQ(fake().shellCalls.size(), 1u);
    EXPECT_EQ(fake().shellCalls[0].target, (driveC() / "Not" / "There").string());
}

TEST_F(ShellExecuteTest, webAddress_httpOrHttps_opensTheAddress) {
    EXPECT_GT(ShellExecuteA(0, "open", "http://www.jaqsoft.example/help.html", "", "", SW_SHOWNORMAL), 32u);
    EXPECT_GT(ShellExecuteA(0, "open", "HTTPS://www.jaqsoft.example/?a=1&b=2", "", "", SW_SHOWNORMAL), 32u);
    ASSERT_EQ(fake().shellCalls.size(), 2u);
    EXPECT_EQ(fake().shellCalls[0].target, "http://www.jaqsoft.example/help.html");
    EXPECT_EQ(fake().shellCalls[1].target, "HTTPS://www.jaqsoft.example/?a=1&b=2");
    EXPECT_EQ(fake().shellCalls[1].showCommand, SW_SHOWNORMAL);
}

TEST_F(ShellExecuteTest, webAddress_longerThanTheOpenerTakes_opensNothing) {
    // One argument of a command line holds at most 131071 bytes.
    const std::string start = "http://www.jaqsoft.example/?";
    const std::string longest = start + std::string(131071 - start.size(), 'a');
    for (const std::string& address : {longest + "a", start + std::string(200000, 'a')})
        EXPECT_LE(ShellExecuteA(0, "open", address, "", "", SW_SHOWNORMAL), 32u) << address.size();
    EXPECT_TRUE(fake().shellCalls.empty());

    EXPECT_GT(ShellExecuteA(0, "open", longest, "", "", SW_SHOWNORMAL), 32u);
    ASSERT_EQ(fake().shellCalls.size(), 1u);
    EXPECT_EQ(fake().shellCalls[0].target, longest);
}

TEST_F(ShellExecuteTest, anythingElse_isNeverOpened) {
    const char* files[] = {"calc.exe",
                           "C:\\Windows\\notepad.exe",
                           "/bin/sh",
                           "file:///etc/passwd",
                           "javascript:alert(1)",
                           "ftp://example.org/",
                           " http://x.example",
                           "",
                           "explorer.exe.sh"};
    for (const char* file : files)
        EXPECT_LE(ShellExecuteA(0, "open", file, "C:\\", "", SW_SHOWNORMAL), 32u) << file;
    EXPECT_LE(ShellExecuteA(0, "print", "http://x.example/", "", "", SW_SHOWNORMAL), 32u);
    EXPECT_TRUE(fake().shellCalls.empty());
}
