// The real program records what a user does on the desktop: started with its start button, fed by xdotool
// and stopped with Ctrl+Shift+Q, it saves exactly those events, in order, as the folder's first file.
#include "e2e_desktopuser.h"
#include "e2e_recording.h"
#include <gtest/gtest.h>

#include <X11/XF86keysym.h>
#include <X11/keysym.h>

namespace fs = std::filesystem;

namespace {

constexpr int VK_SHIFT = 16, VK_CONTROL = 17, VK_Q = 0x51;

// What the recording holds for a step: a wheel turn is its button's press alone, a key its press alone.
std::vector<Entry> entriesFor(const UserStep& step, const ProgramRun& program) {
    switch (step.kind) {
    case UserStep::Move: {
        const POINT root = program.toRoot(step.point);
        return {moveEntry(root.x, root.y)};
    }
    case UserStep::Click:
        if (step.button == 1)
            return {mouseEntry(maLeftDown), mouseEntry(maLeftUp)};
        if (step.button == 3)
            return {mouseEntry(maRightDown), mouseEntry(maRightUp)};
        return {mouseEntry(maWheel)};
    case UserStep::Letter:
        return {keyEntry(step.letter - 'a' + 'A')};
    }
    return {};
}

// The entries of the folder's first recording before its end entry, once the program has saved it; none,
// with a failure, when it is not saved or cannot be read.
std::vector<Entry> firstRecordingEntries(const ProgramRun& program) {
    const fs::path file = program.recordingsFolder() / "1.txt";
    if (!waitUntil([&] { return fs::exists(file); })) {
        ADD_FAILURE() << "no recording saved";
        return {};
    }
    std::string fault;
    const std::vector<RecordedLine> lines = readRecording(file, fault);
    if (lines.empty()) {
        ADD_FAILURE() << fault;
        return {};
    }
    std::vector<Entry> entries;
    for (const RecordedLine& line : eventsOf(lines))
        entries.push_back(line.entry);
    return entries;
}

std::vector<fs::path> filesIn(const fs::path& folder) {
    std::vector<fs::path> files;
    for (const fs::directory_entry& entry : fs::directory_iterator(folder))
        files.push_back(entry.path().filename());
    return files;
}

TEST(EndToEndCapture, stopHotKeyAfterMovesButtonsWheelAndKeys_savesExactlyThoseInOrderAsFirstFile) {
    ProgramRun program;
    ASSERT_TRUE(program.start()) << program.log();
    InputMonitor monitor;
    DesktopUser user(program, monitor);
    ASSERT_TRUE(user.clickOnWindow(mainWindow::startRecordingButton));

    // Mouse and keys interleaved, so that an event taken out of order by the program shows.
    const std::vector<UserStep> steps = {
        UserStep::move(450, 250), UserStep::move(520, 300), UserStep::click(1),  UserStep::type('j'),
        UserStep::move(600, 380), UserStep::click(3),       UserStep::click(4),  UserStep::click(5),
        UserStep::type('a'),      UserStep::move(700, 450), UserStep::type('z'), UserStep::click(1),
    };
    std::vector<Entry> expected;
    for (const UserStep& step : steps) {
        ASSERT_TRUE(user.perform(step)) << "step " << expected.size();
        for (const Entry& entry : entriesFor(step, program))
            expected.push_back(entry);
    }
    ASSERT_TRUE(user.pressStopHotKey());
    ASSERT_TRUE(waitUntil([&] { return fs::exists(program.recordingsFolder() / "1.txt"); }));

    EXPECT_EQ(filesIn(program.recordingsFolder()), std::vector<fs::path>{"1.txt"});
    std::string fault;
    const std::vector<RecordedLine> lines = readRecording(program.recordingsFolder() / "1.txt", fault);
    ASSERT_FALSE(lines.empty()) << fault;
    const std::vector<RecordedLine> events = eventsOf(lines);
    std::vector<Entry> recorded;
    for (const RecordedLine& line : events)
        recorded.push_back(line.entry);
    // The hot key's own presses are keys of the recording too, its Q included: the stop takes what the
    // library reported before it.
    expected.push_back(keyEntry(VK_CONTROL));
    expected.push_back(keyEntry(VK_SHIFT));
    expected.push_back(keyEntry(VK_Q));
    EXPECT_EQ(recorded, expected);

    ASSERT_FALSE(events.empty());
    EXPECT_GE(events.front().tick, 1);
    for (size_t i = 1; i < events.size(); ++i)
        EXPECT_LE(events[i - 1].tick, events[i].tick) << "entry " << i;
    for (size_t i = events.size(); i < lines.size(); ++i)
        ASSERT_TRUE(lines[i].entry == keyEntry(0) && lines[i].tick == 0)
            << "line " << i + 1 << " is not empty";
}

// The journal sees the click on the stop button before the button does: a recording that ended with a
// press and no release would leave the button down when it is played.
TEST(EndToEndCapture, stopRecordingButton_savesItsOwnPressAndReleaseAsTheLastEntries) {
    ProgramRun program;
    ASSERT_TRUE(program.start()) << program.log();
    InputMonitor monitor;
    DesktopUser user(program, monitor);
    ASSERT_TRUE(user.clickOnWindow(mainWindow::startRecordingButton));
    ASSERT_TRUE(user.perform(UserStep::move(450, 250)));
    ASSERT_TRUE(user.clickOnWindow(mainWindow::stopRecordingButton));
    const std::vector<Entry> recorded = firstRecordingEntries(program);
    const POINT centre = program.toRoot({450, 250});
    const POINT stop = program.toRoot(mainWindow::stopRecordingButton);
    EXPECT_EQ(recorded, (std::vector<Entry>{moveEntry(centre.x, centre.y), moveEntry(stop.x, stop.y),
                                            mouseEntry(maLeftDown), mouseEntry(maLeftUp)}));
}

// Keys beyond the letters, typed with xdotool: the keypad's digits (Num Lock on) and its End (off), Caps
// Lock, and F13 on a keyboard that has one. Each is saved under the code the platform's hook reports.
TEST(EndToEndCapture, keypadDigitsCapsLockAndF13_savedWithTheirCodes) {
    TestClient keyboard;
    keyboard.setNumLock(false);
    const KeyBinding f13(keyboard.display(), keyboard.keycode(XF86XK_Tools), XK_F13);
    ProgramRun program;
    ASSERT_TRUE(program.start()) << program.log();
    InputMonitor monitor;
    DesktopUser user(program, monitor);
    ASSERT_TRUE(user.clickOnWindow(mainWindow::startRecordingButton));

    // The keypad's keys by their first symbols, as a user presses them: Num Lock makes them digits.
    const std::vector<std::pair<std::string, int>> keys = {
        {"Num_Lock", 0x90}, {"KP_Insert", 0x60}, {"KP_End", 0x61},   {"KP_Down", 0x62}, {"KP_Next", 0x63},
        {"KP_Left", 0x64},  {"KP_Begin", 0x65},  {"KP_Right", 0x66}, {"KP_Home", 0x67}, {"KP_Up", 0x68},
        {"KP_Prior", 0x69}, {"KP_Delete", 0x6E}, {"Num_Lock", 0x90}, {"KP_End", 0x23},  {"Caps_Lock", 0x14},
        {"a", 0x41},        {"Caps_Lock", 0x14}, {"F13", 0x7C},
    };
    std::vector<Entry> expected;
    for (const auto& [name, code] : keys) {
        ASSERT_TRUE(user.typeKey(name, uint8_t(code))) << name;
        expected.push_back(keyEntry(code));
    }
    ASSERT_TRUE(user.clickOnWindow(mainWindow::stopRecordingButton));
    const std::vector<Entry> recorded = firstRecordingEntries(program);
    const POINT stop = program.toRoot(mainWindow::stopRecordingButton);
    for (const Entry& entry : {moveEntry(stop.x, stop.y), mouseEntry(maLeftDown), mouseEntry(maLeftUp)})
        expected.push_back(entry);
    EXPECT_EQ(recorded, expected);
}

} // namespace
