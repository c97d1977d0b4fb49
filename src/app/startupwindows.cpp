#include "startupwindows.h"
#include "recorder/main.h"

void createStartupWindows() {
    MainForm = new TMainForm;
    MainForm->FormCreate();
    // TODO(webpanels): FrmVersion = new TFrmVersion(...) and FrmHelp = new TFrmHelp(...), both hidden,
    // once aboutus.h and helpFrm.h exist.
}

void showMainWindow() {
    MainForm->showMaximized();
}

void destroyStartupWindows() {
    MainForm->FormDestroy();
    // TODO(webpanels): delete FrmHelp, then FrmVersion, before the main window.
    delete MainForm;
    MainForm = nullptr;
}
