// Saves without end, as the program saves, and writes a byte to its standard output after each save, until
// the test kills it: "recording <folder>" saves the next numbered recording of the folder,
// "settings <file>" writes the recordings folder into the settings file.
#include "savingchild.h"
#include "core/recordingname.h"
#include "platform/files.h"
#include "platform/inifile.h"
#include <cstring>
#include <unistd.h>

namespace {

std::string nextRecording(const std::string& folder) {
    std::vector<std::string> listed;
    for (const FoundEntry& entry : FindEntries(folder))
        if (!entry.isDirectory)
            listed.push_back(folder + "\\" + entry.name);
    return NextRecordingPath(folder, listed);
}

void saved() {
    if (::write(STDOUT_FILENO, "s", 1) != 1)
        _exit(2);
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 3)
        return 2;
    const std::string place = argv[2];
    if (std::strcmp(argv[1], "recording") == 0) {
        for (;;) {
            const std::string path = nextRecording(place);
            const std::string name = path.substr(path.rfind('\\') + 1);
            WriteWholeFile(path, savingchild::recordingText(std::stoi(name)));
            saved();
        }
    }
    TIniFile settings(place);
    for (int i = 0;; ++i) {
        settings.WriteString("default", "RECPath", savingchild::settingsValue(i));
        saved();
    }
}
