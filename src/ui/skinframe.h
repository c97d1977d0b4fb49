#pragma once
// The picture frame every window carries: a 15-pixel top strip, an 11-pixel bottom strip and the two side
// pictures, laid directly on the window; the window's own content goes into content().
#include <QLabel>
#include <QWidget>

class AlignLayout;

class SkinFrame {
public:
    // window gets an AlignLayout; its background colour is the window's own.
    explicit SkinFrame(QWidget* window);
    QWidget* content() const { return m_content; }
    AlignLayout* layout() const { return m_layout; }

    QWidget* PnlTop;
    QLabel* Image4;
    QLabel* ImgCenter;
    QLabel* ImgTopRight;
    QWidget* PnlBottom;
    QLabel* ImgBottomLeft2;
    QLabel* ImgBottomLeft;
    QLabel* bot;
    QLabel* ImgLeft;
    QLabel* ImgRight;

private:
    AlignLayout* m_layout;
    QWidget* m_content;
};

// The two colours of every window: RGB(245, 250, 254) and RGB(245, 254, 250).
QColor WindowColour();
QColor StripColour();
// Paints widget's background in colour (children without their own colour show it too).
void SetColour(QWidget* widget, const QColor& colour);
