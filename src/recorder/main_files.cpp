// Placeholder bodies until this concern is built.
#include "main.h"

void TMainForm::BtnDeleteFileClick() {}
void TMainForm::LbDocListKeyDown(int, Qt::KeyboardModifiers) {}
void TMainForm::GetSelectedNames(std::vector<std::string>&) {}
void TMainForm::DeleteSelectedFiles() {}
void TMainForm::SpeedButton2Click() {}
