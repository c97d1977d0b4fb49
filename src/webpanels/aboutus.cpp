#include "aboutus.h"
#include "udiskmanage.h"
#include "ui/alignlayout.h"
#include "ui/picturebutton.h"
#include "ui/pictures.h"
#include "ui/skinframe.h"
#include "webaddresses.h"
#include <QEvent>

TFrmVersion* FrmVersion = nullptr;

namespace {
// The layout places the controls in the window; the frame's content starts at (10, 15).
QRect inContent(int left, int top, int width, int height) {
    return QRect(left - 10, top - 15, width, height);
}

bool isMouseDown(const QEvent* event) {
    return event->type() == QEvent::MouseButtonPress || event->type() == QEvent::MouseButtonDblClick;
}
} // namespace

TFrmVersion::TFrmVersion(QWidget* owner) : QWidget(owner, Qt::Window) {
    Frame = std::make_unique<SkinFrame>(this);
    SetColour(this, WindowColour());
    setWindowTitle(QStringLiteral("关于..."));

    // Back to front: the picture, the close button, the link label.
    Image1 = new QLabel(Frame->content());
    Image1->setPixmap(Picture(QStringLiteral("about.jpg")));
    Image1->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    (new AlignLayout(Frame->content()))->add(Image1, Align::Client);
    Image1->installEventFilter(this);

    SpeedButton1 =
        new PictureButton(Frame->content(), QStringLiteral("btn-close.bmp"), inContent(252, 205, 57, 26));
    connect(SpeedButton1, &PictureButton::clicked, this, [this] { SpeedButton1Click(); });

    Label1 = new QLabel(QString(23, QLatin1Char('_')), Frame->content());
    QFont font(QStringLiteral("黑体"));
    font.setPixelSize(21);
    font.setUnderline(true);
    Label1->setFont(font);
    Label1->setGeometry(inContent(136, 129, 160, 21));
    Label1->setToolTip(QStringLiteral("单击进入Jaq软件工作室"));
    Label1->installEventFilter(this);

    move(256, 197);
    resize(380, 247);
}

TFrmVersion::~TFrmVersion() = default;

bool TFrmVersion::eventFilter(QObject* watched, QEvent* event) {
    // Which button, the shift state and the place do not matter; each press of a double click counts.
    if (isMouseDown(event)) {
        if (watched == Image1)
            Image1MouseDown();
        else if (watched == Label1)
            Label1MouseDown();
    }
    return QWidget::eventFilter(watched, event);
}

void TFrmVersion::SpeedButton1Click() {
    close();
}

void TFrmVersion::Image1MouseDown() {
    OpenURL(StudioPageURL);
}

void TFrmVersion::Label1MouseDown() {
    OpenURL(StudioPageURL);
}
