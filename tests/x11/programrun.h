#pragma once
// The real program on the tests' X server: its own copy, with the keyboard hook library beside it, in a
// folder of its own (its settings file lies beside it), its own HOME and XDG_DATA_HOME, and a desktop
// opener that opens nothing. At the end it is closed as a window manager closes a window.
#include "platform/wintypes.h"
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <sys/types.h>

struct xcb_connection_t;

// Places on the main window, in its client coordinates, at its restored size.
namespace mainWindow {
constexpr POINT startRecordingButton{74, 167};
constexpr POINT stopRecordingButton{74, 194};
constexpr POINT playButton{74, 222};
constexpr POINT firstRecording{190, 165}; // the first entry of the recordings list
// The empty browser in the centre, where moves and clicks press nothing of the program's.
constexpr POINT centreTopLeft{340, 152};
constexpr POINT centreBottomRight{899, 569};
} // namespace mainWindow

class ProgramRun {
public:
    ProgramRun();
    ~ProgramRun();
    ProgramRun(const ProgramRun&) = delete;
    ProgramRun& operator=(const ProgramRun&) = delete;

    // Starts it and waits (bounded) until its main window shows and answers; false when it does not.
    bool start();
    // A point of the main window's client area, on the root window.
    POINT toRoot(POINT client) const;
    // Returns once the program has handled everything that the server sent it before the call, and every
    // window message posted from that; false when it stopped answering.
    bool settle();
    // The recordings folder "C:\JaqSoft\qm\act\" on the host.
    std::filesystem::path recordingsFolder() const;
    // What it wrote to its standard output and error.
    std::string log() const;
    // Its wait status once it has ended within the bound; nothing while it still runs.
    std::optional<int> waitForExit(std::chrono::milliseconds bound);

private:
    bool findMainWindow();
    bool ping();
    bool exited();
    void close();
    uint32_t atom(const char* name) const;

    std::filesystem::path m_root;
    pid_t m_pid = 0;
    std::optional<int> m_status;
    xcb_connection_t* m_connection;
    uint32_t m_rootWindow = 0;
    uint32_t m_window = 0;
    POINT m_origin{0, 0};
    uint32_t m_pings = 0;
};
