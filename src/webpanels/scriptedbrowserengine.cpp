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
    if (stallBodyReads)
        return;
    m_pendingReads.push_back(std::move(done));
    std::weak_ptr<char> alive = m_alive;
    QTimer::singleShot(0, [this, alive] {
        if (!alive.expired())
            answerReads();
    });
}

void ScriptedBrowserEngine::waitFor(const std::function<bool()>& done, std::chrono::milliseconds) {
    if (!done())
        answerReads();
}

void ScriptedBrowserEngine::answerReads() {
    // An answer may ask for another read.
    std::vector<std::function<void(std::optional<QString>)>> reads;
    reads.swap(m_pendingReads);
    for (const auto& done : reads) {
        auto page = pages.find(m_location);
        done(page == pages.end() ? std::nullopt : std::optional<QString>(page->second));
    }
}
