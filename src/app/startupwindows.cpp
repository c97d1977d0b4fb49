#include "startupwindows.h"
#include "firstpaint.h"
#include "recorder/main.h"
#include "ui/application.h"
#include "webpanels/aboutus.h"
#include "webpanels/deferredbrowserengine.h"
#include "webpanels/helpFrm.h"

void createStartupWindows() {
    // The pages FormCreate asks for wait until the main window has been painted.
    DeferredBrowserEngine::holdStarts();
    MainForm = new TMainForm;
    Application.MainForm = MainForm;
    MainForm->FormCreate();
    FrmVersion = new TFrmVersion;
    FrmHelp = new TFrmHelp;
}

void showMainWindow() {
    MainForm->showMaximized();
    afterFirstPaint(*MainForm, [] {
        DeferredBrowserEngine::releaseStarts();
        MainForm->AfterFirstPaint();
    });
}

void destroyStartupWindows() {
    delete FrmHelp;
    FrmHelp = nullptr;
    delete FrmVersion;
    FrmVersion = nullptr;
    MainForm->FormDestroy();
    Application.MainForm = nullptr;
    delete MainForm;
    MainForm = nullptr;
}
