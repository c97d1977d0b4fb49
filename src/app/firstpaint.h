#pragma once
// Work that should not delay the first sight of a window: run once the window has been exposed and
// painted, or after a second if it is not exposed by then (a desktop that keeps it out of view).
#include <functional>

class QWidget;

void afterFirstPaint(QWidget& window, std::function<void()> step);
