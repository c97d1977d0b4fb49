#pragma once
// The browser control as the web panels need it: Navigate, LocationURL, the body's markup, and a
// NavigateComplete2 event for every completed navigation. The markup is a copy taken at each completed
// navigation and refreshed on request, so that a handler reads it without waiting on the page; the
// event comes once the copy of the completed page is there.
#include <QString>
#include <QWidget>
#include <chrono>
#include <functional>
#include <memory>
#include <optional>

class BrowserEngine;

class TWebBrowser : public QWidget {
    Q_OBJECT
public:
    explicit TWebBrowser(QWidget* parent);
    ~TWebBrowser() override;

    // Asynchronous: returns once the request is made. Raises Failure when the request is refused.
    void Navigate(const QString& url);
    // The shown page's address, empty before any page.
    QString LocationURL() const;
    // True once a document has been loaded.
    bool HasDocument() const;
    // The body element's outer markup as last copied; raises Failure when there is no document or body.
    QString BodyOuterHTML() const;
    // Asks the engine for the markup as the page holds it now. The copy is replaced when the engine
    // answers, later, from the event loop; then answered runs. Neither happens once the browser is gone.
    void RefreshBody(std::function<void()> answered = {});
    // The same, waiting for the answer at most limit; meanwhile only the engine's own work runs. False
    // when none came in time: the last copy stays.
    bool RefreshBodyWithin(std::chrono::milliseconds limit);

    std::function<void(TWebBrowser* sender, const QString& url)> OnNavigateComplete2;

    // The engine behind the control; tests put a scripted one in.
    BrowserEngine& engine() const;
    void setEngine(std::unique_ptr<BrowserEngine> engine);

private:
    void navigateComplete();

    std::unique_ptr<BrowserEngine> m_engine;
    bool m_hasDocument = false;
    std::optional<QString> m_body;
};
