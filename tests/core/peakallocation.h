#pragma once
// The test binary's operator new counts the bytes it hands out, so that a test can bound the most that a
// call holds at once.
#include <cstddef>

class PeakAllocation {
public:
    // Measures from now on.
    PeakAllocation();
    // The most bytes held at once since the start, above what was held then.
    std::size_t bytes() const;

private:
    std::size_t m_start;
};
