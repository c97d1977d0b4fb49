#include "core/integerparse.h"

#include <gtest/gtest.h>

namespace {

struct ParseCase {
    const char* text;
    bool ok;
    int32_t value;
};

class ParseIntegerTable : public ::testing::TestWithParam<ParseCase> {};

TEST_P(ParseIntegerTable, parseInteger_text_givesFlagAndValue) {
    const ParseCase& c = GetParam();
    ParsedInteger parsed = ParseInteger(c.text);
    EXPECT_EQ(parsed.ok, c.ok) << '"' << c.text << '"';
    EXPECT_EQ(parsed.value, c.value) << '"' << c.text << '"';
}

INSTANTIATE_TEST_SUITE_P(Decimal, ParseIntegerTable,
                         ::testing::Values(ParseCase{"0", true, 0}, ParseCase{"12", true, 12},
                                           ParseCase{"007", true, 7}, ParseCase{"+5", true, 5},
                                           ParseCase{"-3", true, -3}, ParseCase{"   42", true, 42},
                                           ParseCase{"2147483647", true, 2147483647},
                                           ParseCase{"-2147483648", true, INT32_MIN}));

INSTANTIATE_TEST_SUITE_P(Hexadecimal, ParseIntegerTable,
                         ::testing::Values(ParseCase{"$10", true, 16}, ParseCase{"x1f", true, 31},
                                           ParseCase{"X1F", true, 31}, ParseCase{"0x10", true, 16},
                                           ParseCase{"0XaB", true, 171}, ParseCase{"$FFFFFFFF", true, -1},
                                           ParseCase{"-$F", true, -15}, ParseCase{"+$F", true, 15},
                                           ParseCase{"$000000010", true, 16},
                                           ParseCase{"$80000000", true, INT32_MIN}));

// On failure the value is that of the digits before the first character that does not fit, unsigned.
INSTANTIATE_TEST_SUITE_P(
    Failures, ParseIntegerTable,
    ::testing::Values(ParseCase{"", false, 0}, ParseCase{"12a", false, 12}, ParseCase{"-7b", false, 7},
                      ParseCase{"abc", false, 0}, ParseCase{"12 ", false, 12}, ParseCase{"-", false, 0},
                      ParseCase{"+", false, 0}, ParseCase{"$", false, 0}, ParseCase{"0x", false, 0},
                      ParseCase{"$1G", false, 1}, ParseCase{"\t5", false, 0}, ParseCase{"- 5", false, 0},
                      ParseCase{"1.5", false, 1}, ParseCase{"5.", false, 5}, ParseCase{"+-1", false, 0},
                      ParseCase{"1e3", false, 1}, ParseCase{"0x1g", false, 1}, ParseCase{"00x1", false, 0}));

// A digit that would leave the 32-bit range ends the number: the value of the digits before it stays.
INSTANTIATE_TEST_SUITE_P(Overflow, ParseIntegerTable,
                         ::testing::Values(ParseCase{"2147483648", false, 214748364},
                                           ParseCase{"-2147483649", false, 214748364},
                                           ParseCase{"99999999999", false, 999999999},
                                           ParseCase{"$100000000", false, 0x10000000},
                                           ParseCase{"0000000000002147483647", true, 2147483647}));

} // namespace
