/*
 * Checks the conversion between UTF-8 and GBK bytes, and the path and text helpers that work on
 * GBK bytes. The second byte of a double-byte character can equal a backslash or an ASCII letter.
 * The path helpers must therefore step over whole characters, while the case helpers change bytes
 * one by one. Most tests run a table of inputs with the exact bytes expected.
 */
#include "core/ansitext.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <vector>

namespace {

// "找" is D5 D2; "\" inside a character: "昞" is 95 5C, "表" is B1 ED.
constexpr const char* Find = "\xD5\xD2";
constexpr const char* TrailBackslash = "\x95\x5C";

TEST(AnsiText, conversion_chineseText_roundTrips) {
    std::string gbk = ansi::fromUtf8("找不到网页 abc");
    // Five Chinese characters become ten bytes; the space and the letters stay one byte each.
    EXPECT_EQ(gbk, "\xD5\xD2\xB2\xBB\xB5\xBD\xCD\xF8\xD2\xB3 abc");
    EXPECT_EQ(ansi::toUtf8(gbk), "找不到网页 abc");
}

TEST(AnsiText, toUtf8_invalidBytes_becomeReplacementCharacter) {
    // A lone trail-less lead byte at the end, and a byte that starts no character.
    EXPECT_EQ(ansi::toUtf8("a\xD5"), "a\xEF\xBF\xBD");
    // The literal is split because "b" is a hex digit and would otherwise be read as part of the
    // escape.
    EXPECT_EQ(ansi::toUtf8("\xFF"
                           "b"),
              "\xEF\xBF\xBD"
              "b");
}

TEST(AnsiText, fromUtf8_unrepresentableOrInvalid_becomesQuestionMark) {
    // The four bytes of the emoji give one question mark, not four.
    EXPECT_EQ(ansi::fromUtf8("a\xF0\x9F\x98\x80"
                             "b"),
              "a?b"); // an emoji has no GBK form
    // C3 opens a two-byte sequence and "b" cannot continue it, so C3 alone is replaced and "b" is
    // kept.
    EXPECT_EQ(ansi::fromUtf8("a\xC3"
                             "b"),
              "a?b"); // a cut-off sequence
    EXPECT_TRUE(ansi::representable("C:\\录制\\1.txt"));
    EXPECT_FALSE(ansi::representable("\xF0\x9F\x98\x80"));
}

// The code point of a UTF-8 text of one character of the basic plane.
char32_t codeOf(const std::string& utf8) {
    // Three bytes hold U+0800 to U+FFFF. Any other length gives 0, which lies outside the private
    // use range and so fails the checks of the callers.
    if (utf8.size() != 3)
        return 0;
    auto byte = [&](std::size_t i) { return char32_t(static_cast<unsigned char>(utf8[i])); };
    // Joins 4, 6 and 6 payload bits: EE 80 80 gives 0xE000.
    return ((byte(0) & 0x0F) << 12) | ((byte(1) & 0x3F) << 6) | (byte(2) & 0x3F);
}

// The cases are mostly the edges of three areas laid end to end. Rows AA to AF hold 94 codes each,
// 564 in all, so the next area starts at E000 + 0x234 = E234. Rows F8 to FE add 658, which puts A1
// 40 at E4C6.
TEST(AnsiText, conversion_userDefinedAreas_mapToPrivateUseAreaAsWindowsDoes) {
    struct Case {
        const char* gbk;
        char32_t code;
    } cases[] = {
        {"\xAA\xA1", 0xE000}, {"\xAA\xFE", 0xE05D}, {"\xAB\xA1", 0xE05E}, {"\xAF\xFE", 0xE233},
        {"\xF8\xA1", 0xE234}, {"\xFE\xFE", 0xE4C5}, {"\xA1\x40", 0xE4C6}, {"\xA1\x7E", 0xE504},
        {"\xA1\x80", 0xE505}, {"\xA1\xA0", 0xE525}, {"\xA2\x40", 0xE526}, {"\xA7\xA0", 0xE765},
    };
    for (const Case& c : cases) {
        const std::string utf8 = ansi::toUtf8(c.gbk);
        EXPECT_EQ(codeOf(utf8), c.code) << std::hex << unsigned(c.code);
        EXPECT_EQ(ansi::fromUtf8(utf8), c.gbk) << std::hex << unsigned(c.code);
    }
}

// Goes through the areas code by code, to prove that the mapping is one to one and leaves no gap.
TEST(AnsiText, conversion_everyUserDefinedCode_roundTripsOntoItsOwnPrivateCode) {
    auto inArea = [](unsigned lead, unsigned trail) {
        if (lead >= 0xAA && lead <= 0xAF)
            return trail >= 0xA1 && trail <= 0xFE;
        if (lead >= 0xF8 && lead <= 0xFE)
            return trail >= 0xA1 && trail <= 0xFE;
        // 7F is not a trail byte in GBK, so these rows have 96 codes each and A1 80 follows
        // directly on A1 7E.
        return lead >= 0xA1 && lead <= 0xA7 && trail >= 0x40 && trail <= 0xA0 && trail != 0x7F;
    };
    // One slot for each private code from E000 to E765: 564 + 658 + 672 = 1894.
    std::vector<bool> seen(0xE766 - 0xE000, false);
    std::size_t count = 0;
    for (unsigned lead = 0x81; lead <= 0xFE; ++lead) {
        for (unsigned trail = 0x40; trail <= 0xFE; ++trail) {
            if (!inArea(lead, trail))
                continue;
            // Braces make a string of these two bytes; parentheses would choose the constructor
            // that takes a count and a fill character.
            const std::string gbk{char(lead), char(trail)};
            const char32_t code = codeOf(ansi::toUtf8(gbk));
            // Must be an ASSERT: it ends the test before a code out of range is used as an index
            // into seen.
            ASSERT_TRUE(code >= 0xE000 && code < 0xE766) << std::hex << lead << trail;
            EXPECT_FALSE(seen[code - 0xE000]) << std::hex << unsigned(code);
            seen[code - 0xE000] = true;
            EXPECT_EQ(ansi::fromUtf8(ansi::toUtf8(gbk)), gbk);
            ++count;
        }
    }
    EXPECT_EQ(count, 1894u);
    // As many slots filled as codes tried means that no two codes share a slot and none stays
    // empty.
    EXPECT_EQ(std::count(seen.begin(), seen.end(), true), 1894);
    // A name of such characters round-trips, and the host may hold it.
    const std::string name = "\xAA\xA1\xB0\xA1\xA1\x40.txt";
    // Mixes two user-defined codes with an ordinary character, B0 A1, and ASCII.
    EXPECT_EQ(ansi::fromUtf8(ansi::toUtf8(name)), name);
    EXPECT_TRUE(ansi::representable(ansi::toUtf8(name)));
    // Private-use codes beyond the areas still have no form.
    EXPECT_EQ(ansi::fromUtf8("\xEE\x9D\xA6"), "?"); // U+E766
    // U+F8FF is the last private use code of the basic plane; U+E766 above is the first one past
    // the mapped range.
    EXPECT_EQ(ansi::fromUtf8("\xEF\xA3\xBF"), "?"); // U+F8FF
}

// A text that ends in 95 5C ends in a character, not a backslash, so it still gets one; 95 5C 5C
// already has it. An empty text becomes a single backslash.
TEST(AnsiText, includeTrailingBackslash_doubleByteAware) {
    struct Case {
        std::string in, out;
    };
    const Case cases[] = {
        {"C:\\", "C:\\"},
        {"C:\\rec", "C:\\rec\\"},
        {"", "\\"},
        {std::string("Z:\\") + TrailBackslash, std::string("Z:\\") + TrailBackslash + "\\"},
        {std::string("Z:\\") + TrailBackslash + "\\", std::string("Z:\\") + TrailBackslash + "\\"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ansi::includeTrailingBackslash(c.in), c.out) << c.in;
}

TEST(AnsiText, lastDelimiter_trailByteBackslash_isNoDelimiter) {
    // The bytes are C, colon, 5C, 95, 5C. The answer is index 2, as the 5C at index 4 belongs to a
    // character.
    std::string path = std::string("C:\\") + TrailBackslash;
    EXPECT_EQ(ansi::lastDelimiter(path, "\\"), 2u);
    EXPECT_EQ(ansi::lastDelimiter("abc", "\\:"), std::string_view::npos);
    // A lead byte in the last place stands alone, so a delimiter before it still counts.
    EXPECT_EQ(ansi::lastDelimiter("a:\xD5", "\\:"), 1u);
}

// The folder keeps its delimiter, so folder and name joined give the path again. Without a
// delimiter the folder is empty, and after a closing one the name is.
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

// Each pair is taken once and its result is not looked at again: three backslashes become two, and
// four also become two. A pair at the start of the text is no exception.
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
    // The length is given because a plain literal would end at the first zero byte.
    EXPECT_EQ(ansi::trim(std::string_view("\0a\0", 3)), "a");
    EXPECT_EQ(ansi::trim("   "), "");
    EXPECT_EQ(ansi::trim(std::string(Find) + " "), Find);
}

TEST(AnsiText, upperAndLowerAscii_changeOnlyAsciiLetters) {
    // The signs are the neighbours of the letter ranges: @ comes before A, [ after Z, the
    // backquote before a and { after z. They catch a range that is one too wide.
    EXPECT_EQ(ansi::upperAscii("c:\\abz{@`"), "C:\\ABZ{@`");
    EXPECT_EQ(ansi::lowerAscii("ABZ[@`"), "abz[@`");
    // Byte by byte: the banner check lowers the page's markup so, double-byte characters included.
    EXPECT_EQ(ansi::lowerAscii("AZ@[az\xC1\xDA\xB0\x41"), "az@[az\xC1\xDA\xB0\x61");
    EXPECT_EQ(ansi::upperAscii("\xD5\xD2"), "\xD5\xD2");
    EXPECT_TRUE(ansi::equalsIgnoreAsciiCase("RecPath.TXT", "recpath.txt"));
    // These two differ only in bit 0x20, just as a capital and its small letter do, but they are
    // not letters and must stay unequal.
    EXPECT_FALSE(ansi::equalsIgnoreAsciiCase("@", "`"));
    EXPECT_FALSE(ansi::equalsIgnoreAsciiCase("ab", "abc"));
}

} // namespace
