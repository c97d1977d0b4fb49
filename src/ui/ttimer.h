#pragma once
// A window-message timer: Enabled set to the value it has changes nothing, so a running timer is not
// restarted. Its n-th event is due n intervals after it was enabled; a late event is delivered at once
// instead of pushing every later one back, so on average one event comes per interval. An interval of 0
// gives no events. OnTimer runs guarded (guarded.h). Its time is the platform backend's clock, which
// tests move on themselves.
#include <QObject>
#include <chrono>
#include <functional>
#include <memory>

class Alarm;

class TTimer : public QObject {
    Q_OBJECT
public:
    TTimer(QObject* parent, int interval, bool enabled);
    ~TTimer() override;
    bool Enabled() const { return m_enabled; }
    void setEnabled(bool enabled);
    int Interval() const { return m_interval; }
    // A new interval restarts the schedule of a running timer; the same interval changes nothing.
    void setInterval(int interval);

    std::function<void()> OnTimer;
    // Events delivered since the timer was last enabled or given a new interval.
    long long EventsSinceStart() const { return m_delivered; }

    // A timer whose handler only counts, for a counter that is read while events are handled, need not
    // wake the thread a thousand times a second. Deferred, it delivers, before the thread handles any
    // event, the events that have fallen due since, so every handler sees the count that the on-time
    // schedule gives at that moment; on its own it wakes only about once a thousand intervals.
    void setDeferred(bool deferred);

    // How long after `sinceEnabled` the event after `delivered` ones is due: (delivered + 1) intervals
    // after enabling, rounded up to whole milliseconds; zero when that time has passed.
    static std::chrono::milliseconds delayToNext(std::chrono::nanoseconds sinceEnabled, long long delivered,
                                                 int interval);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void catchUp();
    void restart();
    void schedule();
    void elapse();

    std::unique_ptr<Alarm> m_alarm;
    int m_interval;
    bool m_enabled = false;
    std::chrono::nanoseconds m_start{0};
    long long m_delivered = 0;
    bool m_deferred = false;
    bool m_catchingUp = false;
    // Changes at every restart, so that an event handler that restarts its timer is not scheduled twice.
    unsigned m_generation = 0;
};
