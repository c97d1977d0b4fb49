// Any file names in the recordings folder: the naming rule gives a numbered name that no listed file
// holds, one more than the highest number; the list's sort keeps every name, orders the keys, leaves
// equal keys in the order they came in, and its comparator is antisymmetric.
#include "core/ansitext.h"
#include "core/recordingname.h"
#include "core/recordingsort.h"

#include <algorithm>
#include <cstdlib>
#include <fuzzer/FuzzedDataProvider.h>
#include <limits>

namespace {

constexpr std::string_view Folder = "C:\\Rec";

void check(bool condition) {
    if (!condition)
        std::abort();
}

// Names that are a file's name as the listing gives it: nothing in them that the rule takes for a folder.
std::vector<std::string> fileNames(FuzzedDataProvider& input) {
    std::vector<std::string> names;
    if (input.ConsumeBool())
        names.push_back("2147483647.txt"); // the highest number there is
    while (input.remaining_bytes() > 0 && names.size() < 64) {
        std::string name = input.ConsumeRandomLengthString(24);
        if (!name.empty() && ansi::lastDelimiter(name, "\\:") == std::string::npos)
            names.push_back(std::move(name));
    }
    return names;
}

void checkNaming(const std::vector<std::string>& names, const std::string& dir) {
    std::vector<std::string> paths;
    int64_t highest = 0;
    for (const std::string& name : names) {
        paths.push_back(std::string(Folder) + "\\" + name);
        if (std::optional<int32_t> number = RecordingNumber(name))
            highest = std::max<int64_t>(highest, *number);
    }
    const std::string path = NextRecordingPath(Folder, paths);
    check(path.starts_with(std::string(Folder) + "\\") && path.ends_with(".txt"));
    const std::string file = ansi::extractFileName(path);
    const std::optional<int32_t> next = RecordingNumber(file);
    check(next && *next >= 1 && file == std::to_string(*next) + ".txt");
    for (const std::string& name : names)
        check(!ansi::equalsIgnoreAsciiCase(name, file));
    if (highest < std::numeric_limits<int32_t>::max())
        check(*next == highest + 1);

    // Any folder text at all: a name still comes out.
    check(NextRecordingPath(dir, paths).ends_with(".txt"));
}

void checkSort(const std::vector<std::string>& names) {
    std::vector<std::string> sorted = names;
    SortRecordingNames(sorted);
    check(std::is_permutation(sorted.begin(), sorted.end(), names.begin(), names.end()));
    for (std::size_t i = 0; i < sorted.size(); ++i) {
        const int32_t key = RecordingSortKey(sorted[i]);
        check(key >= -9 && key <= 99); // two characters hold no more
        if (i > 0)
            check(RecordingSortKey(sorted[i - 1]) <= key);
    }
    // Equal keys keep the order in which they came.
    for (const std::string& name : names) {
        const int32_t key = RecordingSortKey(name);
        auto sameKey = [key](const std::string& n) { return RecordingSortKey(n) == key; };
        std::vector<std::string> before, after;
        std::copy_if(names.begin(), names.end(), std::back_inserter(before), sameKey);
        std::copy_if(sorted.begin(), sorted.end(), std::back_inserter(after), sameKey);
        check(before == after);
    }
    const int count = static_cast<int>(names.size());
    for (int i = 0; i < count; ++i)
        for (int j = 0; j < count; ++j) {
            const int order = CompareRecordingNames(names, i, j);
            check(order >= -1 && order <= 1 && order == -CompareRecordingNames(names, j, i));
        }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
    FuzzedDataProvider input(data, size);
    const std::string dir = input.ConsumeRandomLengthString(32);
    const std::vector<std::string> names = fileNames(input);
    checkNaming(names, dir);
    checkSort(names);
    return 0;
}
