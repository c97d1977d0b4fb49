#pragma once
// The three windows of a run: the main window (its FormCreate run), then the about and help windows,
// hidden. Destroyed the last created first: the help and about windows, then the main window, whose
// FormDestroy runs before any of its components goes.
void createStartupWindows();
// The main window opens maximised; the browsers' engine starts once it has been painted.
void showMainWindow();
void destroyStartupWindows();
