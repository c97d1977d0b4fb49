#include "application.h"
#include <QWidget>

TApplication Application;

HWND TApplication::MainFormHandle() const {
    return MainForm ? HWND(MainForm->winId()) : 0;
}
