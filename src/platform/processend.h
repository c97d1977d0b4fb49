#pragma once
// Ending the process at once when it cannot go on (its desktop has gone), without cutting short a file
// that is being replaced.
#include <string>

// Held while a file is being written: an end of the process waits until it is complete.
class UnbrokenWrite {
public:
    UnbrokenWrite();
    ~UnbrokenWrite();
    UnbrokenWrite(const UnbrokenWrite&) = delete;
    UnbrokenWrite& operator=(const UnbrokenWrite&) = delete;
};

// Writes line to standard error and ends the process with status, running no exit handler: other threads
// may still use what those would destroy. The first caller ends it; a caller after it waits for that.
// Safe from any thread.
[[noreturn]] void endProcessAtOnce(const std::string& line, int status);
