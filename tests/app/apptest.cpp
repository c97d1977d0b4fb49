#include "apptest.h"
#include "app/startupwindows.h"
#include "core/inputevent.h"
#include "platform/drivemap.h"
#include "platform/files.h"
#include "platform/messages.h"
#include "ui/ansiqt.h"
#include <QApplication>
#include <cstring>
#include <fstream>
#include <sstream>

void AppTest::SetUp() {
    m_root = std::make_unique<QTemporaryDir>();
    ASSERT_TRUE(m_root->isValid());
    m_hadDataHome = qEnvironmentVariableIsSet("XDG_DATA_HOME");
    m_savedDataHome = qgetenv("XDG_DATA_HOME");
    qputenv("XDG_DATA_HOME", m_root->filePath("data").toLocal8Bit());

    auto fake = std::make_unique<FakeBackend>();
    m_fake = fake.get();
    setBackend(std::move(fake));

    std::memset(EventTable, 0, sizeof EventTable);
    CurrentTick = 0;
    EventIndex = 0;
    JournalHook = 0;

    removeSettingsFile();
    beforeStart();
    createStartupWindows();
    showMainWindow();
    m_running = true;
}

void AppTest::TearDown() {
    if (m_running)
        shutDown();
    removeSettingsFile();
    if (m_hadDataHome)
        qputenv("XDG_DATA_HOME", m_savedDataHome);
    else
        qunsetenv("XDG_DATA_HOME");
    m_root.reset();
}

void AppTest::shutDown() {
    m_running = false;
    MainForm->close();
    processEvents();
    destroyStartupWindows();
}

void AppTest::processEvents() {
    QApplication::processEvents();
    messages::dispatchPending();
    QApplication::processEvents();
}

std::vector<std::string> AppTest::listNames() const {
    std::vector<std::string> names;
    for (int i = 0; i < MainForm->LbDocList->count(); ++i)
        names.push_back(ansiText(MainForm->LbDocList->item(i)->text()));
    return names;
}

std::filesystem::path AppTest::hostPath(const std::string& windowsPath) const {
    auto host = drivemap::hostPath(windowsPath);
    EXPECT_TRUE(host.has_value()) << windowsPath;
    return host.value_or(std::filesystem::path());
}

std::filesystem::path AppTest::programFile(const std::string& name) const {
    return hostPath(ProgramFolder()) / name;
}

void AppTest::writeProgramFile(const std::string& name, const std::string& bytes) const {
    std::ofstream out(programFile(name), std::ios::binary | std::ios::trunc);
    out << bytes;
    ASSERT_TRUE(out.good()) << programFile(name);
}

std::string AppTest::readHostFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

std::filesystem::path AppTest::tempRoot() const {
    return m_root->path().toStdString();
}

void AppTest::removeSettingsFile() const {
    std::error_code ignored;
    std::filesystem::remove(programFile("defualt.ini"), ignored);
}
