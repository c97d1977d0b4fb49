#include "webbrowser.h"
#include "browserengine.h"
#include "core/failure.h"
#include "deferredbrowserengine.h"
#include <QUrl>

TWebBrowser::TWebBrowser(QWidget* parent) : QWidget(parent) {
    setEngine(std::make_unique<DeferredBrowserEngine>(this));
}

TWebBrowser::~TWebBrowser() = default;

void TWebBrowser::Navigate(const QString& url) {
    const QUrl address(url, QUrl::StrictMode);
    if (!address.isValid() || address.scheme().isEmpty())
        throw Failure("the address is refused");
    if (!m_engine->navigate(address))
        throw Failure("the request is refused");
}

QString TWebBrowser::LocationURL() const {
    return m_engine->location();
}

bool TWebBrowser::HasDocument() const {
    return m_hasDocument;
}

QString TWebBrowser::BodyOuterHTML() const {
    if (!m_hasDocument)
        throw Failure("no document");
    if (!m_body)
        throw Failure("the document has no body");
    return *m_body;
}

void TWebBrowser::RefreshBody(std::function<void()> answered) {
    m_engine->readBody([this, answered = std::move(answered)](std::optional<QString> body) {
        m_body = std::move(body);
        if (answered)
            answered();
    });
}

bool TWebBrowser::RefreshBodyWithin(std::chrono::milliseconds limit) {
    // Shared with the answer, which may come after the wait has given up.
    auto answered = std::make_shared<bool>(false);
    m_engine->readBody([this, answered](std::optional<QString> body) {
        m_body = std::move(body);
        *answered = true;
    });
    m_engine->waitFor([answered] { return *answered; }, limit);
    return *answered;
}

BrowserEngine& TWebBrowser::engine() const {
    return *m_engine;
}

void TWebBrowser::setEngine(std::unique_ptr<BrowserEngine> engine) {
    m_engine = std::move(engine);
    m_hasDocument = false;
    m_body.reset();
    m_engine->onNavigateComplete = [this] { navigateComplete(); };
}

void TWebBrowser::navigateComplete() {
    m_hasDocument = true;
    // Until its own copy arrives, the new page has no markup to read: never the previous page's.
    m_body.reset();
    // The event waits for the copy, so that whoever it sets going reads this page, however slowly the
    // engine answers.
    m_engine->readBody([this](std::optional<QString> body) {
        m_body = std::move(body);
        if (OnNavigateComplete2)
            OnNavigateComplete2(this, LocationURL());
    });
}
