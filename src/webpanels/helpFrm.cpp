#include "helpFrm.h"
#include "ui/alignlayout.h"
#include "ui/picturebutton.h"
#include "ui/skinframe.h"
#include "webaddresses.h"
#include "webbrowser.h"
#include <QShowEvent>

TFrmHelp* FrmHelp = nullptr;

TFrmHelp::TFrmHelp(QWidget* owner) : QWidget(owner, Qt::Window) {
    Frame = std::make_unique<SkinFrame>(this);
    SetColour(this, WindowColour());

    Panel1 = new QWidget(Frame->content());
    (new AlignLayout(Frame->content()))->add(Panel1, Align::Client);
    Panel2 = new QWidget(Panel1);
    ScrollBox1 = new QWidget(Panel1);
    auto* panelLayout = new AlignLayout(Panel1);
    panelLayout->add(Panel2, Align::Bottom, 41);
    panelLayout->add(ScrollBox1, Align::Client);

    SpeedButton1 = new PictureButton(Panel2, QStringLiteral("btn-close.bmp"), QRect(612, 2, 57, 26));
    connect(SpeedButton1, &PictureButton::clicked, this, [this] { SpeedButton1Click(); });

    WebBrowser1 = new TWebBrowser(ScrollBox1);
    (new AlignLayout(ScrollBox1))->add(WebBrowser1, Align::Client);

    move(27, 12);
    resize(956, 722);
    setWindowState(Qt::WindowMaximized);
}

TFrmHelp::~TFrmHelp() = default;

void TFrmHelp::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    // A window restored from the taskbar is not shown anew.
    if (!event->spontaneous())
        FormShow();
}

void TFrmHelp::FormShow() {
    // Qt paints every window and control double-buffered already; what is left is the page.
    try {
        WebBrowser1->Navigate(QString::fromLatin1(HelpPageURL));
    } catch (...) {
    }
}

void TFrmHelp::SpeedButton1Click() {
    close();
}
