#pragma once
// The layouts' fonts by character height in pixels. "宋体" and "MS Sans Serif" are not installed here;
// the system's CJK font stands in for both.
#include <QFont>

QFont SongTiFont(int pixelSize);
QFont SansSerifFont(int pixelSize);
