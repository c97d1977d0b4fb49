// Draws every picture of the program's windows and writes them into the folder given as the one argument
// (resources/ of the source tree). Frame pieces are cut out of one painted window so their lines meet.
#include <QDir>
#include <QFont>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <cstdio>
#include <functional>

namespace {

const QColor windowColour(245, 250, 254);
const QColor frameLine(0, 138, 216);
const QColor listLine(134, 165, 217);
const QColor ink(24, 62, 122);

QString outputFolder;

QFont zenHei(int pixelSize, bool bold = false) {
    QFont font(QStringLiteral("WenQuanYi Zen Hei"));
    font.setPixelSize(pixelSize);
    font.setBold(bold);
    font.setStyleStrategy(QFont::PreferAntialias);
    return font;
}

void save(const QImage& image, const QString& name) {
    const QString path = QDir(outputFolder).filePath(name);
    // 24-bit bitmaps and baseline JPEGs: no alpha anywhere.
    const QImage flat = image.convertToFormat(QImage::Format_RGB888);
    const bool jpeg = name.endsWith(QStringLiteral(".jpg"));
    if (!flat.save(path, jpeg ? "JPG" : "BMP", jpeg ? 92 : -1)) {
        std::fprintf(stderr, "artgen: cannot write %s\n", qPrintable(path));
        std::exit(1);
    }
}

QImage canvas(int width, int height, const QColor& fill) {
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(fill);
    return image;
}

// A window of the given client size with the frame line around it; the canvas is 3 pixels larger each
// way, white, because the bottom corner pictures reach past the window.
QImage paintedFrame(int width, int height) {
    QImage image = canvas(width + 3, height + 3, Qt::white);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath line;
    // Pixel centres: the line runs in column 4 and column width-5, row 5 and row height-3.
    line.addRoundedRect(QRectF(4.5, 5.5, width - 9.0, height - 8.0), 5, 5);
    painter.fillPath(line, windowColour);
    painter.setPen(QPen(frameLine, 1));
    painter.drawPath(line);
    return image;
}

void frame() {
    const int width = 14 + 1280 + 14, height = 15 + 1024 + 11 + 20;
    const QImage w = paintedFrame(width, height);
    save(w.copy(0, 0, 14, 15), "frame-topleft.bmp");
    save(w.copy(14, 0, 1280, 15), "frame-top.bmp");
    save(w.copy(width - 14, 0, 14, 15), "frame-topright.bmp");
    save(w.copy(0, 15, 14, 1024), "frame-left.bmp");
    save(w.copy(width - 14, 15, 14, 1024), "frame-right.bmp");
    save(w.copy(0, height - 11, 17, 14), "frame-bottomleft.bmp");
    save(w.copy(14, height - 11, 1280, 11), "frame-bottom.bmp");
    save(w.copy(width - 14, height - 11, 17, 14), "frame-bottomright.bmp");
}

// The thin frame around the recordings list: the list fills the box that the line closes in.
void listFrame() {
    const int left = 9, right = 13, top = 7, bottom = 15, inner = 400, tall = 1024;
    const int width = left + inner + right, height = top + tall + bottom + 20;
    QImage w = canvas(width, height, windowColour);
    {
        QPainter painter(&w);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(QPen(listLine, 1));
        painter.drawRoundedRect(
            QRectF(left - 0.5, top - 0.5, width - left - right + 1.0, height - top - bottom + 1.0), 3, 3);
    }
    save(w.copy(0, 0, left, top), "list-topleft.bmp");
    save(w.copy(left, 0, inner, top), "list-top.bmp");
    save(w.copy(width - right, 0, right, top), "list-topright.bmp");
    save(w.copy(0, top, left, tall), "list-left.bmp");
    save(w.copy(width - right, top, right, tall), "list-right.bmp");
    save(w.copy(0, height - bottom, left, bottom), "list-bottomleft.bmp");
    save(w.copy(left, height - bottom, inner, bottom), "list-bottom.bmp");
    save(w.copy(width - right, height - bottom, right, bottom), "list-bottomright.bmp");
}

using Icon = std::function<void(QPainter&, QRectF)>;

// A button face with its label; icon, when given, stands left of the label.
void button(const QString& name, int width, int height, const QString& label, const Icon& icon = {}) {
    QImage image = canvas(width, height, windowColour);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF face(0.5, 0.5, width - 1.0, height - 1.0);
    QLinearGradient shade(0, 0, 0, height);
    shade.setColorAt(0, QColor(255, 255, 255));
    shade.setColorAt(0.5, QColor(232, 243, 253));
    shade.setColorAt(1, QColor(208, 227, 247));
    painter.setPen(QPen(QColor(122, 160, 212), 1));
    painter.setBrush(shade);
    painter.drawRoundedRect(face, 3, 3);
    QRectF text = face;
    if (icon) {
        const qreal side = height - 10;
        icon(painter, QRectF(10, (height - side) / 2, side, side));
        text.setLeft(10 + side + 4);
    }
    painter.setFont(zenHei(13));
    painter.setPen(ink);
    painter.drawText(text, Qt::AlignCenter, label);
    painter.end();
    save(image, name);
}

Icon dot(const QColor& colour) {
    return [colour](QPainter& p, QRectF r) {
        p.setPen(Qt::NoPen);
        p.setBrush(colour);
        p.drawEllipse(r.adjusted(1, 1, -1, -1));
    };
}
Icon square(const QColor& colour) {
    return [colour](QPainter& p, QRectF r) {
        p.setPen(Qt::NoPen);
        p.setBrush(colour);
        p.drawRect(r.adjusted(2, 2, -2, -2));
    };
}
Icon triangle(const QColor& colour) {
    return [colour](QPainter& p, QRectF r) {
        QPainterPath path;
        path.moveTo(r.left() + 2, r.top() + 1);
        path.lineTo(r.right() - 1, r.center().y());
        path.lineTo(r.left() + 2, r.bottom() - 1);
        path.closeSubpath();
        p.fillPath(path, colour);
    };
}

void buttons() {
    const QColor red(214, 52, 52), blue(30, 110, 200), grey(96, 110, 130);
    button("btn-startrec.bmp", 123, 25, "开始录制", dot(red));
    button("btn-stoprec.bmp", 123, 25, "停止录制", square(red));
    button("btn-replay.bmp", 122, 25, "重播", triangle(blue));
    button("btn-stopreplay.bmp", 122, 25, "停止播放", square(blue));
    button("btn-delete.bmp", 122, 25, "删除文件", [grey](QPainter& p, QRectF r) {
        p.setPen(QPen(grey, 2));
        p.drawLine(r.topLeft() + QPointF(3, 3), r.bottomRight() - QPointF(3, 3));
        p.drawLine(r.topRight() + QPointF(-3, 3), r.bottomLeft() + QPointF(3, -3));
    });
    button("btn-rename.bmp", 122, 25, "重命名", [grey](QPainter& p, QRectF r) {
        p.setPen(QPen(grey, 2));
        p.drawLine(r.bottomLeft() + QPointF(2, -2), r.topRight() + QPointF(-2, 2));
    });
    button("btn-help.bmp", 122, 25, "帮助", [blue](QPainter& p, QRectF r) {
        p.setPen(Qt::NoPen);
        p.setBrush(blue);
        p.drawEllipse(r);
        p.setPen(Qt::white);
        p.setFont(zenHei(int(r.height()) - 3, true));
        p.drawText(r, Qt::AlignCenter, "?");
    });
    button("btn-about.bmp", 122, 25, "关于...", [blue](QPainter& p, QRectF r) {
        p.setPen(Qt::NoPen);
        p.setBrush(blue);
        p.drawEllipse(r);
        p.setPen(Qt::white);
        p.setFont(zenHei(int(r.height()) - 3, true));
        p.drawText(r, Qt::AlignCenter, "i");
    });
    button("btn-exit.bmp", 122, 25, "退出", [grey](QPainter& p, QRectF r) {
        p.setPen(QPen(grey, 2));
        p.drawArc(r.adjusted(2, 2, -2, -2), 120 * 16, 300 * 16);
        p.drawLine(QPointF(r.center().x(), r.top() + 1), QPointF(r.center().x(), r.center().y()));
    });
    button("btn-opendir.bmp", 123, 26, "打开所在文件夹");
    button("btn-choosepath.bmp", 86, 26, "选择路径");
    button("btn-ok.bmp", 57, 26, "确定");
    button("btn-close.bmp", 57, 26, "关闭");
    button("btn-cancel.bmp", 57, 26, "取消");
    button("btn-newfolder.bmp", 105, 26, "新建文件夹");
}

QLinearGradient lightShade(int height) {
    QLinearGradient shade(0, 0, 0, height);
    shade.setColorAt(0, QColor(252, 254, 255));
    shade.setColorAt(1, QColor(226, 238, 250));
    return shade;
}

// The box behind the path box; the path box's place shows only its top-left 744 x 29.
void pathBox() {
    QImage image = canvas(886, 44, windowColour);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(QColor(122, 160, 212), 1));
    painter.setBrush(Qt::white);
    painter.drawRoundedRect(QRectF(0.5, 0.5, 743, 28), 3, 3);
    painter.end();
    save(image, "topbg.bmp");
}

void folderBar() {
    QImage strip = canvas(1300, 45, windowColour);
    {
        QPainter painter(&strip);
        painter.fillRect(strip.rect(), lightShade(45));
        painter.setPen(QColor(200, 220, 242));
        painter.drawLine(0, 44, 1299, 44);
    }
    save(strip, "strip.jpg");

    QImage headings = canvas(1600, 40, windowColour);
    {
        QPainter painter(&headings);
        painter.setRenderHint(QPainter::Antialiasing);
        QLinearGradient shade(0, 0, 0, 32);
        shade.setColorAt(0, QColor(214, 232, 250));
        shade.setColorAt(1, QColor(186, 212, 242));
        painter.fillRect(QRect(0, 0, 1600, 32), shade);
        painter.setPen(QColor(134, 165, 217));
        painter.drawLine(0, 31, 1599, 31);
        painter.drawLine(145, 4, 145, 27);
        painter.drawLine(330, 4, 330, 27);
        painter.setFont(zenHei(14, true));
        painter.setPen(ink);
        // Over the button column (0..145) and the list (145..330).
        painter.drawText(QRect(0, 0, 145, 32), Qt::AlignCenter, "功能按钮");
        painter.drawText(QRect(145, 0, 185, 32), Qt::AlignCenter, "录制列表");
    }
    save(headings, "headings.jpg");
}

void banner() {
    QImage image = canvas(1925, 65, windowColour);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    QLinearGradient shade(0, 0, 1925, 0);
    shade.setColorAt(0, QColor(16, 92, 178));
    shade.setColorAt(0.45, QColor(58, 146, 222));
    shade.setColorAt(1, QColor(196, 226, 250));
    painter.fillRect(image.rect(), shade);
    painter.setPen(QColor(255, 255, 255, 40));
    for (int x = -65; x < 1925; x += 24)
        painter.drawLine(x, 65, x + 65, 0);
    painter.setPen(Qt::white);
    painter.setFont(zenHei(30, true));
    painter.drawText(QRect(24, 0, 600, 62), Qt::AlignLeft | Qt::AlignVCenter, "JaqVantrel");
    painter.setFont(zenHei(16));
    painter.drawText(QRect(222, 4, 400, 58), Qt::AlignLeft | Qt::AlignVCenter, "鼠标键盘录制与重播");
    painter.end();
    save(image, "banner.jpg");
}

void about() {
    QImage image = canvas(358, 218, windowColour);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    QLinearGradient shade(0, 0, 0, 218);
    shade.setColorAt(0, QColor(236, 245, 254));
    shade.setColorAt(1, QColor(255, 255, 255));
    painter.fillRect(image.rect(), shade);
    QLinearGradient head(0, 0, 358, 0);
    head.setColorAt(0, QColor(16, 92, 178));
    head.setColorAt(1, QColor(88, 166, 232));
    painter.fillRect(QRect(0, 0, 358, 62), head);
    painter.setPen(Qt::white);
    painter.setFont(zenHei(26, true));
    painter.drawText(QRect(0, 0, 358, 62), Qt::AlignCenter, "JaqVantrel1.0");

    painter.setPen(ink);
    painter.setFont(zenHei(15, true));
    painter.drawText(QRect(0, 74, 358, 24), Qt::AlignCenter, "Jaq软件工作室");
    painter.setFont(zenHei(12));
    painter.drawText(QRect(20, 114, 104, 21), Qt::AlignRight | Qt::AlignVCenter, "主页：");
    // The link label over the picture underlines this address: it must stay inside (126,114)-(286,135).
    const QString address = "http://www.jaqsoft.example/";
    const QRect link(126, 114, 160, 21);
    int size = 13;
    while (size > 8 && QFontMetrics(zenHei(size)).horizontalAdvance(address) > link.width() - 2)
        --size;
    painter.setFont(zenHei(size));
    painter.setPen(QColor(0, 90, 200));
    painter.drawText(link, Qt::AlignLeft | Qt::AlignVCenter, address);
    painter.setPen(ink);
    painter.setFont(zenHei(12));
    painter.drawText(QRect(20, 142, 104, 21), Qt::AlignRight | Qt::AlignVCenter, "联系：");
    painter.drawText(QRect(126, 142, 220, 21), Qt::AlignLeft | Qt::AlignVCenter, "studio@jaqsoft.example");
    painter.setPen(QColor(110, 130, 160));
    painter.setFont(zenHei(11));
    painter.drawText(QRect(0, 186, 358, 20), Qt::AlignCenter, "鼠标键盘录制与重播工具");
    painter.end();
    save(image, "about.jpg");
}

} // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication application(argc, argv);
    if (argc != 2) {
        std::fprintf(stderr, "usage: artgen <resources folder>\n");
        return 2;
    }
    outputFolder = QString::fromLocal8Bit(argv[1]);
    frame();
    listFrame();
    buttons();
    pathBox();
    folderBar();
    banner();
    about();
    return 0;
}
