#pragma once
// The desktop the program runs on, as its entry meets it: the X server that DISPLAY names, drawn on
// through Qt's xcb platform whatever platform the session would pick, so that capture and playback
// reach the desktop's programs.
#include <string>

// Before the application object: empty when the desktop can be reached, else one line saying why not.
std::string desktopUnreachable();
// The Qt platform plugin that draws on it.
const char* desktopPlatformName();
// Once the application object is connected: a connection to the desktop that breaks, on any thread,
// ends the process with one line on standard error naming the display, after a file being written is
// complete.
void endProcessWhenDesktopLost();
