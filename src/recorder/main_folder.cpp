// Placeholder bodies until this concern is built.
#include "main.h"

bool TMainForm::PrepareRecordingFolder() { return false; }
void TMainForm::BtnOpenDirClick() {}
void TMainForm::SpeedButton4Click() {}
void TMainForm::EdtRECPathKeyDown(int, Qt::KeyboardModifiers) {}
