#include "core/recordingfile.h"
#include "peakallocation.h"

#include <gtest/gtest.h>
#include <memory>

namespace {

using namespace std::string_literals;
using namespace std::string_view_literals;
using Fields = std::vector<std::string>;

struct Table {
    TInputEvent entries[EventTableSize];
};

// Every entry filled with a marker, so that an entry the reader did not touch shows.
class RecordingFileRead : public ::testing::Test {
protected:
    static constexpr TInputEvent Marker = {1, 111, 222, 3, 44, 999};

    void SetUp() override {
        for (TInputEvent& e : table->entries)
            e = Marker;
    }

    static bool isMarker(const TInputEvent& e) {
        return e.IsMouse == Marker.IsMouse && e.PosX == Marker.PosX && e.PosY == Marker.PosY &&
               e.MouseAction == Marker.MouseAction && e.KeyCode == Marker.KeyCode && e.Tick == Marker.Tick;
    }

    int read(std::string_view text) { return RecordingFile::read(text, table->entries); }
    const TInputEvent& at(int i) const { return table->entries[i]; }

    std::unique_ptr<Table> table = std::make_unique<Table>();
};

void expectEvent(const TInputEvent& e, int isMouse, int x, int y, int action, int key, int tick) {
    EXPECT_EQ(e.IsMouse, isMouse);
    EXPECT_EQ(e.PosX, x);
    EXPECT_EQ(e.PosY, y);
    EXPECT_EQ(e.MouseAction, action);
    EXPECT_EQ(e.KeyCode, key);
    EXPECT_EQ(e.Tick, tick);
}

std::string repeated(std::string_view line, int times) {
    std::string text;
    for (int i = 0; i < times; ++i)
        text += line;
    return text;
}

TEST(RecordingFileFormat, format_allZeroTable_gives10001ZeroLines) {
    auto zero = std::make_unique<Table>();
    EXPECT_EQ(RecordingFile::format(zero->entries), repeated("0,0,0,0,0,0\r\n", EventTableSize));
}

TEST(RecordingFileFormat, format_events_oneLinePerEntryInOrder) {
    auto t = std::make_unique<Table>();
    t->entries[0] = {1, 512, 384, maMove, 0, 37};
    t->entries[1] = {0, 0, 0, 0, 65, 120};
    t->entries[2] = {7, -1, INT32_MIN, maLeftDown, 0, INT32_MAX}; // any non-zero IsMouse is written as 1
    t->entries[EventTableSize - 1] = {0, 0, 0, 0, 9, 5};
    std::string text = RecordingFile::format(t->entries);

    std::string head = "1,512,384,1,0,37\r\n0,0,0,0,65,120\r\n1,-1,-2147483648,2,0,2147483647\r\n";
    EXPECT_EQ(text.substr(0, head.size()), head);
    EXPECT_EQ(text.substr(head.size()), repeated("0,0,0,0,0,0\r\n", EventTableSize - 4) + "0,0,0,0,9,5\r\n");
}

TEST(RecordingFileFormat, formatEntries_someOrNone_givesTheirLinesAlone) {
    const TInputEvent entries[] = {{1, 512, 384, maMove, 0, 37}, {0, 0, 0, 0, 65, 120}};
    EXPECT_EQ(RecordingFile::formatEntries(entries), "1,512,384,1,0,37\r\n0,0,0,0,65,120\r\n");
    EXPECT_EQ(RecordingFile::formatEntries({}), "");
}

TEST(RecordingFileFormat, formatThenRead_givesTheTableBack) {
    auto written = std::make_unique<Table>();
    for (int i = 0; i < EventLimit; ++i)
        written->entries[i] = {static_cast<uint8_t>(i % 2), i * 3 - 5000, -i, 1 + i % 6, i % 256, i + 1};
    auto back = std::make_unique<Table>();
    EXPECT_EQ(RecordingFile::read(RecordingFile::format(written->entries), back->entries), EventTableSize);
    for (int i = 0; i < EventTableSize; ++i) {
        const TInputEvent& w = written->entries[i];
        expectEvent(back->entries[i], w.IsMouse, w.PosX, w.PosY, w.MouseAction, w.KeyCode, w.Tick);
    }
}

TEST_F(RecordingFileRead, read_moveAndKeyLines_storesEvents) {
    EXPECT_EQ(read("1,10,20,1,0,5\r\n0,0,0,0,65,7\r\n0,0,0,0,0,0\r\n"), 3);
    expectEvent(at(0), 1, 10, 20, maMove, 0, 5);
    expectEvent(at(1), 0, 0, 0, 0, 65, 7);
    expectEvent(at(2), 0, 0, 0, 0, 0, 0);
    EXPECT_TRUE(isMarker(at(3)));
}

TEST_F(RecordingFileRead, read_firstLineIsEndEntry_storesOnlyIt) {
    EXPECT_EQ(read("0,0,0,0,0,0\r\n1,10,20,1,0,5\r\n"), 1);
    expectEvent(at(0), 0, 0, 0, 0, 0, 0);
    EXPECT_TRUE(isMarker(at(1)));
}

TEST_F(RecordingFileRead, read_noRecording_leavesTableAsItWas) {
    for (const char* text :
         {"", "\r\n1,10,20,1,0,5\r\n", "1,2,3,4,5\r\n1,10,20,1,0,5", "hello world", "   "}) {
        EXPECT_EQ(read(text), 0) << text;
        EXPECT_TRUE(isMarker(at(0))) << text;
    }
}

TEST_F(RecordingFileRead, read_endsWithoutEndEntry_laterEntriesKeepTheirContent) {
    EXPECT_EQ(read("1,10,20,1,0,5\r\n1,11,21,1,0,6"), 2);
    expectEvent(at(1), 1, 11, 21, maMove, 0, 6);
    EXPECT_TRUE(isMarker(at(2)));
    EXPECT_TRUE(isMarker(at(EventTableSize - 1)));
}

TEST_F(RecordingFileRead, read_shortLineInTheMiddle_stopsBeforeIt) {
    EXPECT_EQ(read("1,10,20,1,0,5\r\n1,2,3\r\n1,10,20,1,0,9\r\n"), 1);
    EXPECT_TRUE(isMarker(at(1)));
}

TEST_F(RecordingFileRead, read_moreLinesThanTheTable_fillsItAndIgnoresTheRest) {
    EXPECT_EQ(read(repeated("0,0,0,0,65,7\r\n", EventTableSize + 5)), EventTableSize);
    expectEvent(at(EventTableSize - 1), 0, 0, 0, 0, 65, 7);
}

TEST_F(RecordingFileRead, read_isMouseField_onlyExactlyOneIsMouse) {
    EXPECT_EQ(read("01,1,1,1,1,1\n2,1,1,1,1,1\n,1,1,1,1,1\n1,1,1,1,1,1\n\"1\",1,1,1,1,1\n 1 "
                   ",1,1,1,1,1\n+1,1,1,1,1,1"),
              7);
    const int expected[] = {0, 0, 0, 1, 1, 1, 0};
    for (int i = 0; i < 7; ++i)
        EXPECT_EQ(at(i).IsMouse, expected[i]) << "line " << i;
}

TEST_F(RecordingFileRead, read_fieldsThatAreNoNumbers_storeTheParsedValue) {
    EXPECT_EQ(read("1,12a,-7b,abc,$10,5\r\n0,0,0,0,65,a7\r\n1,1,1,1,1,1\r\n"), 2);
    expectEvent(at(0), 1, 12, 7, 0, 16, 5);
    // A Tick without a leading digit is stored as 0 and ends the reading.
    expectEvent(at(1), 0, 0, 0, 0, 65, 0);
    EXPECT_TRUE(isMarker(at(2)));
}

TEST_F(RecordingFileRead, read_foreignSpellingsOfLines_readLikeOwnLines) {
    // Blanks around commas, extra fields, LF alone, CR alone, a last line without its end.
    EXPECT_EQ(read("1 , 10 ,\t20,1,0,5\n0,0,0,0,65,7,extra,fields\r1,30,40,1,0,8\r\n\"1\",\"50\",60,1,0,9"),
              4);
    expectEvent(at(0), 1, 10, 20, maMove, 0, 5);
    expectEvent(at(1), 0, 0, 0, 0, 65, 7);
    expectEvent(at(2), 1, 30, 40, maMove, 0, 8);
    expectEvent(at(3), 1, 50, 60, maMove, 0, 9);
}

TEST_F(RecordingFileRead, read_nulByte_endsTheText) {
    EXPECT_EQ(read("1,10,20,1,0,5\r\n1,11,21,1,0,6\0\r\n1,12,22,1,0,7\r\n"sv), 2);
    EXPECT_TRUE(isMarker(at(2)));
    EXPECT_EQ(read("1,10,20\0,1,0,5\r\n"sv), 0);
}

// What can be stored bounds what a reading holds: no field after the sixth is kept, and no text past the
// longest a recording can be is read.
constexpr std::size_t HundredMegabytes = std::size_t(100) << 20;

TEST_F(RecordingFileRead, read_hugeTexts_holdNextToNothing) {
    struct Case {
        const char* name;
        std::string text;
        int stored;
    };
    std::string longLine(RecordingFile::MaxTextSize / 2, ',');
    longLine += "\r\n";
    const Case cases[] = {
        {"100 MB of commas", std::string(HundredMegabytes, ','), 0},
        {"100 MB of line feeds", std::string(HundredMegabytes, '\n'), 0},
        {"one line of a million fields", longLine, 1},
        {"a recording after 100 MB of blanks", std::string(HundredMegabytes, ' ') + "1,1,1,1,1,1\r\n", 0},
    };
    for (const Case& c : cases) {
        const PeakAllocation peak;
        EXPECT_EQ(read(c.text), c.stored) << c.name;
        EXPECT_LT(peak.bytes(), std::size_t(64) << 10) << c.name;
    }
    expectEvent(at(0), 0, 0, 0, 0, 0, 0);
}

TEST_F(RecordingFileRead, read_textLongerThanAnyRecording_linesThatFitWholeAreRead) {
    // Every line of the longest kind with blanks round its fields and commas still fits.
    const std::string spaced = " 1 , -2147483648 , -2147483648 , -2147483648 , -2147483648 , 2147483647 \r\n";
    EXPECT_EQ(read(repeated(spaced, EventTableSize)), EventTableSize);
    expectEvent(at(EventTableSize - 1), 1, INT32_MIN, INT32_MIN, INT32_MIN, INT32_MIN, INT32_MAX);

    // A line that runs across the limit is not read in part, as "0,0,0,0,65,1" of "0,0,0,0,65,1234".
    SetUp();
    const std::string cut = "0,0,0,0,65,1";
    std::string text = "1,1,1,1,1,1";
    text.resize(RecordingFile::MaxTextSize - cut.size() - 2, ' ');
    text += "\r\n" + cut + "234\r\n";
    EXPECT_EQ(read(text), 1);
    EXPECT_TRUE(isMarker(at(1)));
}

TEST(RecordingFileSplit, splitLines_lineEndTable) {
    struct Case {
        std::string text;
        std::vector<std::string_view> lines;
    };
    const Case cases[] = {
        {"", {}},
        {"a", {"a"}},
        {"a\r\n", {"a"}},
        {"a\r\nb\nc\rd", {"a", "b", "c", "d"}},
        {"a\n\rb", {"a", "", "b"}},
        {"a\r\r\nb", {"a", "", "b"}},
        {"\r\n\r\n", {"", ""}},
        {"a\nb\0c\nd"s, {"a", "b"}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(RecordingFile::splitLines(c.text), c.lines) << c.text;
}

TEST(RecordingFileSplit, splitCommaText_fieldTable) {
    struct Case {
        const char* line;
        Fields fields;
    };
    const Case cases[] = {
        {"", {}},
        {"   ", {}},
        {"a,b,c", {"a", "b", "c"}},
        {"  a , b\t,c  ", {"a", "b", "c"}},
        {"a b", {"a", "b"}},
        {"a,,b", {"a", "", "b"}},
        {",a", {"", "a"}},
        {"a,", {"a", ""}},
        {"a,,", {"a", "", ""}},
        {",", {"", ""}},
        {"\"a, b\",c", {"a, b", "c"}},
        {"\"say \"\"hi\"\"\"", {"say \"hi\""}},
        {"\"\",x", {"", "x"}},
        {"\"ab\"cd", {"ab", "cd"}},
        {"ab\"cd\"", {"ab\"cd\""}},
        {"\"open, to the end", {"open, to the end"}},
        {"\x01"
         "a\x1F,\x7F",
         {"a", "\x7F"}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(RecordingFile::splitCommaText(c.line), c.fields) << c.line;
}

} // namespace
