// The X server goes away under the real program: idle, recording or playing, it ends at once with exit
// status 1 and one line on standard error naming the display, no crash; the recordings it saved before
// stay whole and nothing half-written is left beside them.
#include "core/recordingfile.h"
#include "e2e_desktopuser.h"
#include "xvfbserver.h"
#include <cstdlib>
#include <fstream>
#include <gtest/gtest.h>
#include <sstream>
#include <sys/wait.h>

#include <xcb/xcb.h>

namespace fs = std::filesystem;

namespace {

enum class State { Idle, Recording, Playing };

// A playback that moves the pointer to (111, 111) at once and then waits for a long time.
std::string longRecording() {
    static TInputEvent table[EventTableSize] = {};
    for (int i = 0; i < 100; ++i)
        table[i] = TInputEvent{1, 111 + i, 111, maMove, 0, 1 + 1000 * i};
    return RecordingFile::format(table);
}

std::string readFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

std::vector<fs::path> filesIn(const fs::path& folder) {
    std::vector<fs::path> files;
    for (const fs::directory_entry& entry : fs::directory_iterator(folder))
        files.push_back(entry.path().filename());
    return files;
}

bool pointerAt(int x, int y) {
    xcb_connection_t* connection = xcb_connect(nullptr, nullptr);
    const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(connection)).data->root;
    xcb_query_pointer_reply_t* pointer =
        xcb_query_pointer_reply(connection, xcb_query_pointer(connection, root), nullptr);
    const bool there = pointer && pointer->root_x == x && pointer->root_y == y;
    std::free(pointer);
    xcb_disconnect(connection);
    return there;
}

// Puts the program into the state with the user's clicks. Every Xlib client of the test is gone again
// when it returns: the lost server would end this process too.
bool enter(State state, ProgramRun& program) {
    InputMonitor monitor;
    DesktopUser user(program, monitor);
    switch (state) {
    case State::Idle:
        return true;
    case State::Recording:
        return user.clickOnWindow(mainWindow::startRecordingButton) && program.settle();
    case State::Playing:
        return user.clickOnWindow(mainWindow::firstRecording) && user.clickOnWindow(mainWindow::playButton) &&
               waitUntil([] { return pointerAt(111, 111); }, 20000);
    }
    return false;
}

TEST(EndToEndDisplayLost, serverKilledIdleRecordingOrPlaying_endsWithOneLineAndKeepsTheRecordings) {
    for (const State state : {State::Idle, State::Recording, State::Playing}) {
        SCOPED_TRACE(static_cast<int>(state));
        XvfbServer server;
        ASSERT_TRUE(server.start());
        const DisplayVariable display(server.displayName().c_str());
        ProgramRun program;
        fs::create_directories(program.recordingsFolder());
        const std::string saved = longRecording();
        std::ofstream(program.recordingsFolder() / "1.txt", std::ios::binary) << saved;
        ASSERT_TRUE(program.start()) << program.log();
        ASSERT_TRUE(enter(state, program)) << program.log();
        const std::string name = server.displayName();

        server.stop();
        const std::optional<int> status = program.waitForExit(std::chrono::seconds(30));
        ASSERT_TRUE(status.has_value()) << "still running";
        ASSERT_TRUE(WIFEXITED(*status)) << "wait status " << *status << "\n" << program.log();
        EXPECT_EQ(WEXITSTATUS(*status), 1);
        // Its own line, last and once; none of the libraries' own about the lost connection. (The browser
        // engine's start-up may still be writing when the server goes.)
        const std::string log = program.log();
        const std::string line = "JaqVantrel: lost the connection to the X display " + name + "\n";
        EXPECT_TRUE(log.ends_with(line)) << log;
        EXPECT_EQ(log.find(line), log.size() - line.size()) << log;
        for (const char* other : {"XIO", "X11 connection broke", "fatal IO error"})
            EXPECT_EQ(log.find(other), std::string::npos) << other << " in " << log;
        EXPECT_EQ(filesIn(program.recordingsFolder()), std::vector<fs::path>{"1.txt"});
        EXPECT_TRUE(readFile(program.recordingsFolder() / "1.txt") == saved);
    }
}

} // namespace
