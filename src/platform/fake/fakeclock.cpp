#include "fakeclock.h"
#include <algorithm>

class FakeAlarm : public Alarm {
public:
    FakeAlarm(std::shared_ptr<FakeClock> clock, std::function<void()> ring)
        : m_clock(std::move(clock)), m_id(++m_clock->m_lastAlarm), m_ring(std::move(ring)) {}
    ~FakeAlarm() override { stop(); }
    void start(std::chrono::milliseconds delay, bool) override {
        m_clock->m_pending[m_id] = {m_clock->m_now + delay, ++m_clock->m_lastOrder, m_ring};
    }
    void stop() override { m_clock->m_pending.erase(m_id); }

private:
    std::shared_ptr<FakeClock> m_clock;
    int m_id;
    std::function<void()> m_ring;
};

void FakeClock::advance(std::chrono::milliseconds duration) {
    const auto target = m_now + duration;
    for (;;) {
        const auto next =
            std::min_element(m_pending.begin(), m_pending.end(), [](const auto& a, const auto& b) {
                return std::pair(a.second.due, a.second.order) < std::pair(b.second.due, b.second.order);
            });
        if (next == m_pending.end() || next->second.due > target)
            break;
        m_now = std::max(m_now, next->second.due);
        // A copy: the ring may stop, restart or destroy its own alarm.
        const std::function<void()> ring = next->second.ring;
        m_pending.erase(next);
        ring();
    }
    m_now = std::max(m_now, target);
}

std::unique_ptr<Alarm> FakeClock::makeAlarm(std::function<void()> ring) {
    return std::make_unique<FakeAlarm>(shared_from_this(), std::move(ring));
}
