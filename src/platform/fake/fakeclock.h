#pragma once
// Time for tests: it stands still until the test moves it on, and then rings the alarms that fall due on
// the way, in order. Sleep moves it at once and rings nothing, as a sleeping GUI thread handles nothing.
#include "../backend.h"
#include <map>

class FakeClock : public std::enable_shared_from_this<FakeClock> {
public:
    std::chrono::nanoseconds now() const { return m_now; }
    void sleep(std::chrono::milliseconds duration) { m_now += duration; }
    // Rings, one after another, every alarm due by now + duration (an alarm that a ring starts too),
    // each with the clock at its due time, or later where a ring slept past it.
    void advance(std::chrono::milliseconds duration);
    // Its alarms hold the clock, so either may go first.
    std::unique_ptr<Alarm> makeAlarm(std::function<void()> ring);
    // Alarms started and not yet rung or stopped.
    size_t pending() const { return m_pending.size(); }

private:
    friend class FakeAlarm;
    struct Pending {
        std::chrono::nanoseconds due;
        unsigned long long order; // alarms due at the same time ring in the order they were started
        std::function<void()> ring;
    };

    std::chrono::nanoseconds m_now{0};
    std::map<int, Pending> m_pending; // by alarm
    int m_lastAlarm = 0;
    unsigned long long m_lastOrder = 0;
};
