#pragma once
#include <stdexcept>

// A failure raised by a routine the way the run-time library raises one; the handlers' guards catch it
// (and every other exception) and drop it.
struct Failure : std::runtime_error {
    using std::runtime_error::runtime_error;
};
