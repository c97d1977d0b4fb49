// The real program plays a recording back: recorded through it with xdotool, chosen in its list and
// played, it takes the pointer to every recorded position and presses the recorded buttons and keys, in
// order, as a RECORD client of the tests' own sees them arrive at the server.
#include "e2e_desktopuser.h"
#include "e2e_recording.h"
#include <algorithm>
#include <gtest/gtest.h>
#include <ostream>

// After gtest: Xlib's macros (None, Status) would clash with its names.
#include <X11/Xlib.h>
#include <X11/keysym.h>

namespace fs = std::filesystem;

namespace {

constexpr int playbackTimeoutMs = 20000;

// A device event as the server processed it; the position counts for motion only.
struct DeviceInput {
    int type;
    unsigned detail;
    int x;
    int y;
    bool operator==(const DeviceInput&) const = default;
};

std::ostream& operator<<(std::ostream& out, const DeviceInput& input) {
    return out << "{type " << input.type << ", detail " << input.detail << ", " << input.x << ", " << input.y
               << "}";
}

unsigned long keysymOf(int virtualKey) {
    if (virtualKey >= 'A' && virtualKey <= 'Z')
        return static_cast<unsigned long>(virtualKey - 'A' + 'a');
    if (virtualKey == 16)
        return XK_Shift_L;
    if (virtualKey == 17)
        return XK_Control_L;
    return NoSymbol;
}

// What playing the recording's events gives: a move is a motion to its position, a button action its press
// or release, a key a press and a release, a wheel turn nothing.
std::vector<DeviceInput> inputsFor(const std::vector<RecordedLine>& events, const TestClient& client) {
    std::vector<DeviceInput> inputs;
    for (const RecordedLine& line : events) {
        const Entry& e = line.entry;
        if (e.isMouse == 0) {
            const unsigned keycode = client.keycode(keysymOf(e.keyCode));
            inputs.push_back({KeyPress, keycode, 0, 0});
            inputs.push_back({KeyRelease, keycode, 0, 0});
        } else if (e.mouseAction == maMove) {
            inputs.push_back({MotionNotify, 0, e.posX, e.posY});
        } else if (e.mouseAction >= maLeftDown && e.mouseAction <= maRightUp) {
            const unsigned button = e.mouseAction <= maLeftUp ? 1 : 3;
            const bool press = e.mouseAction == maLeftDown || e.mouseAction == maRightDown;
            inputs.push_back({press ? ButtonPress : ButtonRelease, button, 0, 0});
        }
    }
    return inputs;
}

std::vector<DeviceInput> inputsSeen(const InputMonitor& monitor, size_t from) {
    std::vector<DeviceInput> inputs;
    for (size_t i = from; i < monitor.events.size(); ++i) {
        const SeenEvent& e = monitor.events[i];
        if (e.type == MotionNotify)
            inputs.push_back({e.type, 0, e.x, e.y});
        else if (e.type != ClientMessage)
            inputs.push_back({e.type, e.detail, 0, 0});
    }
    return inputs;
}

TEST(EndToEndPlayback, recordingChosenInTheListAndPlayed_reachesEveryPositionWithItsButtonsAndKeysInOrder) {
    ProgramRun program;
    ASSERT_TRUE(program.start()) << program.log();
    InputMonitor monitor;
    DesktopUser user(program, monitor);
    ASSERT_TRUE(user.clickOnWindow(mainWindow::startRecordingButton));
    for (const UserStep& step : {UserStep::move(450, 250), UserStep::click(1), UserStep::type('k'),
                                 UserStep::move(600, 380), UserStep::click(3), UserStep::click(4),
                                 UserStep::type('b'), UserStep::move(700, 450), UserStep::move(520, 300)})
        ASSERT_TRUE(user.perform(step));
    ASSERT_TRUE(user.pressStopHotKey());
    const fs::path file = program.recordingsFolder() / "1.txt";
    ASSERT_TRUE(waitUntil([&] { return fs::exists(file); }));
    std::string fault;
    const std::vector<RecordedLine> lines = readRecording(file, fault);
    ASSERT_FALSE(lines.empty()) << fault;
    const std::vector<RecordedLine> events = eventsOf(lines);
    const auto holds = [&](const Entry& entry) {
        return std::any_of(events.begin(), events.end(),
                           [&](const RecordedLine& e) { return e.entry == entry; });
    };
    ASSERT_TRUE(holds(keyEntry('K')) && holds(keyEntry('B')) && holds(mouseEntry(maLeftDown)) &&
                holds(mouseEntry(maRightDown)))
        << "the recording lacks what was done";

    ASSERT_TRUE(user.clickOnWindow(mainWindow::firstRecording));
    ASSERT_TRUE(user.moveTo(program.toRoot(mainWindow::playButton)));
    const size_t from = monitor.events.size();
    ASSERT_TRUE(user.click(1));
    // The stop hot key is held while it plays and released at the end.
    GrabbingClient hotKey;
    const unsigned q = user.client().keycode(XK_q);
    ASSERT_TRUE(waitUntil(
        [&] {
            if (!hotKey.grab(q, ControlMask | ShiftMask))
                return false;
            hotKey.ungrab(q, ControlMask | ShiftMask);
            return true;
        },
        playbackTimeoutMs))
        << "the playback did not end";

    std::vector<DeviceInput> expected = {{ButtonPress, 1, 0, 0}, {ButtonRelease, 1, 0, 0}}; // the play button
    for (const DeviceInput& input : inputsFor(events, user.client()))
        expected.push_back(input);
    ASSERT_TRUE(waitUntil([&] {
        monitor.pump();
        return inputsSeen(monitor, from).size() >= expected.size();
    }));
    ASSERT_TRUE(program.settle());
    monitor.pump();
    EXPECT_EQ(inputsSeen(monitor, from), expected);

    const POINT last = program.toRoot({520, 300});
    EXPECT_EQ(user.client().pointer().x, last.x);
    EXPECT_EQ(user.client().pointer().y, last.y);
    EXPECT_EQ(user.client().pointerMask() & (Button1Mask | Button3Mask | ShiftMask | ControlMask), 0u)
        << "a button or modifier is left down";
}

} // namespace
