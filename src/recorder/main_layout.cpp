// Placeholder bodies until this concern is built.
#include "main.h"
#include "platform/inifile.h"
#include "ui/skinframe.h"

TMainForm* MainForm = nullptr;
TMainForm::TMainForm() {}
TMainForm::~TMainForm() {}
HWND TMainForm::Handle() { return 0; }
void TMainForm::closeEvent(QCloseEvent*) {}
bool TMainForm::eventFilter(QObject*, QEvent*) { return false; }
void TMainForm::BuildLayout() {}
void TMainForm::BuildTestPanel() {}
void TMainForm::WireEvents() {}

#include "moc_main.cpp"
