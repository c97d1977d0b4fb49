#include "ttimer.h"
#include "guarded.h"
#include "platform/backend.h"
#include <QCoreApplication>
#include <QScopedValueRollback>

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

void TTimer::setDeferred(bool deferred) {
    if (deferred == m_deferred)
        return;
    m_deferred = deferred;
    if (QCoreApplication* application = QCoreApplication::instance()) {
        if (deferred)
            application->installEventFilter(this);
        else
            application->removeEventFilter(this);
    }
    restart();
}

bool TTimer::eventFilter(QObject*, QEvent*) {
    catchUp();
    return false;
}

// The events due by now on the schedule that are not delivered yet, one call of OnTimer each.
void TTimer::catchUp() {
    if (!m_deferred || !m_enabled || m_interval <= 0 || m_catchingUp)
        return;
    const auto since = backend().now() - m_start;
    const long long due = since / std::chrono::milliseconds(m_interval);
    if (m_delivered >= due)
        return;
    const QScopedValueRollback catchingUp(m_catchingUp, true);
    const unsigned generation = m_generation;
    while (m_delivered < due && generation == m_generation) {
        ++m_delivered;
        if (OnTimer)
            runGuarded(OnTimer);
    }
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
    if (m_deferred) {
        // Only so that an idle thread does not gather a long run of events to deliver at once.
        m_alarm->start(std::chrono::milliseconds(m_interval) * 1000, false);
        return;
    }
    // Only a 1 ms timer needs to keep to the millisecond.
    m_alarm->start(delayToNext(backend().now() - m_start, m_delivered, m_interval), m_interval <= 1);
}

void TTimer::elapse() {
    if (m_deferred) {
        catchUp();
        schedule();
        return;
    }
    ++m_delivered;
    const unsigned generation = m_generation;
    if (OnTimer)
        runGuarded(OnTimer);
    if (generation == m_generation)
        schedule();
}
