#pragma once
// The application object's one fact that the shared routines and the web panels need: which form is the
// main one. Shell calls and message boxes take its window as their owner, without knowing its class.
#include "platform/wintypes.h"

class QWidget;

class TApplication {
public:
    // Set by the program's entry when it creates the main window, cleared before that window goes.
    QWidget* MainForm = nullptr;

    // The main form's window handle; 0 while there is none.
    HWND MainFormHandle() const;
};

extern TApplication Application;
