#pragma once
// The program's recording file as the tests read it: exactly 10001 lines of six decimal fields, each line
// ending with CR LF.
#include <filesystem>
#include <ostream>
#include <string>
#include <vector>

// The MouseAction values of a mouse line.
constexpr int maMove = 1, maLeftDown = 2, maLeftUp = 3, maRightDown = 4, maRightUp = 5, maWheel = 6;

// One line without its tick.
struct Entry {
    int isMouse;
    int posX;
    int posY;
    int mouseAction;
    int keyCode;
    bool operator==(const Entry&) const = default;
};
std::ostream& operator<<(std::ostream& out, const Entry& entry);

struct RecordedLine {
    Entry entry;
    int tick;
};

// The recording's lines; empty, with what is wrong in fault, when the file is not of that form.
std::vector<RecordedLine> readRecording(const std::filesystem::path& file, std::string& fault);
// The lines before the first whose tick is 0.
std::vector<RecordedLine> eventsOf(const std::vector<RecordedLine>& lines);

Entry moveEntry(int x, int y);
Entry mouseEntry(int mouseAction);
Entry keyEntry(int keyCode);
