// The stop's cost at scale: from the save of a recording (the next name, the file, the list refresh) to
// the recordings list repainted, in a folder of N recordings. Beside it, in the same run, the floor: one
// read of the same folder, its names sorted and put into a bare list in one go, and that list repainted.
//
//   stopbench N [ROUNDS]      (under an X server; prints one line of milliseconds a kind)
#include "app/applicationsetup.h"
#include "app/startupwindows.h"
#include "core/recordingsort.h"
#include "recorder/main.h"
#include "ui/ansiqt.h"
#include <QApplication>
#include <QElapsedTimer>
#include <QListWidget>
#include <QPaintEvent>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <dirent.h>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

namespace {

// Notes the first paint of a widget after arm().
class PaintWatch : public QObject {
public:
    explicit PaintWatch(QWidget* widget) { widget->installEventFilter(this); }
    void arm() { m_painted = false; }
    bool painted() const { return m_painted; }

protected:
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::Paint)
            m_painted = true;
        return false;
    }

private:
    bool m_painted = false;
};

// Milliseconds from the start of action to the end of the widget's next paint.
double timeToPaint(QWidget* widget, PaintWatch& watch, const std::function<void()>& action) {
    QApplication::processEvents();
    watch.arm();
    QElapsedTimer timer;
    timer.start();
    action();
    widget->update();
    while (!watch.painted())
        QApplication::processEvents(QEventLoop::WaitForMoreEvents, 5);
    QApplication::processEvents(); // the paint's own end
    return double(timer.nsecsElapsed()) / 1e6;
}

void makeRecordings(const std::filesystem::path& folder, int count) {
    std::filesystem::create_directories(folder);
    for (int n = 1; n <= count; ++n)
        std::ofstream(folder / (std::to_string(n) + ".txt")) << "0,0,0,0,0,0\r\n";
}

std::vector<std::string> readNames(const std::filesystem::path& folder) {
    std::vector<std::string> names;
    if (DIR* dir = opendir(folder.c_str())) {
        while (const dirent* entry = readdir(dir))
            if (entry->d_type != DT_DIR)
                names.emplace_back(entry->d_name);
        closedir(dir);
    }
    return names;
}

double median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

void report(const char* what, int count, const std::vector<double>& ms) {
    std::printf("%s\t%d\tmedian %.1f\tmin %.1f\tmax %.1f\n", what, count, median(ms),
                *std::min_element(ms.begin(), ms.end()), *std::max_element(ms.begin(), ms.end()));
}

} // namespace

int main(int argc, char** argv) {
    const int count = argc > 1 ? std::atoi(argv[1]) : 10000;
    const int rounds = argc > 2 ? std::atoi(argv[2]) : 5;
    QTemporaryDir home;
    qputenv("XDG_DATA_HOME", home.filePath("data").toLocal8Bit());
    const std::filesystem::path folder = home.filePath("data/jaqvantrel/drive_c/rec").toStdString();
    makeRecordings(folder, count);

    prepareApplication();
    QApplication application(argc, argv);
    nameApplication(application);
    createStartupWindows();
    MainForm->EdtRECPath->setText(QStringLiteral("C:\\rec"));
    MainForm->RefreshRecordingList();
    showMainWindow();

    QListWidget bare;
    bare.setUniformItemSizes(true);
    bare.setGeometry(0, 0, 300, 600);
    bare.show();

    PaintWatch listWatch(MainForm->LbDocList->viewport());
    PaintWatch bareWatch(bare.viewport());
    std::vector<double> stop, floor;
    for (int round = 0; round < rounds; ++round) {
        // One of each a round, so that load from outside lands on both alike.
        stop.push_back(
            timeToPaint(MainForm->LbDocList->viewport(), listWatch, [] { MainForm->AutoSaveRecording(); }));
        floor.push_back(timeToPaint(bare.viewport(), bareWatch, [&] {
            std::vector<std::string> names = readNames(folder);
            SortRecordingNames(names);
            QStringList items;
            items.reserve(qsizetype(names.size()));
            for (const std::string& name : names)
                items.push_back(QString::fromStdString(name));
            bare.clear();
            bare.addItems(items);
        }));
    }
    report("stop, list repainted", count, stop);
    report("floor: one read, one fill", count, floor);
    // Where the time goes: the three steps alone, each reading the folder for itself as outside a stop.
    std::vector<double> naming, saving, refreshing;
    for (int round = 0; round < rounds; ++round) {
        QElapsedTimer timer;
        timer.start();
        const std::string name = MainForm->NextRecordingFileName();
        naming.push_back(double(timer.nsecsElapsed()) / 1e6);
        timer.restart();
        MainForm->SaveEventTable(name);
        saving.push_back(double(timer.nsecsElapsed()) / 1e6);
        timer.restart();
        MainForm->RefreshRecordingList();
        refreshing.push_back(double(timer.nsecsElapsed()) / 1e6);
        QApplication::processEvents();
    }
    report("  alone: the next name", count, naming);
    report("  alone: the save, looking the name up", count, saving);
    report("  alone: the list refresh, before its paint", count, refreshing);
    destroyStartupWindows();
    return 0;
}
