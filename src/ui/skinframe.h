#pragma once
// The picture frame every window carries: a 15-pixel top strip, an 11-pixel bottom strip and the two side
// pictures (10 and 14 pixels wide), laid by alignment directly on the window; content() fills the rest,
// (client width - 24) by (client height - 26). Each picture is drawn unscaled from its top-left corner and
// cut at its component's edge; where a strip is longer than its picture the panel's colour shows.
//
// A window whose content is one aligned area puts it into content(). Controls that the layouts place at
// window coordinates go on the window itself, created after the frame so that they lie above it.
#include <QLabel>
#include <QWidget>

class AlignLayout;

class SkinFrame {
public:
    // window gets an AlignLayout and the window colour; TFrmDirSelect sets its own colour afterwards.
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
// A picture component: the picture unscaled at its top-left corner, cut at its edge, showing its parent
// beyond the picture's end.
QLabel* NewPicture(QWidget* parent, const QString& picture, const char* name);
