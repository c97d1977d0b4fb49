#pragma once
// Runs the event loop until done() holds or the time is up, with the fake clock keeping pace with the
// wall clock, so that the program's timers run as they would beside a real browser engine. The engine does
// much of its work in tasks on the GUI thread, so the loop must not sleep between rounds as
// QTest::qWaitFor does.
#include "platform/fake/fakeclock.h"
#include <QElapsedTimer>
#include <QEventLoop>
#include <QTimer>
#include <functional>

inline bool runUntil(FakeClock& clock, const std::function<bool()>& done, int milliseconds) {
    QEventLoop loop;
    QTimer poll;
    QElapsedTimer wall;
    wall.start();
    qint64 passed = 0;
    QObject::connect(&poll, &QTimer::timeout, &loop, [&] {
        const qint64 now = wall.elapsed();
        clock.advance(std::chrono::milliseconds(now - passed));
        passed = now;
        if (done())
            loop.quit();
    });
    QTimer::singleShot(milliseconds, &loop, &QEventLoop::quit);
    poll.start(5);
    if (!done())
        loop.exec();
    return done();
}
