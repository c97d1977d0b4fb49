#include "startupwindows.h"
#include "recorder/main.h"
#include "webpanels/aboutus.h"
#include "webpanels/helpFrm.h"

void createStartupWindows() {
    MainForm = new TMainForm;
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
    delete MainForm;
    MainForm = nullptr;
}
