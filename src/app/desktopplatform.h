#pragma once
// The program runs on an X server, whatever platform the session would give Qt (a Wayland session,
// QT_QPA_PLATFORM): its capture and playback need that desktop.

// False, after one line on standard error, when the desktop cannot be reached.
bool desktopReachable();

// The application object's arguments: the program's name and the desktop's platform. The program takes
// no command-line options of its own, so the user's are not handed on.
class DesktopArguments {
public:
    explicit DesktopArguments(char* programName);
    int& count() { return m_count; }
    char** values() { return m_values; }

private:
    char m_platformOption[10] = "-platform";
    int m_count = 3;
    char* m_values[4];
};
