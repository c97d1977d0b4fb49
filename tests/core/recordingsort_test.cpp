#include "core/recordingsort.h"

#include <gtest/gtest.h>

namespace {

TEST(RecordingSort, recordingSortKey_firstTwoCharacters) {
    struct Case {
        const char* name;
        int32_t key;
    };
    const Case cases[] = {
        {"07.txt", 7}, {"12.txt", 12}, {"123.txt", 12}, {"5.txt", 5},   {"5", 5},       {"3.avi", 3},
        {" 4.txt", 4}, {"+4.txt", 4},  {"-5.txt", -5},  {"$a.txt", 10}, {"xF.txt", 15}, {"XF", 15},
        {"a.txt", 0},  {"-.txt", 0},   {"", 0},         {"$", 0},       {"0x1.txt", 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(RecordingSortKey(c.name), c.key) << c.name;
}

TEST(RecordingSort, compareRecordingNames_signedThreeWay) {
    const std::vector<std::string> list = {"-5.txt", "a.txt", "1.txt", "10.txt", "100.txt"};
    EXPECT_EQ(CompareRecordingNames(list, 0, 1), -1);
    EXPECT_EQ(CompareRecordingNames(list, 1, 2), -1);
    EXPECT_EQ(CompareRecordingNames(list, 2, 0), 1);
    EXPECT_EQ(CompareRecordingNames(list, 3, 4), 0);
    EXPECT_EQ(CompareRecordingNames(list, 2, 2), 0);
}

TEST(RecordingSort, sortRecordingNames_orderTable) {
    struct Case {
        std::vector<std::string> in, out;
    };
    const Case cases[] = {
        {{"11.txt", "2.txt", "10.txt", "1.txt"}, {"1.txt", "2.txt", "10.txt", "11.txt"}},
        // Equal keys keep the order they came in.
        {{"9.txt", "100.txt", "11.txt", "10.txt"}, {"9.txt", "100.txt", "10.txt", "11.txt"}},
        {{"3.txt", "1.txt", "a.txt", "3.avi", "-5.txt"}, {"-5.txt", "a.txt", "1.txt", "3.txt", "3.avi"}},
        {{"1.txt"}, {"1.txt"}},
        {{}, {}},
    };
    for (Case c : cases) {
        SortRecordingNames(c.in);
        EXPECT_EQ(c.in, c.out);
    }
}

} // namespace
