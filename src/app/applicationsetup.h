#pragma once
// What the program's entry does around its application object; the program tests do the same.
class QApplication;

// Before the application object exists: the browser engine's set-up report is off, no GL driver for the
// X11 platform (nothing draws with GL), the shared contexts that the browser controls ask for, and the
// browser controls without their sandbox only when the effective user is root, where they refuse to start
// otherwise.
void prepareApplication();
// The application's title, "Vantrel助手", names the taskbar button and heads the message boxes.
void nameApplication(QApplication& application);
