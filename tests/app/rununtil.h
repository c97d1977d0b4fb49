#pragma once
// Runs the event loop until done() holds or the time is up. The browser engine does much of its work in
// tasks on the GUI thread, so the loop must not sleep between rounds as QTest::qWaitFor does.
#include <QEventLoop>
#include <QTimer>
#include <functional>

inline bool runUntil(const std::function<bool()>& done, int milliseconds) {
    QEventLoop loop;
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, &loop, [&] {
        if (done())
            loop.quit();
    });
    QTimer::singleShot(milliseconds, &loop, &QEventLoop::quit);
    poll.start(5);
    if (!done())
        loop.exec();
    return done();
}
