// Placeholder bodies until this concern is built.
#include "main.h"

void TMainForm::BtnReplayClick() {}
void TMainForm::TimerReplayTimer() {}
void TMainForm::BtnStopReplayClick() {}
bool IsLowerLetters(const std::string&) { return false; }
