#include "deferredbrowserengine.h"
#include "webenginemodule.h"
#include <QTimer>
#include <QUrl>
#include <algorithm>
#include <vector>

namespace {

bool startsHeld = false;
// Engines with a kept navigation, in the order of their first one.
std::vector<DeferredBrowserEngine*> waiting;

} // namespace

DeferredBrowserEngine::DeferredBrowserEngine(QWidget* host) : m_host(host) {}

DeferredBrowserEngine::~DeferredBrowserEngine() {
    waiting.erase(std::remove(waiting.begin(), waiting.end(), this), waiting.end());
}

void DeferredBrowserEngine::holdStarts() {
    startsHeld = true;
}

void DeferredBrowserEngine::releaseStarts() {
    startsHeld = false;
    // One at a time: starting one may destroy another.
    while (!waiting.empty()) {
        DeferredBrowserEngine* engine = waiting.front();
        waiting.erase(waiting.begin());
        engine->start();
    }
}

void DeferredBrowserEngine::start() {
    m_started = true;
    m_engine = createWebEngine(m_host);
    if (!m_engine)
        return;
    m_engine->onNavigateComplete = [this] {
        if (onNavigateComplete)
            onNavigateComplete();
    };
    if (const std::optional<QUrl> kept = std::exchange(m_kept, std::nullopt))
        m_engine->navigate(*kept);
}

bool DeferredBrowserEngine::navigate(const QUrl& url) {
    if (m_engine)
        return m_engine->navigate(url);
    m_kept = url;
    if (m_started)
        return true; // no engine to be had: the page stays empty
    if (startsHeld) {
        if (std::find(waiting.begin(), waiting.end(), this) == waiting.end())
            waiting.push_back(this);
        return true;
    }
    start();
    return true;
}

QString DeferredBrowserEngine::location() const {
    if (m_engine)
        return m_engine->location();
    return m_kept ? m_kept->toString() : QString();
}

void DeferredBrowserEngine::readBody(std::function<void(std::optional<QString>)> done) {
    if (m_engine) {
        m_engine->readBody(std::move(done));
        return;
    }
    QTimer::singleShot(0, &m_answers, [done = std::move(done)] { done(std::nullopt); });
}

void DeferredBrowserEngine::waitFor(const std::function<bool()>& done, std::chrono::milliseconds limit) {
    // Without an engine there is no page whose answer could be waited for.
    if (m_engine)
        m_engine->waitFor(done, limit);
}
