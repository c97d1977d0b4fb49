#include "desktopplatform.h"
#include "platform/desktop.h"
#include <cerrno>
#include <cstdio>
#include <string>

bool desktopReachable() {
    const std::string why = desktopUnreachable();
    if (why.empty())
        return true;
    std::fprintf(stderr, "%s: %s\n", program_invocation_short_name, why.c_str());
    return false;
}

DesktopArguments::DesktopArguments(char* programName)
    : m_values{programName, m_platformOption, const_cast<char*>(desktopPlatformName()), nullptr} {}
