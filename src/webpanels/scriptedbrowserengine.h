#pragma once
// A browser engine for tests: it loads nothing. The test decides which pages exist (address and body
// markup), when a navigation completes and whether a request is refused; body reads are answered from
// the event loop, as the real engine answers them.
#include "browserengine.h"
#include <QStringList>
#include <map>
#include <memory>
#include <vector>

class TWebBrowser;

class ScriptedBrowserEngine : public BrowserEngine {
public:
    ScriptedBrowserEngine();
    ~ScriptedBrowserEngine() override;

    // Puts a new scripted engine behind browser and returns it.
    static ScriptedBrowserEngine& installIn(TWebBrowser& browser);

    // Steering
    // Body markup by address; a page without an entry has no body.
    std::map<QString, QString> pages;
    bool refuseRequests = false;
    // An engine that has stopped answering (a page whose script never yields): body reads get no answer.
    bool stallBodyReads = false;
    // The last requested address becomes the shown page, and the completion is raised. Called again, it
    // raises another completion of the same page (as its frames complete).
    void completeNavigation();

    // Inspection
    QStringList requests;
    int bodyReads = 0;

    bool navigate(const QUrl& url) override;
    QString location() const override;
    void readBody(std::function<void(std::optional<QString>)> done) override;
    // Answers the reads asked for so far at once, unless reads are stalled; it never waits.
    void waitFor(const std::function<bool()>& done, std::chrono::milliseconds limit) override;

private:
    void answerReads();

    QString m_location;
    std::vector<std::function<void(std::optional<QString>)>> m_pendingReads;
    std::shared_ptr<char> m_alive = std::make_shared<char>();
};
