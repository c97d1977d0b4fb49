#pragma once
// The help window: the help page in a browser, maximised, with a close button below it. A plain modeless
// window, created hidden; closing it only hides it, and every show from hidden loads the page anew.
#include <QWidget>
#include <memory>

class PictureButton;
class SkinFrame;
class TWebBrowser;

class TFrmHelp : public QWidget {
    Q_OBJECT
public:
    explicit TFrmHelp(QWidget* owner = nullptr);
    ~TFrmHelp() override;

    std::unique_ptr<SkinFrame> Frame;
    QWidget* Panel1;
    QWidget* Panel2;
    PictureButton* SpeedButton1;
    QWidget* ScrollBox1;
    TWebBrowser* WebBrowser1;

    void FormShow();
    void SpeedButton1Click();

protected:
    void showEvent(QShowEvent* event) override;
};

extern TFrmHelp* FrmHelp;
