#include "e2e_recording.h"

#include <cstdio>
#include <fstream>
#include <sstream>

namespace {

constexpr size_t recordingLines = 10001;

} // namespace

std::ostream& operator<<(std::ostream& out, const Entry& entry) {
    return out << entry.isMouse << ',' << entry.posX << ',' << entry.posY << ',' << entry.mouseAction << ','
               << entry.keyCode;
}

std::vector<RecordedLine> readRecording(const std::filesystem::path& file, std::string& fault) {
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        fault = "cannot open " + file.string();
        return {};
    }
    std::ostringstream content;
    content << in.rdbuf();
    const std::string text = content.str();
    std::vector<RecordedLine> lines;
    for (size_t start = 0; start < text.size();) {
        const size_t end = text.find("\r\n", start);
        if (end == std::string::npos) {
            fault = "line " + std::to_string(lines.size() + 1) + " does not end with CR LF";
            return {};
        }
        const std::string line = text.substr(start, end - start);
        RecordedLine read{};
        Entry& e = read.entry;
        char again[80];
        // Read back and written again, so that blanks, signs and leading zeros show as a difference.
        if (std::sscanf(line.c_str(), "%d,%d,%d,%d,%d,%d", &e.isMouse, &e.posX, &e.posY, &e.mouseAction,
                        &e.keyCode, &read.tick) != 6 ||
            std::snprintf(again, sizeof again, "%d,%d,%d,%d,%d,%d", e.isMouse, e.posX, e.posY, e.mouseAction,
                          e.keyCode, read.tick) < 0 ||
            line != again) {
            fault = "line " + std::to_string(lines.size() + 1) + " is not six numbers: " + line;
            return {};
        }
        lines.push_back(read);
        start = end + 2;
    }
    if (lines.size() != recordingLines) {
        fault = std::to_string(lines.size()) + " lines";
        return {};
    }
    return lines;
}

std::vector<RecordedLine> eventsOf(const std::vector<RecordedLine>& lines) {
    std::vector<RecordedLine> events;
    for (const RecordedLine& line : lines) {
        if (line.tick == 0)
            break;
        events.push_back(line);
    }
    return events;
}

Entry moveEntry(int x, int y) {
    return Entry{1, x, y, maMove, 0};
}

Entry mouseEntry(int mouseAction) {
    return Entry{1, 0, 0, mouseAction, 0};
}

Entry keyEntry(int keyCode) {
    return Entry{0, 0, 0, 0, keyCode};
}
