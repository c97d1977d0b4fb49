#include "core/recordingname.h"

#include <gtest/gtest.h>

namespace {

TEST(RecordingName, recordingNumber_nameTable) {
    struct Case {
        const char* name;
        std::optional<int32_t> number;
    };
    const Case cases[] = {
        {"1.txt", 1},
        {"007.txt", 7},
        {"5.TXT", 5},
        {"12.TxT", 12},
        {"3.txt.txt", 3},
        {"$10.txt", 16},
        {" 12.txt", 12},
        {"-3.txt", -3},
        {"0.txt", 0},
        {"4.tx.txtt", std::nullopt}, // "4.txt" is left once the inner ".txt" is gone: not parsed again
        {"a.txt", std::nullopt},
        {"x.TXT", std::nullopt},
        {"1.txt.bak", std::nullopt},
        {"12 .txt", std::nullopt},
        {"txt", std::nullopt},
        {".txt", std::nullopt},
        {"9", 9},
    };
    for (const Case& c : cases)
        EXPECT_EQ(RecordingNumber(c.name), c.number) << c.name;
}

TEST(RecordingName, nextRecordingPath_folderContents) {
    struct Case {
        std::vector<std::string> names;
        const char* next;
    };
    const Case cases[] = {
        {{}, "C:\\rec\\1.txt"},
        {{"1.txt", "2.txt", "10.txt"}, "C:\\rec\\11.txt"},
        {{"5.txt", "1.txt"}, "C:\\rec\\6.txt"},
        {{"-3.txt"}, "C:\\rec\\1.txt"},
        {{"0.txt"}, "C:\\rec\\1.txt"},
        {{"a.txt", "1.txt.bak", "12 .txt", "x.TXT"}, "C:\\rec\\1.txt"},
        {{"007.txt", "5.TXT"}, "C:\\rec\\8.txt"},
        {{"$10.txt"}, "C:\\rec\\17.txt"},
        {{" 12.txt", "3.txt.txt"}, "C:\\rec\\13.txt"},
    };
    for (const Case& c : cases) {
        std::vector<std::string> paths;
        for (const std::string& name : c.names)
            paths.push_back("C:\\rec\\" + name);
        EXPECT_EQ(NextRecordingPath("C:\\rec", paths), c.next);
    }
}

TEST(RecordingName, nextRecordingPath_folderSpelling_oneBackslashBeforeTheNumber) {
    const std::vector<std::string> listed = {"C:\\rec\\\\4.txt"};
    EXPECT_EQ(NextRecordingPath("C:\\rec", listed), "C:\\rec\\5.txt");
    EXPECT_EQ(NextRecordingPath("C:\\rec\\", listed), "C:\\rec\\5.txt");
    // Doubled separators collapse in pairs from the left, also the two that open a network path.
    EXPECT_EQ(NextRecordingPath("\\\\server\\share", {}), "\\server\\share\\1.txt");
    EXPECT_EQ(NextRecordingPath("C:\\a\\\\\\b", {}), "C:\\a\\\\b\\1.txt");
    // Names are taken after the last backslash or colon.
    EXPECT_EQ(NextRecordingPath("C:", {"C:7.txt"}), "C:\\8.txt");
}

TEST(RecordingName, nextRecordingPath_trailByteBackslashInFolder_isKept) {
    // "昞" is 95 5C: its second byte followed by the added backslash is not a pair.
    EXPECT_EQ(NextRecordingPath("C:\\\x95\x5C", {}), "C:\\\x95\x5C\\1.txt");
}

TEST(RecordingName, nextRecordingPath_highestNumberIsLargest_givesAFreeName) {
    const std::vector<std::string> listed = {"C:\\rec\\2147483647.txt", "C:\\rec\\1.TXT", "C:\\rec\\3.txt",
                                             "C:\\rec\\02.txt"};
    // 1.txt is taken (whatever its case); 02.txt is another name than 2.txt.
    EXPECT_EQ(NextRecordingPath("C:\\rec", listed), "C:\\rec\\2.txt");
}

TEST(RecordingName, nextRecordingPath_largestNumberAndEverySmallOneTaken_givesTheNextFree) {
    std::vector<std::string> listed = {"C:\\rec\\$7FFFFFFF.txt"};
    for (int n = 1; n <= 50; ++n)
        listed.push_back("C:\\rec\\" + std::to_string(n) + ".txt");
    EXPECT_EQ(NextRecordingPath("C:\\rec", listed), "C:\\rec\\51.txt");
}

TEST(RecordingName, nextRecordingPath_otherEntryHoldsTheName_takesTheNextFreeNumber) {
    struct Case {
        std::vector<std::string> files;
        std::vector<std::string> others;
        const char* next;
    };
    const Case cases[] = {
        {{"4.txt"}, {"5.txt"}, "C:\\rec\\6.txt"},
        {{"4.txt"}, {"5.TXT", "6.txt", "8.txt"}, "C:\\rec\\7.txt"},
        {{}, {"1.Txt"}, "C:\\rec\\2.txt"},
        // A folder counts nothing: it only keeps its own name from being given.
        {{"4.txt"}, {"9.txt", "05.txt", "5"}, "C:\\rec\\5.txt"},
        {{"2147483647.txt", "1.txt"}, {"2.txt"}, "C:\\rec\\3.txt"},
    };
    for (const Case& c : cases) {
        std::vector<std::string> paths;
        for (const std::string& name : c.files)
            paths.push_back("C:\\rec\\" + name);
        EXPECT_EQ(NextRecordingPath("C:\\rec", paths, c.others), c.next) << c.others.front();
    }
}

} // namespace
