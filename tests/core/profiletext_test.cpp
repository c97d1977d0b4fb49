#include "core/profiletext.h"
#include "peakallocation.h"

#include <gtest/gtest.h>

namespace {

constexpr const char* Settings = "; kept as it is\r\n"
                                 "[other]\r\n"
                                 "RECPath=wrong section\r\n"
                                 "\r\n"
                                 "[default]\r\n"
                                 "  RECPath  =  C:\\rec\\  \r\n"
                                 "Empty=\r\n"
                                 "\r\n"
                                 "[last]\r\n"
                                 "k=v\r\n";

TEST(ProfileTextRead, read_lookupTable) {
    struct Case {
        const char* text;
        const char* section;
        const char* key;
        std::optional<std::string> value;
    };
    const Case cases[] = {
        {Settings, "default", "RECPath", "C:\\rec\\"},
        {Settings, "DEFAULT", "recpath", "C:\\rec\\"},
        {Settings, "default", "Empty", ""},
        {Settings, "default", "Missing", std::nullopt},
        {Settings, "missing", "RECPath", std::nullopt},
        {Settings, "other", "RECPath", "wrong section"},
        {Settings, "last", "K", "v"},
        {"", "default", "RECPath", std::nullopt},
        {"RECPath=no section\r\n", "default", "RECPath", std::nullopt},
        {"[default]\nRECPath=lf only\n", "default", "RECPath", "lf only"},
        {"[default]\r\nRECPath=no line end", "default", "RECPath", "no line end"},
        {"[ default ]\r\nRECPath=a=b", "default", "RECPath", "a=b"},
        {"[default]\r\nRECPath\r\n", "default", "RECPath", std::nullopt},
        // The first section and the first key of a name win.
        {"[default]\r\nk=1\r\nk=2\r\n[default]\r\nk=3\r\n", "default", "k", "1"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ProfileText::read(c.text, c.section, c.key), c.value)
            << c.text << " [" << c.section << "] " << c.key;
}

TEST(ProfileTextRead, read_quotedValues_loseOnePairOfMatchingQuotes) {
    const std::pair<const char*, const char*> cases[] = {
        {"\"C:\\quoted\"", "C:\\quoted"},
        {"'C:\\single'", "C:\\single"},
        {"  \"blanks kept inside \"  ", "blanks kept inside "},
        {"\"\"", ""},
        {"\"\"twice\"\"", "\"twice\""},
        {"\"mixed'", "\"mixed'"},
        {"\"", "\""},
        {"open\"", "open\""},
        {"a\"b\"c", "a\"b\"c"},
    };
    for (const auto& [written, read] : cases)
        EXPECT_EQ(
            ProfileText::read(std::string("[default]\r\nRECPath=") + written + "\r\n", "default", "RECPath"),
            read)
            << written;
}

TEST(ProfileTextWrite, write_replacesValue_keepsEveryOtherLine) {
    std::string written = ProfileText::write(Settings, "Default", "recpath", " D:\\new ");
    EXPECT_EQ(written, "; kept as it is\r\n"
                       "[other]\r\n"
                       "RECPath=wrong section\r\n"
                       "\r\n"
                       "[default]\r\n"
                       "recpath= D:\\new \r\n"
                       "Empty=\r\n"
                       "\r\n"
                       "[last]\r\n"
                       "k=v\r\n");
    EXPECT_EQ(ProfileText::read(written, "default", "RECPath"), "D:\\new");
}

TEST(ProfileTextWrite, write_missingKey_addedAfterTheSectionsLastLine) {
    EXPECT_EQ(ProfileText::write("[default]\r\na=1\r\n\r\n[next]\r\nb=2\r\n", "default", "RECPath", "C:\\x"),
              "[default]\r\na=1\r\nRECPath=C:\\x\r\n\r\n[next]\r\nb=2\r\n");
    EXPECT_EQ(ProfileText::write("[default]", "default", "RECPath", "v"), "[default]\r\nRECPath=v\r\n");
}

TEST(ProfileTextWrite, write_missingSectionOrFile_addedAtTheEnd) {
    struct Case {
        const char* text;
        const char* written;
    };
    const Case cases[] = {
        {"", "[default]\r\nRECPath=C:\\x\\\r\n"},
        {"[other]\r\nk=v\r\n", "[other]\r\nk=v\r\n[default]\r\nRECPath=C:\\x\\\r\n"},
        {"[other]\nk=v", "[other]\nk=v\r\n[default]\r\nRECPath=C:\\x\\\r\n"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ProfileText::write(c.text, "default", "RECPath", "C:\\x\\"), c.written) << c.text;
}

TEST(ProfileTextWrite, write_lfOnlyText_keepsItsLineEnds) {
    EXPECT_EQ(ProfileText::write("[default]\nRECPath=old\nz=1\n", "default", "RECPath", "new"),
              "[default]\nRECPath=new\nz=1\n");
}

TEST(ProfileTextWrite, write_emptyValue_readsBackEmpty) {
    std::string written = ProfileText::write(Settings, "default", "RECPath", "");
    EXPECT_EQ(ProfileText::read(written, "default", "RECPath"), "");
}

TEST(ProfileTextWrite, write_valueWithLineEnd_cannotAddLines) {
    std::string written = ProfileText::write("", "default", "RECPath", "C:\\x\r\n[evil]\r\nk=v");
    EXPECT_EQ(written, "[default]\r\nRECPath=C:\\x\r\n");
    EXPECT_EQ(ProfileText::read(written, "evil", "k"), std::nullopt);
}

// A settings file of many lines costs about its own size, not an entry per line.
TEST(ProfileTextMemory, readAndWrite_100MegabytesOfLineFeeds_holdAboutTheTextsSize) {
    const std::string text = std::string(std::size_t(100) << 20, '\n') + "[default]\nRECPath=C:\\x\n";
    {
        const PeakAllocation peak;
        EXPECT_EQ(ProfileText::read(text, "default", "RECPath"), "C:\\x");
        EXPECT_LT(peak.bytes(), std::size_t(64) << 10);
    }
    const PeakAllocation peak;
    const std::string written = ProfileText::write(text, "default", "RECPath", "D:\\y");
    EXPECT_EQ(written.size(), text.size());
    EXPECT_LT(peak.bytes(), text.size() + (std::size_t(1) << 20));
}

} // namespace
