#pragma once
// What TWebBrowser needs of the engine that loads and shows its pages: one for the real WebEngine,
// one scripted for tests.
#include <QString>
#include <QUrl>
#include <chrono>
#include <functional>
#include <optional>

class BrowserEngine {
public:
    virtual ~BrowserEngine() = default;

    // Starts loading url and returns at once; false when the request is refused.
    virtual bool navigate(const QUrl& url) = 0;
    // The shown page's address; empty before any page.
    virtual QString location() const = 0;
    // Reads the top document's body markup and hands it to done later, from the event loop; nullopt
    // when there is no document or no body. done is never called once the engine is gone.
    virtual void readBody(std::function<void(std::optional<QString>)> done) = 0;
    // Runs the engine's own work, and nothing else of the program, until done() holds or limit has
    // passed. For the one moment that cannot go on without the engine's answer: the shut-down.
    virtual void waitFor(const std::function<bool()>& done, std::chrono::milliseconds limit) = 0;

    // Raised by the engine for every completed navigation.
    std::function<void()> onNavigateComplete;
};
