// Arbitrary settings text with arbitrary names and values: reading and writing never crash or hang; for
// plain names, what was written reads back and a value elsewhere in the text stays as it was.
#include "core/ansitext.h"
#include "core/profiletext.h"

#include <cstdlib>
#include <fuzzer/FuzzedDataProvider.h>

namespace {

void check(bool condition) {
    if (!condition)
        std::abort();
}

bool plainName(const std::string& name) {
    if (name.empty())
        return false;
    for (char c : name)
        if (!((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_'))
            return false;
    return true;
}

// What a read gives for a written value: its first line, trimmed, without one pair of matching quotes.
std::string expectedValue(std::string_view value) {
    std::string line = ansi::trim(value.substr(0, value.find_first_of(std::string_view("\r\n\0", 3))));
    if (line.size() >= 2 && (line.front() == '"' || line.front() == '\'') && line.back() == line.front())
        return line.substr(1, line.size() - 2);
    return line;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
    FuzzedDataProvider input(data, size);
    std::string section = input.ConsumeRandomLengthString(16);
    std::string key = input.ConsumeRandomLengthString(16);
    std::string value = input.ConsumeRandomLengthString(64);
    std::string text = input.ConsumeRemainingBytesAsString();

    std::optional<std::string> probeBefore = ProfileText::read(text, "probe", "probe");
    ProfileText::read(text, section, key);
    std::string written = ProfileText::write(text, section, key, value);

    if (plainName(section) && plainName(key)) {
        check(ProfileText::read(written, section, key) == expectedValue(value));
        if (ansi::lowerAscii(section) != "probe")
            check(ProfileText::read(written, "probe", "probe") == probeBefore);
    }
    return 0;
}
