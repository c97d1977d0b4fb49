#include "systemclock.h"
#include <QTimer>
#include <thread>

namespace {

class QtAlarm : public Alarm {
public:
    explicit QtAlarm(std::function<void()> ring) : m_ring(std::move(ring)) {
        m_timer.setSingleShot(true);
        QObject::connect(&m_timer, &QTimer::timeout, [this] { m_ring(); });
    }
    void start(std::chrono::milliseconds delay, bool precise) override {
        // Left coarse, a 1 ms timer comes late by whole milliseconds.
        m_timer.setTimerType(precise ? Qt::PreciseTimer : Qt::CoarseTimer);
        m_timer.start(delay);
    }
    void stop() override { m_timer.stop(); }

private:
    std::function<void()> m_ring;
    QTimer m_timer;
};

} // namespace

std::chrono::nanoseconds SystemClock::now() {
    return std::chrono::steady_clock::now().time_since_epoch();
}

void SystemClock::sleep(DWORD milliseconds) {
    std::this_thread::sleep_for(std::chrono::milliseconds(milliseconds));
}

std::unique_ptr<Alarm> SystemClock::makeAlarm(std::function<void()> ring) {
    return std::make_unique<QtAlarm>(std::move(ring));
}
