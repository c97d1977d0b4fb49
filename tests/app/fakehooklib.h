#pragma once
// A keyboard hook library for the program tests: StartHook and StopHook with C linkage, offered to
// LoadLibraryA under "HookLib.dll" by the fake desktop. By default it behaves as the real one does
// (0 when it starts, 1 when already started); a test may force the status StartHook gives.
#include "platform/fake/fakebackend.h"
#include <cstdint>
#include <functional>
#include <optional>

extern "C" uint8_t StartHook(HWND memo, HWND main);
extern "C" bool StopHook();

namespace fakehooklib {

struct State {
    bool started = false;
    std::optional<uint8_t> forcedStatus; // what StartHook gives instead of its own answer
    std::function<void()> duringStop;    // runs inside StopHook, while a stop is under way
    int startCalls = 0;
    int stopCalls = 0;
    HWND memo = 0;
    HWND main = 0;
};
State& state();

// Fresh state, and the library offered with the entries asked for.
void install(FakeBackend& fake, bool withStartHook = true, bool withStopHook = true);

} // namespace fakehooklib
