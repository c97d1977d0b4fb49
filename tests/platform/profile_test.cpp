#include "core/ansitext.h"
#include "core/failure.h"
#include "platform/inifile.h"
#include "platform/winapi.h"
#include "platformtest.h"
#include <fstream>
#include <sys/resource.h>

namespace fs = std::filesystem;

namespace {

class ProfileTest : public PlatformTest {
protected:
    void SetUp() override {
        PlatformTest::SetUp();
        ini = driveC() / "defualt.ini";
    }
    fs::path ini;
    const std::string iniPath = "C:\\defualt.ini";
};

long peakResidentKilobytes() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss;
}

} // namespace

TEST_F(ProfileTest, getPrivateProfileString_missingFileSectionOrKey_givesTheDefault) {
    EXPECT_EQ(GetPrivateProfileStringA("default", "RECPath", "C:\\JaqSoft\\qm\\act\\", iniPath),
              "C:\\JaqSoft\\qm\\act\\");
    writeHostFile(ini, "[other]\r\nRECPath=elsewhere\r\n[default]\r\nOther=1\r\n");
    EXPECT_EQ(GetPrivateProfileStringA("default", "RECPath", "dflt", iniPath), "dflt");
    EXPECT_EQ(GetPrivateProfileStringA("missing", "RECPath", "dflt", iniPath), "dflt");
    EXPECT_EQ(GetPrivateProfileStringA("default", "RECPath", "dflt", "Q:\\defualt.ini"), "dflt");
}

TEST_F(ProfileTest, getPrivateProfileString_presentKey_givesItsValueEvenWhenEmpty) {
    writeHostFile(ini, "[default]\r\nRECPath=D:\\rec\\\r\nEmpty=\r\nQuoted=\"C:\\quoted\"\r\n");
    EXPECT_EQ(GetPrivateProfileStringA("default", "RECPath", "dflt", "c:\\DEFUALT.INI"), "D:\\rec\\");
    EXPECT_EQ(GetPrivateProfileStringA("default", "Empty", "dflt", iniPath), "");
    EXPECT_EQ(GetPrivateProfileStringA("default", "Quoted", "dflt", iniPath), "C:\\quoted");
}

TEST_F(ProfileTest, writePrivateProfileString_missingFile_createsFileSectionAndKey) {
    const std::string value = ansi::fromUtf8("C:\\录制\\");
    EXPECT_TRUE(WritePrivateProfileStringA("default", "RECPath", value, iniPath));
    EXPECT_TRUE(fs::exists(ini));
    EXPECT_EQ(GetPrivateProfileStringA("default", "RECPath", "dflt", iniPath), value);
}

TEST_F(ProfileTest, writePrivateProfileString_existingFile_replacesTheValueAndKeepsTheRest) {
    writeHostFile(ini, "; kept\r\n[other]\r\nRECPath=elsewhere\r\n[default]\r\nRECPath=old\r\nOther=1\r\n");
    EXPECT_TRUE(WritePrivateProfileStringA("default", "RECPath", "new", iniPath));
    const std::string text = readHostFile(ini);
    EXPECT_NE(text.find("; kept\r\n"), std::string::npos) << text;
    EXPECT_EQ(text.find("old"), std::string::npos) << text;
    EXPECT_EQ(GetPrivateProfileStringA("default", "RECPath", "dflt", iniPath), "new");
    EXPECT_EQ(GetPrivateProfileStringA("other", "RECPath", "dflt", iniPath), "elsewhere");
    EXPECT_EQ(GetPrivateProfileStringA("default", "Other", "dflt", iniPath), "1");
}

TEST_F(ProfileTest, writePrivateProfileString_unwritablePlace_failsAndIniFileRaises) {
    EXPECT_FALSE(WritePrivateProfileStringA("default", "RECPath", "x", "Q:\\defualt.ini"));
    EXPECT_FALSE(WritePrivateProfileStringA("default", "RECPath", "x", "C:\\Missing\\defualt.ini"));
    TIniFile file("C:\\Missing\\defualt.ini");
    EXPECT_THROW(file.WriteString("default", "RECPath", "x"), Failure);
}

TEST_F(ProfileTest, tIniFile_writeThenRead_goesStraightToTheFile) {
    TIniFile file(iniPath);
    EXPECT_EQ(file.ReadString("default", "RECPath", "dflt"), "dflt");
    file.WriteString("default", "RECPath", "C:\\a\\");
    EXPECT_EQ(TIniFile(iniPath).ReadString("default", "RECPath", "dflt"), "C:\\a\\");
    writeHostFile(ini, "[default]\r\nRECPath=changed outside\r\n");
    EXPECT_EQ(file.ReadString("default", "RECPath", "dflt"), "changed outside");
}

// A settings file of 100 MB of line feeds is read and written holding about its size at most twice over
// (the text read and the text written), not an entry for every line.
TEST_F(ProfileTest, privateProfile_100MegabytesOfLineFeeds_holdAboutTheFilesSize) {
    constexpr long megabytes = 100;
    const std::string settings = "[default]\nRECPath=C:\\x\n";
    {
        std::ofstream out(ini, std::ios::binary);
        const std::string chunk(std::size_t(1) << 20, '\n');
        for (long i = 0; i < megabytes; ++i)
            out << chunk;
        out << settings;
    }
    const long before = peakResidentKilobytes();
    EXPECT_EQ(GetPrivateProfileStringA("default", "RECPath", "dflt", iniPath), "C:\\x");
    EXPECT_TRUE(WritePrivateProfileStringA("default", "RECPath", "D:\\y", iniPath));
    EXPECT_LT(peakResidentKilobytes() - before, 3 * megabytes * 1024);
    EXPECT_EQ(fs::file_size(ini), std::uintmax_t(megabytes << 20) + settings.size()) << "one value replaced";
}
