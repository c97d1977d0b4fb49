// The banner strip's handlers, and the help and about buttons. Each drops its own failures: the strip
// and the two windows never disturb the recorder.
#include "main.h"
#include "shared/globalparam.h"
#include "ui/ttimer.h"
#include "webpanels/WebBrowserDefault.h"
#include "webpanels/aboutus.h"
#include "webpanels/helpFrm.h"
#include "webpanels/webaddresses.h"
#include "webpanels/webbrowser.h"

void TMainForm::TimerFirstRunTimer() {
    try {
        TimerFirstRun->setEnabled(false);
        WebBrowserTop->Navigate(QString::fromLatin1(BannerURLF));
    } catch (...) {
    }
}

void TMainForm::WebBrowserTopNavigateComplete2() {
    try {
        // A running timer is not restarted: a page and its frames completing within the second lead to
        // one check.
        TimerCheckTopBrowser->setEnabled(true);
    } catch (...) {
    }
}

void TMainForm::TimerCheckTopBrowserTimer() {
    try {
        TimerCheckTopBrowser->setEnabled(false);
        // The check reads the page as the browser holds it now. The engine answers from the event loop,
        // and the rest of the check runs then; the handler does not wait for it.
        WebBrowserTop->RefreshBody([this] {
            try {
                const int width = SbAvert->width();
                const int height = SbAvert->height();
                if (CheckBannerPage(WebBrowserTop, width, height))
                    Image48->hide();
                else
                    Image48->show();
            } catch (...) {
            }
        });
    } catch (...) {
    }
}

void TMainForm::TimerRunAvertTimer() {
    RotateBanner(WebBrowserTop);
}

void TMainForm::SpeedButton10Click() {
    try {
        if (!FrmHelp)
            FrmHelp = new TFrmHelp(this);
        FrmHelp->setWindowTitle(QStringLiteral("JaqVantrel1.0 - 帮助文档"));
        FrmHelp->show();
        FrmHelp->raise();
        FrmHelp->activateWindow();
    } catch (...) {
    }
}

void TMainForm::BtnAboutUSClick() {
    try {
        if (!FrmVersion)
            FrmVersion = new TFrmVersion(this);
        FrmVersion->show();
        FrmVersion->raise();
        FrmVersion->activateWindow();
    } catch (...) {
    }
}
