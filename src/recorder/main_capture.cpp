// Placeholder bodies until this concern is built.
#include "main.h"

void TMainForm::BtnStartRecClick() {}
void TMainForm::BtnStopRECClick() {}
void TMainForm::TimerTimeTimer() {}
void TMainForm::WMHookKey(MSG&) {}
void TMainForm::WMHotKey(MSG&) {}
void TMainForm::ApplicationEvents1Message(MSG&, bool&) {}
void TMainForm::FormClose() {}
void TMainForm::RegisterStopHotKey() {}
void TMainForm::UnregisterStopHotKey() {}
void TMainForm::AutoSaveRecording() {}
HHOOK JournalHook = 0;
LRESULT JournalRecordProc(int, WPARAM, LPARAM) { return 0; }
