#include "webenginebrowserengine.h"
#include "core/webaddress.h"
#include "webenginemodule.h"
#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QQuickWindow>
#include <QTimer>
#include <QVBoxLayout>
#include <QWebEngineLoadingInfo>
#include <QWebEngineNavigationRequest>
#include <QWebEnginePage>
#include <QWebEngineScript>
#include <QWebEngineSettings>
#include <QWebEngineView>
#include <algorithm>
#include <vector>

namespace {
// The engine's own error page says nothing the banner check knows ("This site can't be reached"). A load
// that got no page from the server reads as the system control's error page did, so that the check moves
// the browser away instead of laying an error page over the strip.
const QString ErrorPageBody = QStringLiteral("<body><h1>无法显示此网页</h1></body>");

// Run in the script world of our own, so the page's scripts cannot stand in for the body.
const QString BodyMarkupScript = QStringLiteral("document.body ? document.body.outerHTML : null");

// A page goes nowhere but to web pages. The engine hands a scheme it does not know (mailto:, a made-up
// one) to the desktop's opener itself, past the program's own rule for the shell: that is switched off,
// and any other scheme (file:, data:, ...) is refused too, whether a click, a script, a frame or a
// redirect asks for it. New windows are refused already: the view creates none.
void keepToWebPages(QWebEnginePage* page) {
    page->settings()->setUnknownUrlSchemePolicy(QWebEngineSettings::DisallowUnknownUrlSchemes);
    QObject::connect(page, &QWebEnginePage::navigationRequested, page,
                     [](QWebEngineNavigationRequest& request) {
                         if (!IsWebAddress(request.url().toEncoded().toStdString()))
                             request.reject();
                     });
}

// While the shut-down waits for the engine, the program's timers and queued calls must not run: they
// would start a step of their own in the middle of it. The engine does its work in timer events of its
// message pump's scheduler; those pass, and so do the events of the wait itself. A timer held back
// comes again; a queued call is dropped, which nothing misses once the program is ending.
class EngineWorkOnly : public QObject {
public:
    explicit EngineWorkOnly(std::initializer_list<const QObject*> own) : m_own(own) {}

    bool eventFilter(QObject* receiver, QEvent* event) override {
        if (event->type() != QEvent::Timer && event->type() != QEvent::MetaCall)
            return false;
        if (std::find(m_own.begin(), m_own.end(), receiver) != m_own.end())
            return false;
        return qstrcmp(receiver->metaObject()->className(), "QWebEngineMessagePumpScheduler") != 0;
    }

private:
    std::vector<const QObject*> m_own;
};
} // namespace

WebEngineBrowserEngine::WebEngineBrowserEngine(QWidget* host) : m_host(host) {}

WebEngineBrowserEngine::~WebEngineBrowserEngine() {
    m_alive.reset();
    delete m_view;
}

QWebEngineView* WebEngineBrowserEngine::view() {
    if (!m_view) {
        // Drawn by Qt Quick's software renderer. For GL composition Qt remakes the main window (a new
        // native handle) and, where no GL works (Xvfb, remote displays), draws nothing but the browser;
        // a banner or a help page needs no GPU.
        QQuickWindow::setGraphicsApi(QSGRendererInterface::Software);
        m_view = new QWebEngineView(m_host);
        if (!m_host->layout()) {
            auto* layout = new QVBoxLayout(m_host);
            layout->setContentsMargins(0, 0, 0, 0);
        }
        m_host->layout()->addWidget(m_view);
        keepToWebPages(m_view->page());
        QObject::connect(m_view->page(), &QWebEnginePage::loadingChanged, m_view,
                         [this](const QWebEngineLoadingInfo& info) { loadingChanged(info); });
        m_view->show();
    }
    return m_view;
}

bool WebEngineBrowserEngine::navigate(const QUrl& url) {
    view()->load(url);
    return true;
}

QString WebEngineBrowserEngine::location() const {
    return m_view ? m_view->url().toString() : QString();
}

void WebEngineBrowserEngine::readBody(std::function<void(std::optional<QString>)> done) {
    std::weak_ptr<char> alive = m_alive;
    if (!m_view || m_showsErrorPage) {
        std::optional<QString> body;
        if (m_view)
            body = ErrorPageBody;
        QTimer::singleShot(0, &m_answers, [done, body] { done(body); });
        return;
    }
    m_view->page()->runJavaScript(BodyMarkupScript, QWebEngineScript::ApplicationWorld,
                                  [alive, done](const QVariant& result) {
                                      if (alive.expired())
                                          return;
                                      if (result.typeId() == QMetaType::QString)
                                          done(result.toString());
                                      else
                                          done(std::nullopt);
                                  });
}

void WebEngineBrowserEngine::waitFor(const std::function<bool()>& done, std::chrono::milliseconds limit) {
    QTimer wake;
    wake.setSingleShot(true);
    EngineWorkOnly filter({&wake, &m_answers});
    QCoreApplication::instance()->installEventFilter(&filter);
    const QDeadlineTimer deadline(limit);
    wake.start(limit);
    while (!done() && !deadline.hasExpired())
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents | QEventLoop::ExcludeUserInputEvents |
                                        QEventLoop::ExcludeSocketNotifiers);
    QCoreApplication::instance()->removeEventFilter(&filter);
}

void WebEngineBrowserEngine::loadingChanged(const QWebEngineLoadingInfo& info) {
    // A load that was stopped, or replaced by a newer navigation, completes nothing.
    if (info.status() != QWebEngineLoadingInfo::LoadSucceededStatus &&
        info.status() != QWebEngineLoadingInfo::LoadFailedStatus)
        return;
    m_showsErrorPage = info.isErrorPage();
    if (onNavigateComplete)
        onNavigateComplete();
}

Q_DECL_EXPORT BrowserEngine* JaqCreateWebEngine(QWidget* host) {
    return new WebEngineBrowserEngine(host);
}
