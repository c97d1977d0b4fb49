#include "peakallocation.h"
#include <atomic>
#include <cstdlib>
#include <malloc.h>
#include <new>

namespace {

std::atomic<std::size_t> held{0};
std::atomic<std::size_t> peak{0};

void count(void* p) {
    const std::size_t now = held += malloc_usable_size(p);
    for (std::size_t top = peak; now > top && !peak.compare_exchange_weak(top, now);) {
    }
}

} // namespace

PeakAllocation::PeakAllocation() : m_start(held) {
    peak = m_start;
}

std::size_t PeakAllocation::bytes() const {
    return peak - m_start;
}

// The other forms of new and delete (arrays, nothrow) reach these.
void* operator new(std::size_t size) {
    void* p = std::malloc(size == 0 ? 1 : size);
    if (!p)
        throw std::bad_alloc();
    count(p);
    return p;
}

void operator delete(void* p) noexcept {
    if (p)
        held -= malloc_usable_size(p);
    std::free(p);
}

void operator delete(void* p, std::size_t) noexcept {
    ::operator delete(p);
}
