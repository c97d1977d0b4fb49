// The floor of the start-up benchmark: a bare Qt window, shown maximised as the program's main window is.
#include <QApplication>
#include <QWidget>

int main(int argc, char** argv) {
    QApplication application(argc, argv);
    QWidget window;
    window.setWindowTitle(QStringLiteral("bare"));
    window.showMaximized();
    return application.exec();
}
