// The main window's components, their places at the restored size, and the wiring of their events to the
// handlers. Every handler that an event runs goes through runGuarded (ui/guarded.h).
#include "main.h"
#include "platform/inifile.h"
#include "platform/messages.h"
#include "ui/alignlayout.h"
#include "ui/fixedheightdelegate.h"
#include "ui/guarded.h"
#include "ui/picturebutton.h"
#include "ui/qtkeyvirtualkey.h"
#include "ui/scrollbox.h"
#include "ui/skinframe.h"
#include "ui/tbutton.h"
#include "ui/ttimer.h"
#include "ui/windowfonts.h"
#include "webpanels/webbrowser.h"
#include <QCloseEvent>
#include <QCoreApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <algorithm>
#include <vector>

TMainForm* MainForm = nullptr;

namespace {

// Qt makes the window anew, with a new native handle, when the browsers need another kind of surface.
// Every handle the window has had stays registered: a hot key or the hook library may still address an
// earlier one.
std::vector<HWND> messageWindows;

void followHandle(TMainForm& form) {
    const HWND handle = form.Handle();
    if (std::find(messageWindows.begin(), messageWindows.end(), handle) != messageWindows.end())
        return;
    messageWindows.push_back(handle);
    messages::registerWindow(handle, [&form](MSG& message) {
        runGuarded([&form, &message] {
            if (message.message == WM_HOTKEY)
                form.WMHotKey(message);
            else if (message.message == WM_HOOKKEY)
                form.WMHookKey(message);
        });
    });
}

template <typename W> W* named(W* widget, const char* name) {
    widget->setObjectName(QString::fromLatin1(name));
    return widget;
}

QWidget* newPanel(QWidget* parent, const char* name, const QColor& colour) {
    auto* panel = named(new QWidget(parent), name);
    SetColour(panel, colour);
    return panel;
}

QPushButton* newButton(QWidget* parent, const char* name, const QString& caption, const QRect& place) {
    auto* button = named(new TButton(caption, parent), name);
    button->setGeometry(place);
    return button;
}

QLineEdit* newEdit(QWidget* parent, const char* name, const QString& text, const QRect& place) {
    auto* edit = named(new QLineEdit(text, parent), name);
    edit->setGeometry(place);
    return edit;
}

PictureButton* newPictureButton(QWidget* parent, const char* name, const char* picture, const QRect& place,
                                const QString& hint = {}) {
    return named(new PictureButton(parent, QString::fromLatin1(picture), place, hint), name);
}

QPlainTextEdit* newMemo(QWidget* parent, const char* name, const QString& line) {
    auto* memo = named(new QPlainTextEdit(line, parent), name);
    memo->hide();
    return memo;
}

TTimer* newTimer(QObject* parent, const char* name, int interval, bool enabled) {
    return named(new TTimer(parent, interval, enabled), name);
}

} // namespace

TMainForm::TMainForm() : QWidget(nullptr) {
    BuildLayout();
    WireEvents();
}

TMainForm::~TMainForm() {
    for (HWND handle : messageWindows)
        messages::unregisterWindow(handle);
    messageWindows.clear();
    messages::setFilter({});
    setFailureHandler({});
}

// The keyboard hook library is given this memo's native window, and looks it up on a connection of its
// own: made well before a recording starts, it is there by then. Made before the first paint, it would
// delay it, with a native window for each of its ancestors.
void TMainForm::AfterFirstPaint() {
    MmHint2->winId();
}

HWND TMainForm::Handle() {
    return HWND(winId());
}

void TMainForm::BuildLayout() {
    setObjectName(QStringLiteral("MainForm"));
    setFont(SansSerifFont(11));
    // Restored: 913 x 600 inside, its frame's top-left corner at (104, 45).
    resize(913, 600);
    move(104, 45);
    Frame = std::make_unique<SkinFrame>(this);

    auto* sbMain = new ScrollBox(Frame->content(), "SbMain", WindowColour());
    SbMain = sbMain;
    (new AlignLayout(Frame->content()))->add(SbMain, Align::Client);
    QWidget* main = sbMain->content();
    AlignLayout* areas = sbMain->alignment();

    // Created before the banner strip, which therefore lies over it; the first tab stop of the window.
    Button1 = newButton(main, "Button1", QStringLiteral("开始鼠标hook"), {184, 8, 113, 25});

    SbAvert = newPanel(main, "SbAvert", StripColour());
    Image48 = NewPicture(SbAvert, "banner.jpg", "Image48");
    (new AlignLayout(SbAvert))->add(Image48, Align::Client);
    WebBrowserTop = named(new TWebBrowser(SbAvert), "WebBrowserTop");
    WebBrowserTop->setGeometry(576, 32, 992, 62);
    areas->add(SbAvert, Align::Top, 62);

    auto* sbFileSelect = new ScrollBox(main, "SbFileSelect", WindowColour());
    SbFileSelect = sbFileSelect;
    areas->add(SbFileSelect, Align::Top, 75);
    Panel2 = newPanel(sbFileSelect->content(), "Panel2", WindowColour());
    sbFileSelect->alignment()->add(Panel2, Align::Client);
    auto* folderBar = new AlignLayout(Panel2);
    Image25 = NewPicture(Panel2, "strip.jpg", "Image25");
    Image26 = NewPicture(Panel2, "headings.jpg", "Image26");
    folderBar->add(Image25, Align::Top, 43);
    folderBar->add(Image26, Align::Bottom, 32);
    BtnOpenDir = newPictureButton(Panel2, "BtnOpenDir", "btn-opendir.bmp", {0, 3, 123, 26});
    SpeedButton4 = newPictureButton(Panel2, "SpeedButton4", "btn-choosepath.bmp", {128, 3, 86, 26});
    ImgTopBG = NewPicture(Panel2, "topbg.bmp", "ImgTopBG");
    ImgTopBG->setGeometry(215, 3, 744, 29);
    EdtRECPath = newEdit(Panel2, "EdtRECPath", {}, {222, 7, 733, 22});
    EdtRECPath->setFrame(false);
    EdtRECPath->setFont(SongTiFont(16));
    EdtRECPath->setToolTip(QStringLiteral("直接写入子文件夹名，按回车键，新路径将自动生成"));
    ImgRectName = named(new QLabel(Panel2), "ImgRectName");
    ImgRectName->hide();
    EdtREC = named(new QLineEdit(Panel2), "EdtREC");
    EdtREC->hide();
    BtnAutoSave = named(new QPushButton(Panel2), "BtnAutoSave");
    BtnAutoSave->hide();

    LblHint = named(new QLabel(main), "LblHint");
    SetColour(LblHint, WindowColour());
    LblHint->setAlignment(Qt::AlignCenter);
    LblHint->setFont(SongTiFont(13));
    {
        QPalette palette = LblHint->palette();
        palette.setColor(QPalette::WindowText, Qt::red);
        LblHint->setPalette(palette);
    }
    ProgressBar1 = named(new QProgressBar(LblHint), "ProgressBar1");
    ProgressBar1->hide();
    Panel4 = newPanel(LblHint, "Panel4", WindowColour());
    Label2 = named(new QLabel(QStringLiteral("Label2"), Panel4), "Label2");
    Panel4->hide();
    areas->add(LblHint, Align::Bottom, 20);

    auto* sbLeft = new ScrollBox(main, "SbLeft", WindowColour());
    SbLeft = sbLeft;
    areas->add(SbLeft, Align::Left, 145);
    QWidget* column = sbLeft->content();
    BtnSartRec = newPictureButton(column, "BtnSartRec", "btn-startrec.bmp", {3, 2, 122, 27},
                                  QStringLiteral("开始录制鼠标键盘"));
    BtnStopRECSM = newPictureButton(column, "BtnStopRECSM", "btn-stoprec.bmp", {3, 30, 122, 25},
                                    QStringLiteral("停止录制鼠标键盘"));
    BtnReplayRec = newPictureButton(column, "BtnReplayRec", "btn-replay.bmp", {3, 57, 122, 26},
                                    QStringLiteral("重播鼠标键盘"));
    BtnStopReplay = newPictureButton(column, "BtnStopReplay", "btn-stopreplay.bmp", {3, 84, 122, 27},
                                     QStringLiteral("停止播放鼠标键盘"));
    BtnDeleteFile = newPictureButton(column, "BtnDeleteFile", "btn-delete.bmp", {3, 113, 122, 27},
                                     QStringLiteral("删除一个或多个Vantrel文件"));
    SpeedButton2 = newPictureButton(column, "SpeedButton2", "btn-rename.bmp", {3, 141, 122, 27},
                                    QStringLiteral("修改鼠标键盘文件名称"));
    SpeedButton10 = newPictureButton(column, "SpeedButton10", "btn-help.bmp", {3, 170, 122, 25},
                                     QStringLiteral("帮助文档"));
    BtnAboutUS = newPictureButton(column, "BtnAboutUS", "btn-about.bmp", {3, 197, 122, 25});
    SpeedButton9 = newPictureButton(column, "SpeedButton9", "btn-exit.bmp", {3, 223, 122, 25});
    BtnPicToAVI = named(new QPushButton(column), "BtnPicToAVI");
    BtnPicToAVI->hide();
    sbLeft->fitContents();

    auto* sbVideoLeft = new ScrollBox(main, "SbVideoLeft", WindowColour());
    SbVideoLeft = sbVideoLeft;
    areas->add(SbVideoLeft, Align::Left, 185);
    QWidget* listArea = sbVideoLeft->content();
    AlignLayout* listFrame = sbVideoLeft->alignment();
    Panel5 = newPanel(listArea, "Panel5", WindowColour());
    Image17 = NewPicture(Panel5, "list-topleft.bmp", "Image17");
    Image19 = NewPicture(Panel5, "list-top.bmp", "Image19");
    Image18 = NewPicture(Panel5, "list-topright.bmp", "Image18");
    auto* topEdge = new AlignLayout(Panel5);
    topEdge->add(Image17, Align::Left, 9);
    topEdge->add(Image18, Align::Right, 13);
    topEdge->add(Image19, Align::Client);
    Panel3 = newPanel(listArea, "Panel3", WindowColour());
    Image20 = NewPicture(Panel3, "list-bottomleft.bmp", "Image20");
    Image21 = NewPicture(Panel3, "list-bottom.bmp", "Image21");
    Image22 = NewPicture(Panel3, "list-bottomright.bmp", "Image22");
    auto* bottomEdge = new AlignLayout(Panel3);
    bottomEdge->add(Image20, Align::Left, 9);
    bottomEdge->add(Image22, Align::Right, 13);
    bottomEdge->add(Image21, Align::Client);
    Image16 = NewPicture(listArea, "list-left.bmp", "Image16");
    Image7 = NewPicture(listArea, "list-right.bmp", "Image7");
    LbDocList = named(new QListWidget(listArea), "LbDocList");
    LbDocList->setFrameShape(QFrame::NoFrame);
    LbDocList->setSelectionMode(QAbstractItemView::ExtendedSelection);
    LbDocList->setSortingEnabled(false);
    LbDocList->setFont(SongTiFont(13));
    LbDocList->setItemDelegate(new FixedHeightDelegate(LbDocList, 13));
    LbDocList->setUniformItemSizes(true);
    LbDocList->setToolTip(QStringLiteral("鼠标右键有更多功能"));
    {
        QPalette palette = LbDocList->palette();
        palette.setColor(QPalette::Base, WindowColour());
        LbDocList->setPalette(palette);
    }
    listFrame->add(Panel5, Align::Top, 7);
    listFrame->add(Panel3, Align::Bottom, 15);
    listFrame->add(Image16, Align::Left, 9);
    listFrame->add(Image7, Align::Right, 13);
    listFrame->add(LbDocList, Align::Client);

    auto* sbCenter = new ScrollBox(main, "SbCenter", WindowColour());
    SbCenter = sbCenter;
    areas->add(SbCenter, Align::Client);
    QWidget* centre = sbCenter->content();
    WebBrowser1 = named(new TWebBrowser(centre), "WebBrowser1");
    MmHint2 = newMemo(centre, "MmHint2", QStringLiteral("Memo1"));
    MmHint = newMemo(centre, "MmHint", QStringLiteral("Memo2"));
    BuildTestPanel();
    // Bottom-aligned from the bottom up; being hidden, they leave the whole centre to the browser.
    sbCenter->alignment()->add(MmHint2, Align::Bottom, 34);
    sbCenter->alignment()->add(MmHint, Align::Bottom, 67);
    sbCenter->alignment()->add(Panel1, Align::Bottom, 264);
    sbCenter->alignment()->add(WebBrowser1, Align::Client);

    TimerTime = newTimer(this, "TimerTime", 1, false);
    // Its ticks are read only by the handlers of captured events, and a deferred timer hands each of them
    // the tick the 1 ms schedule gives at that moment without waking the program every millisecond.
    TimerTime->setDeferred(true);
    TimerReplay = newTimer(this, "TimerReplay", 1, false);
    TimerFirstRun = newTimer(this, "TimerFirstRun", 100, false);
    TimerCheckTopBrowser = newTimer(this, "TimerCheckTopBrowser", 1000, false);
    TimerRunAvert = newTimer(this, "TimerRunAvert", 180000, true);
}

void TMainForm::BuildTestPanel() {
    Panel1 = newPanel(static_cast<ScrollBox*>(SbCenter)->content(), "Panel1", WindowColour());
    Panel1->hide();
    Edit3 = newEdit(Panel1, "Edit3", QStringLiteral("Edit3"), {16, 8, 377, 21});
    Button8 = newButton(Panel1, "Button8", QStringLiteral("Button8"), {16, 88, 75, 25});
    Button2 = newButton(Panel1, "Button2", QStringLiteral("结束鼠标hook"), {188, 40, 105, 25});
    Button3 = newButton(Panel1, "Button3", QStringLiteral("开始键盘hook"), {184, 72, 113, 25});
    Button4 = newButton(Panel1, "Button4", QStringLiteral("结束键盘hook"), {164, 120, 153, 33});
    Button7 = newButton(Panel1, "Button7", QStringLiteral("左键单击"), {242, 180, 75, 25});
    Button6 = newButton(Panel1, "Button6", QStringLiteral("设置鼠标位置"), {76, 204, 153, 25});
    Edit1 = newEdit(Panel1, "Edit1", QStringLiteral("Edit1"), {356, 144, 121, 21});
    Edit4 = newEdit(Panel1, "Edit4", QStringLiteral("1"), {416, 208, 121, 21});
    Button5 = newButton(Panel1, "Button5", QStringLiteral("模拟键盘"), {506, 168, 75, 25});
    Edit2 = newEdit(Panel1, "Edit2", QStringLiteral("H"), {356, 112, 121, 21});
    Label1 = named(new QLabel(QStringLiteral("Label1"), Panel1), "Label1");
    Label1->move(349, 176);
    Label1->hide();
}

void TMainForm::WireEvents() {
    const auto onClick = [this](QAbstractButton* button, void (TMainForm::*handler)()) {
        connect(button, &QAbstractButton::clicked, this, guarded([this, handler] { (this->*handler)(); }));
    };
    onClick(BtnSartRec, &TMainForm::BtnStartRecClick);
    onClick(BtnStopRECSM, &TMainForm::BtnStopRECClick);
    onClick(BtnReplayRec, &TMainForm::BtnReplayClick);
    onClick(BtnStopReplay, &TMainForm::BtnStopReplayClick);
    onClick(BtnDeleteFile, &TMainForm::BtnDeleteFileClick);
    onClick(SpeedButton2, &TMainForm::SpeedButton2Click);
    onClick(SpeedButton10, &TMainForm::SpeedButton10Click);
    onClick(BtnAboutUS, &TMainForm::BtnAboutUSClick);
    onClick(SpeedButton9, &TMainForm::SpeedButton9Click);
    onClick(BtnOpenDir, &TMainForm::BtnOpenDirClick);
    onClick(SpeedButton4, &TMainForm::SpeedButton4Click);
    onClick(Button1, &TMainForm::Button1Click);
    onClick(Button2, &TMainForm::Button2Click);
    onClick(Button3, &TMainForm::Button3Click);
    onClick(Button4, &TMainForm::Button4Click);
    onClick(Button5, &TMainForm::Button5Click);
    onClick(Button6, &TMainForm::Button6Click);
    onClick(Button7, &TMainForm::Button7Click);
    onClick(Button8, &TMainForm::Button8Click);

    // Key-down handlers see each key first; the control then handles it as usual.
    for (QWidget* watched : {static_cast<QWidget*>(LbDocList), static_cast<QWidget*>(EdtRECPath),
                             static_cast<QWidget*>(Edit1), static_cast<QWidget*>(MmHint2)})
        watched->installEventFilter(this);
    LbDocList->viewport()->installEventFilter(this);

    TimerTime->OnTimer = [this] { TimerTimeTimer(); };
    TimerReplay->OnTimer = [this] { TimerReplayTimer(); };
    TimerFirstRun->OnTimer = [this] { TimerFirstRunTimer(); };
    TimerCheckTopBrowser->OnTimer = [this] { TimerCheckTopBrowserTimer(); };
    TimerRunAvert->OnTimer = [this] { TimerRunAvertTimer(); };
    WebBrowserTop->OnNavigateComplete2 = [this](TWebBrowser*, const QString&) {
        runGuarded([this] { WebBrowserTopNavigateComplete2(); });
    };

    followHandle(*this);
    installEventFilter(this);
    messages::setFilter([this](MSG& message, bool& handled) {
        runGuarded([this, &message, &handled] { ApplicationEvents1Message(message, handled); });
    });
    setFailureHandler([this] { ApplicationEvents1Exception(); });
}

bool TMainForm::eventFilter(QObject* watched, QEvent* event) {
    if (watched == this && event->type() == QEvent::WinIdChange) {
        if (internalWinId())
            followHandle(*this);
    } else if (event->type() == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(event);
        const int code = virtualKey(*key);
        const Qt::KeyboardModifiers shift = key->modifiers();
        if (watched == LbDocList)
            runGuarded([&] { LbDocListKeyDown(code, shift); });
        else if (watched == EdtRECPath)
            runGuarded([&] { EdtRECPathKeyDown(code, shift); });
        else if (watched == Edit1)
            runGuarded([&] { Edit1KeyDown(code, shift); });
        else if (watched == MmHint2)
            runGuarded([&] { MmHint2KeyDown(code, shift); });
    } else if (event->type() == QEvent::MouseButtonDblClick && watched == LbDocList->viewport()) {
        // The left button's only: the list's hint invites right clicks.
        if (static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton)
            runGuarded([this] { BtnReplayClick(); });
    } else if (event->type() == QEvent::MouseButtonRelease && watched == Edit1) {
        if (static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton)
            runGuarded([this] { Edit1Click(); });
    }
    return false;
}

void TMainForm::closeEvent(QCloseEvent* event) {
    runGuarded([this] { FormClose(); });
    event->accept();
    // The main window's close ends the message loop, whatever other windows are open.
    QCoreApplication::quit();
}

#include "moc_main.cpp"
