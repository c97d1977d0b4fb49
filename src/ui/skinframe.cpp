#include "skinframe.h"
#include "alignlayout.h"
#include "pictures.h"

QColor WindowColour() {
    return QColor(245, 250, 254);
}
QColor StripColour() {
    return QColor(245, 254, 250);
}

void SetColour(QWidget* widget, const QColor& colour) {
    QPalette palette = widget->palette();
    palette.setColor(QPalette::Window, colour);
    widget->setPalette(palette);
    widget->setAutoFillBackground(true);
}

QLabel* NewPicture(QWidget* parent, const QString& picture, const char* name) {
    auto* label = new QLabel(parent);
    label->setObjectName(QString::fromLatin1(name));
    label->setPixmap(Picture(picture));
    label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    label->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Ignored);
    return label;
}

namespace {
QWidget* newStrip(QWidget* window, const char* name) {
    auto* strip = new QWidget(window);
    strip->setObjectName(QString::fromLatin1(name));
    SetColour(strip, StripColour());
    return strip;
}
} // namespace

SkinFrame::SkinFrame(QWidget* window) {
    SetColour(window, WindowColour());
    m_layout = new AlignLayout(window);

    PnlTop = newStrip(window, "PnlTop");
    auto* top = new AlignLayout(PnlTop);
    Image4 = NewPicture(PnlTop, "frame-topleft.bmp", "Image4");
    ImgCenter = NewPicture(PnlTop, "frame-top.bmp", "ImgCenter");
    ImgTopRight = NewPicture(PnlTop, "frame-topright.bmp", "ImgTopRight");
    top->add(Image4, Align::Left, 14);
    top->add(ImgTopRight, Align::Right, 14);
    top->add(ImgCenter, Align::Client);

    PnlBottom = newStrip(window, "PnlBottom");
    auto* bottom = new AlignLayout(PnlBottom);
    ImgBottomLeft2 = NewPicture(PnlBottom, "frame-bottomleft.bmp", "ImgBottomLeft2");
    ImgBottomLeft = NewPicture(PnlBottom, "frame-bottom.bmp", "ImgBottomLeft");
    bot = NewPicture(PnlBottom, "frame-bottomright.bmp", "bot");
    bottom->add(ImgBottomLeft2, Align::Left, 14);
    bottom->add(bot, Align::Right, 14);
    bottom->add(ImgBottomLeft, Align::Client);

    ImgLeft = NewPicture(window, "frame-left.bmp", "ImgLeft");
    ImgRight = NewPicture(window, "frame-right.bmp", "ImgRight");
    m_content = new QWidget(window);

    m_layout->add(PnlTop, Align::Top, 15);
    m_layout->add(PnlBottom, Align::Bottom, 11);
    m_layout->add(ImgLeft, Align::Left, 10);
    m_layout->add(ImgRight, Align::Right, 14);
    m_layout->add(m_content, Align::Client);
}
