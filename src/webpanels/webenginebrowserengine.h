#pragma once
// The browser engine on Qt WebEngine, built into the module the program loads for its first page
// (webenginemodule.h). The view, and with it the engine's processes, is created on the first navigation,
// so a browser that is never given a page never starts the engine.
#include "browserengine.h"
#include <QObject>
#include <QPointer>
#include <memory>

class QWebEngineLoadingInfo;
class QWebEngineView;
class QWidget;

class WebEngineBrowserEngine : public BrowserEngine {
public:
    // The view fills host once it exists.
    explicit WebEngineBrowserEngine(QWidget* host);
    ~WebEngineBrowserEngine() override;

    bool navigate(const QUrl& url) override;
    QString location() const override;
    void readBody(std::function<void(std::optional<QString>)> done) override;
    void waitFor(const std::function<bool()>& done, std::chrono::milliseconds limit) override;

private:
    QWebEngineView* view();
    void loadingChanged(const QWebEngineLoadingInfo& info);

    QWidget* m_host;
    QPointer<QWebEngineView> m_view;
    // Set while the shown page is the engine's own error page (no answer from the server).
    bool m_showsErrorPage = false;
    // Callbacks still in flight see it expire with the engine.
    std::shared_ptr<char> m_alive = std::make_shared<char>();
    // Receives the answers that the engine gives without asking the page.
    QObject m_answers;
};
