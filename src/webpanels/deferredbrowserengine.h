#pragma once
// The browser engine of every browser of the program: the web engine module's, created at the first
// navigation. While starts are held, navigations are kept instead (the latest of each browser) and made
// when they are released; the program holds them until its main window has been painted, so that the
// engine's start never delays the first paint.
#include "browserengine.h"
#include <QObject>
#include <memory>
#include <optional>

class QWidget;

class DeferredBrowserEngine : public BrowserEngine {
public:
    // The engine's view fills host once it exists.
    explicit DeferredBrowserEngine(QWidget* host);
    ~DeferredBrowserEngine() override;

    bool navigate(const QUrl& url) override;
    QString location() const override;
    void readBody(std::function<void(std::optional<QString>)> done) override;
    void waitFor(const std::function<bool()>& done, std::chrono::milliseconds limit) override;

    static void holdStarts();
    // Starts the engines whose navigations were kept, in the order they were asked for.
    static void releaseStarts();

private:
    void start();

    QWidget* m_host;
    std::unique_ptr<BrowserEngine> m_engine;
    bool m_started = false;
    std::optional<QUrl> m_kept;
    // Answers given before the engine exists; none comes once this engine is gone.
    QObject m_answers;
};
