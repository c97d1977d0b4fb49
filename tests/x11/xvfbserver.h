#pragma once
// An Xvfb of the tests' own on a free display, started with an argument vector and stopped with the
// object.
#include <string>
#include <sys/types.h>
#include <vector>

class XvfbServer {
public:
    XvfbServer() = default;
    ~XvfbServer();
    XvfbServer(const XvfbServer&) = delete;
    XvfbServer& operator=(const XvfbServer&) = delete;

    // Returns once the server answers; false when it did not within a few seconds.
    bool start(const std::vector<std::string>& extraArguments = {});
    void stop();
    // ":N"
    const std::string& displayName() const { return m_displayName; }

private:
    bool readDisplayNumber(int fd);
    bool answers() const;

    pid_t m_pid = 0;
    std::string m_displayName;
};
