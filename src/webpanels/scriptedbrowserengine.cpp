#include "scriptedbrowserengine.h"
#include "webbrowser.h"
#include <QTimer>

ScriptedBrowserEngine::ScriptedBrowserEngine() = default;
ScriptedBrowserEngine::~ScriptedBrowserEngine() = default;

ScriptedBrowserEngine& ScriptedBrowserEngine::installIn(TWebBrowser& browser) {
    auto engine = std::make_unique<ScriptedBrowserEngine>();
    ScriptedBrowserEngine& installed = *engine;
    browser.setEngine(std::move(engine));
    return installed;
}

void ScriptedBrowserEngine::completeNavigation() {
    if (!requests.isEmpty())
        m_location = requests.back();
    if (onNavigateComplete)
        onNavigateComplete();
}

bool ScriptedBrowserEngine::navigate(const QUrl& url) {
    if (refuseRequests)
        return false;
    requests.append(url.toString());
    return true;
}

QString ScriptedBrowserEngine::location() const {
    return m_location;
}

void ScriptedBrowserEngine::readBody(std::function<void(std::optional<QString>)> done) {
    ++bodyReads;
    std::weak_ptr<char> alive = m_alive;
    QTimer::singleShot(0, [this, alive, done] {
        if (alive.expired())
            return;
        auto page = pages.find(m_location);
        done(page == pages.end() ? std::nullopt : std::optional<QString>(page->second));
    });
}
