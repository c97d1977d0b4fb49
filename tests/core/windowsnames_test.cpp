#include "core/windowsnames.h"

#include <gtest/gtest.h>
#include <string>

namespace {

TEST(WindowsNames, withoutTrailingBlanksAndDots_dropsThemAtTheEndOnly) {
    const std::pair<const char*, const char*> cases[] = {
        {"rec", "rec"},
        {"rec.", "rec"},
        {"rec ", "rec"},
        {"rec. . ", "rec"},
        {"trail.txt...", "trail.txt"},
        {" lead", " lead"},
        {"a.b", "a.b"},
        {"...", ""},
        {"录制. ", "录制"},
    };
    for (const auto& [part, stored] : cases)
        EXPECT_EQ(winnames::withoutTrailingBlanksAndDots(part), stored) << '"' << part << '"';
}

TEST(WindowsNames, isReservedDeviceName_devicesWithOrWithoutExtension) {
    for (const char* reserved : {"CON", "con", "Prn", "AUX", "NUL", "nul.txt", "CON.tar.gz", "COM1",
                                 "com9.log", "LPT1", "lpt9", "NUL .txt", "AUX  "})
        EXPECT_TRUE(winnames::isReservedDeviceName(reserved)) << reserved;
    for (const char* plain :
         {"CONS", "CON1", "COM0", "COM10", "LPT", "xNUL", "NULL.txt", "COMA", "1.txt", ""})
        EXPECT_FALSE(winnames::isReservedDeviceName(plain)) << plain;
}

TEST(WindowsNames, isValidPart_refusedCharactersDevicesAndLength) {
    const std::pair<std::string, bool> cases[] = {
        {"1.txt", true},
        {"录制 一.txt", true},
        {"a b", true},
        {".hidden", true},
        {"a:b.txt", false},
        {"a*b?.txt", false},
        {"<x>|\"y\".txt", false},
        {"x:y*z?", false},
        {"a\\b", false},
        {"a/b", false},
        {"tab\there", false},
        {std::string("bell\x01"), false},
        {std::string("\x1F"), false},
        {"?.txt", false}, // what a character without a GBK form becomes
        {"bad\xEF\xBF\xBD"
         "bytes",
         false}, // bytes the code page does not hold
        {"CON", false},
        {"nul.txt", false},
        {"COM1.txt", false},
        {"", false},
        {std::string(255, 'n'), true},
        {std::string(256, 'n'), false},
    };
    for (const auto& [part, valid] : cases)
        EXPECT_EQ(winnames::isValidPart(part), valid) << '"' << part << '"';
}

TEST(WindowsNames, namesItself_hostNamesAWindowsPathWouldReadOtherwise_areNot) {
    for (const char* name : {"1.txt", "录制.txt", ".hidden", " lead"})
        EXPECT_TRUE(winnames::namesItself(name)) << name;
    for (const char* name : {"x\\y.txt", "trail.txt.", "blank ", "...", "a:b", "CON.txt"})
        EXPECT_FALSE(winnames::namesItself(name)) << name;
}

TEST(WindowsNames, utf16Length_countsCharactersAsWindowsDoes) {
    EXPECT_EQ(winnames::utf16Length("abc"), 3u);
    EXPECT_EQ(winnames::utf16Length("录制"), 2u);
    EXPECT_EQ(winnames::utf16Length("\xF0\x9F\x98\x80"), 2u); // a surrogate pair
    EXPECT_EQ(winnames::utf16Length(""), 0u);
}

} // namespace
