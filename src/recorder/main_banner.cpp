// Placeholder bodies until this concern is built.
#include "main.h"

void TMainForm::TimerFirstRunTimer() {}
void TMainForm::WebBrowserTopNavigateComplete2() {}
void TMainForm::TimerCheckTopBrowserTimer() {}
void TMainForm::TimerRunAvertTimer() {}
void TMainForm::SpeedButton10Click() {}
void TMainForm::BtnAboutUSClick() {}
