#pragma once
// The about window: the product's picture with a close button over it and a link label that underlines
// the home page address of the picture. Any mouse press on the picture or the label opens the studio
// page in the default browser. A plain modeless window, created hidden; closing it only hides it.
#include <QLabel>
#include <QWidget>
#include <memory>

class PictureButton;
class SkinFrame;

class TFrmVersion : public QWidget {
    Q_OBJECT
public:
    explicit TFrmVersion(QWidget* owner = nullptr);
    ~TFrmVersion() override;

    std::unique_ptr<SkinFrame> Frame;
    QLabel* Image1;
    PictureButton* SpeedButton1;
    QLabel* Label1;

    void SpeedButton1Click();
    void Image1MouseDown();
    void Label1MouseDown();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
};

extern TFrmVersion* FrmVersion;
