#include "x11session.h"

#include "x11display.h"
#include <cstdlib>

std::string x11DisplayUnreachable() {
    const char* name = std::getenv("DISPLAY");
    if (!name || !*name)
        return "no X display to run on: DISPLAY is not set";
    if (!openDisplay(nullptr))
        return std::string("cannot open the X display ") + name;
    return {};
}
