#pragma once
// The X server as the program's desktop: whether it answers, and what a lost connection does.
#include <string>

// Empty when the display that DISPLAY names can be opened, else why not.
std::string x11DisplayUnreachable();
// Xlib's and Qt's ways of meeting a broken connection each call exit() on the thread that met it, and
// several threads meet it at once: one of ours ends the process once, at once (see processend.h).
void x11EndProcessWhenDisplayLost();
