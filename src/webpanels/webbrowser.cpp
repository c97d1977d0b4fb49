// Placeholder until the browser engine is built.
#include "webbrowser.h"
#include "core/failure.h"

class BrowserEngine {
public:
    virtual ~BrowserEngine() = default;
};

TWebBrowser::TWebBrowser(QWidget* parent) : QWidget(parent) {}
TWebBrowser::~TWebBrowser() = default;
void TWebBrowser::Navigate(const QString&) { throw Failure("no browser engine"); }
QString TWebBrowser::LocationURL() const { return {}; }
bool TWebBrowser::HasDocument() const { return false; }
QString TWebBrowser::BodyOuterHTML() const { throw Failure("no document"); }
void TWebBrowser::RefreshBody() {}
BrowserEngine& TWebBrowser::engine() const { return *m_engine; }
void TWebBrowser::setEngine(std::unique_ptr<BrowserEngine> engine) { m_engine = std::move(engine); }
