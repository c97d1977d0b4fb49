#pragma once
// The desktop's own time for a backend to hand out: the steady clock, a real sleep and Qt timers.
#include "backend.h"

class SystemClock {
public:
    static std::chrono::nanoseconds now();
    static void sleep(DWORD milliseconds);
    static std::unique_ptr<Alarm> makeAlarm(std::function<void()> ring);
};
