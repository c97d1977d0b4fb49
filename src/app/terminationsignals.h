#pragma once
// SIGTERM, SIGHUP and SIGINT (a kill, the end of a session, Ctrl+C) close the main window as its close
// button does, so the program shuts down as always: the hook removed, the hot key released, the settings
// written; then it ends. A signal that was ignored when the program started (nohup) stays ignored.
void closeMainWindowOnTerminationSignals();
