#pragma once
// The X server as the program's desktop: whether it answers.
#include <string>

// Empty when the display that DISPLAY names can be opened, else why not.
std::string x11DisplayUnreachable();
