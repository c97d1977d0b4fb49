#include "startupwindows.h"
#include "recorder/main.h"
#include "ui/application.h"
#include "webpanels/aboutus.h"
#include "webpanels/helpFrm.h"

void createStartupWindows() {
    MainForm = new TMainForm;
    Application.MainForm = MainForm;
    MainForm->FormCreate();
    FrmVersion = new TFrmVersion;
    FrmHelp = new TFrmHelp;
}

void showMainWindow() {
    MainForm->showMaximized();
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
