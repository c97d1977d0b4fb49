#include "firstpaint.h"
#include <QEvent>
#include <QObject>
#include <QTimer>
#include <QWidget>
#include <QWindow>

namespace {

constexpr int unexposedLimitMs = 1000;

// A window paints while it handles its expose event; the step is queued behind that.
class FirstPaintWatch : public QObject {
public:
    FirstPaintWatch(QWindow* window, std::function<void()> step) : QObject(window), m_step(std::move(step)) {
        window->installEventFilter(this);
        QTimer::singleShot(unexposedLimitMs, this, [this] { run(); });
    }

    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Expose && static_cast<QWindow*>(watched)->isExposed()) {
            watched->removeEventFilter(this);
            QTimer::singleShot(0, this, [this] { run(); });
        }
        return false;
    }

private:
    void run() {
        if (m_step)
            std::exchange(m_step, nullptr)();
        deleteLater();
    }

    std::function<void()> m_step;
};

} // namespace

void afterFirstPaint(QWidget& window, std::function<void()> step) {
    new FirstPaintWatch(window.windowHandle(), std::move(step));
}
