#pragma once
// A window-message timer: Enabled set to the value it has changes nothing, so a running timer is not
// restarted. Its n-th event is due n intervals after it was enabled; a late event is delivered at once
// instead of pushing every later one back, so on average one event comes per interval.
#include <QObject>
#include <QTimer>
#include <chrono>
#include <functional>

class TTimer : public QObject {
    Q_OBJECT
public:
    TTimer(QObject* parent, int interval, bool enabled);
    bool Enabled() const { return m_enabled; }
    void setEnabled(bool enabled);
    int Interval() const { return m_interval; }
    void setInterval(int interval);

    std::function<void()> OnTimer;

private:
    void schedule();
    void elapse();

    QTimer m_timer;
    int m_interval;
    bool m_enabled = false;
    std::chrono::steady_clock::time_point m_start;
    long long m_delivered = 0;
};
