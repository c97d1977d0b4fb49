#include "core/ansitext.h"

#include <gtest/gtest.h>

namespace {

// "找" is D5 D2; "\" inside a character: "昞" is 95 5C, "表" is B1 ED.
constexpr const char* Find = "\xD5\xD2";
constexpr const char* TrailBackslash = "\x95\x5C";

TEST(AnsiText, conversion_chineseText_roundTrips) {
    std::string gbk = ansi::fromUtf8("找不到网页 abc");
    EXPECT_EQ(gbk, "\xD5\xD2\xB2\xBB\xB5\xBD\xCD\xF8\xD2\xB3 abc");
    EXPECT_EQ(ansi::toUtf8(gbk), "找不到网页 abc");
}

TEST(AnsiText, toUtf8_invalidBytes_becomeReplacementCharacter) {
    // A lone trail-less lead byte at the end, and a byte that starts no character.
    EXPECT_EQ(ansi::toUtf8("a\xD5"), "a\xEF\xBF\xBD");
    EXPECT_EQ(ansi::toUtf8("\xFF"
                           "b"),
              "\xEF\xBF\xBD"
              "b");
}

TEST(AnsiText, fromUtf8_unrepresentableOrInvalid_becomesQuestionMark) {
    EXPECT_EQ(ansi::fromUtf8("a\xF0\x9F\x98\x80"
                             "b"),
              "a?b"); // an emoji has no GBK form
    EXPECT_EQ(ansi::fromUtf8("a\xC3"
                             "b"),
              "a?b"); // a cut-off sequence
    EXPECT_TRUE(ansi::representable("C:\\录制\\1.txt"));
    EXPECT_FALSE(ansi::representable("\xF0\x9F\x98\x80"));
}

TEST(AnsiText, lastDelimiter_trailByteBackslash_isNoDelimiter) {
    std::string path = std::string("C:\\") + TrailBackslash;
    EXPECT_EQ(ansi::lastDelimiter(path, "\\"), 2u);
    EXPECT_EQ(ansi::lastDelimiter("abc", "\\:"), std::string_view::npos);
    // A lead byte in the last place stands alone, so a delimiter before it still counts.
    EXPECT_EQ(ansi::lastDelimiter("a:\xD5", "\\:"), 1u);
}

TEST(AnsiText, extractFilePathAndName_splitAtLastBackslashOrColon) {
    struct Case {
        std::string path, folder, name;
    };
    const Case cases[] = {
        {"C:\\rec\\1.txt", "C:\\rec\\", "1.txt"},
        {"C:1.txt", "C:", "1.txt"},
        {"1.txt", "", "1.txt"},
        {"C:\\rec\\", "C:\\rec\\", ""},
        {std::string("C:\\") + TrailBackslash + "1.txt", "C:\\", std::string(TrailBackslash) + "1.txt"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ansi::extractFilePath(c.path), c.folder) << c.path;
        EXPECT_EQ(ansi::extractFileName(c.path), c.name) << c.path;
    }
}

TEST(AnsiText, collapseDoubleBackslashes_fromTheLeft_pairsBecomeOne) {
    struct Case {
        std::string in, out;
    };
    const Case cases[] = {
        {"C:\\rec\\\\1.txt", "C:\\rec\\1.txt"},
        {"\\\\server\\share", "\\server\\share"},
        {"a\\\\\\b", "a\\\\b"},
        {"a\\\\\\\\b", "a\\\\b"},
        {"no backslash", "no backslash"},
        // The 5C of a character followed by a real backslash is not a pair.
        {std::string(TrailBackslash) + "\\x", std::string(TrailBackslash) + "\\x"},
        {std::string(TrailBackslash) + "\\\\x", std::string(TrailBackslash) + "\\x"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ansi::collapseDoubleBackslashes(c.in), c.out) << c.in;
}

TEST(AnsiText, trim_removesControlAndBlankBytesAtBothEnds) {
    EXPECT_EQ(ansi::trim(" \t\r\n\x01x y\x1F "), "x y");
    EXPECT_EQ(ansi::trim(std::string_view("\0a\0", 3)), "a");
    EXPECT_EQ(ansi::trim("   "), "");
    EXPECT_EQ(ansi::trim(std::string(Find) + " "), Find);
}

TEST(AnsiText, upperAndLowerAscii_changeOnlyAsciiLetters) {
    EXPECT_EQ(ansi::upperAscii("c:\\abz{@`"), "C:\\ABZ{@`");
    EXPECT_EQ(ansi::lowerAscii("ABZ[@`"), "abz[@`");
    // Byte by byte: the banner check lowers the page's markup so, double-byte characters included.
    EXPECT_EQ(ansi::lowerAscii("AZ@[az\xC1\xDA\xB0\x41"), "az@[az\xC1\xDA\xB0\x61");
    EXPECT_EQ(ansi::upperAscii("\xD5\xD2"), "\xD5\xD2");
    EXPECT_TRUE(ansi::equalsIgnoreAsciiCase("RecPath.TXT", "recpath.txt"));
    EXPECT_FALSE(ansi::equalsIgnoreAsciiCase("@", "`"));
    EXPECT_FALSE(ansi::equalsIgnoreAsciiCase("ab", "abc"));
}

} // namespace
