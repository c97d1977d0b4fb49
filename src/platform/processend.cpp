#include "processend.h"

#include <atomic>
#include <cerrno>
#include <mutex>
#include <unistd.h>

namespace {

// Recursive: a write may be part of another (a settings file written inside a larger step).
std::recursive_mutex& writes() {
    static std::recursive_mutex mutex;
    return mutex;
}

std::atomic<bool> ending{false};

} // namespace

UnbrokenWrite::UnbrokenWrite() {
    writes().lock();
}

UnbrokenWrite::~UnbrokenWrite() {
    writes().unlock();
}

void endProcessAtOnce(const std::string& line, int status) {
    if (ending.exchange(true)) {
        for (;;)
            pause();
    }
    writes().lock();
    const std::string text = line + "\n";
    for (size_t done = 0; done < text.size();) {
        const ssize_t n = ::write(STDERR_FILENO, text.data() + done, text.size() - done);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            break;
        done += static_cast<size_t>(n);
    }
    _exit(status);
}
