#include "fakehooklib.h"

namespace fakehooklib {

State& state() {
    static State instance;
    return instance;
}

void install(FakeBackend& fake, bool withStartHook, bool withStopHook) {
    state() = State{};
    FakeBackend::Module module;
    if (withStartHook)
        module.procs["StartHook"] = reinterpret_cast<FARPROC>(&StartHook);
    if (withStopHook)
        module.procs["StopHook"] = reinterpret_cast<FARPROC>(&StopHook);
    fake.addModule("HookLib.dll", std::move(module));
}

} // namespace fakehooklib

extern "C" uint8_t StartHook(HWND memo, HWND main) {
    auto& s = fakehooklib::state();
    ++s.startCalls;
    s.memo = memo;
    s.main = main;
    const uint8_t status = s.forcedStatus.value_or(s.started ? 1 : 0);
    if (status == 0)
        s.started = true;
    return status;
}

extern "C" bool StopHook() {
    auto& s = fakehooklib::state();
    ++s.stopCalls;
    if (s.duringStop)
        s.duringStop();
    const bool wasStarted = s.started;
    s.started = false;
    return wasStarted;
}
