#include "ttimer.h"
#include "guarded.h"
#include "platform/backend.h"

TTimer::TTimer(QObject* parent, int interval, bool enabled)
    : QObject(parent), m_alarm(backend().makeAlarm([this] { elapse(); })), m_interval(interval) {
    setEnabled(enabled);
}

TTimer::~TTimer() = default;

void TTimer::setEnabled(bool enabled) {
    if (enabled == m_enabled)
        return;
    m_enabled = enabled;
    restart();
}

void TTimer::setInterval(int interval) {
    if (interval == m_interval)
        return;
    m_interval = interval;
    restart();
}

std::chrono::milliseconds TTimer::delayToNext(std::chrono::nanoseconds sinceEnabled, long long delivered,
                                              int interval) {
    const auto due = std::chrono::milliseconds(interval) * (delivered + 1);
    if (sinceEnabled >= due)
        return std::chrono::milliseconds(0);
    return std::chrono::ceil<std::chrono::milliseconds>(due - sinceEnabled);
}

void TTimer::restart() {
    ++m_generation;
    m_alarm->stop();
    m_delivered = 0;
    m_start = backend().now();
    schedule();
}

void TTimer::schedule() {
    if (!m_enabled || m_interval <= 0)
        return;
    // Only a 1 ms timer needs to keep to the millisecond.
    m_alarm->start(delayToNext(backend().now() - m_start, m_delivered, m_interval), m_interval <= 1);
}

void TTimer::elapse() {
    ++m_delivered;
    const unsigned generation = m_generation;
    if (OnTimer)
        runGuarded(OnTimer);
    if (generation == m_generation)
        schedule();
}
