#include "windowfonts.h"
#include <QStringList>

namespace {
QFont fontOf(const QStringList& families, int pixelSize) {
    QFont font;
    font.setFamilies(families);
    font.setPixelSize(pixelSize);
    return font;
}
} // namespace

QFont SongTiFont(int pixelSize) {
    return fontOf({QStringLiteral("宋体"), QStringLiteral("SimSun"), QStringLiteral("WenQuanYi Zen Hei")},
                  pixelSize);
}

QFont SansSerifFont(int pixelSize) {
    return fontOf(
        {QStringLiteral("MS Sans Serif"), QStringLiteral("DejaVu Sans"), QStringLiteral("WenQuanYi Zen Hei")},
        pixelSize);
}
