// Opening a folder on a real X server: the x11 backend hands the folder's host path to xdg-open. A stub
// xdg-open first on PATH writes its arguments to a file, so no file manager starts.
#include "platform/backend.h"
#include "platform/drivemap.h"
#include "shared/globalparam.h"
#include <QApplication>
#include <QTemporaryDir>
#include <QTest>
#include <csignal>
#include <fstream>
#include <gtest/gtest.h>
#include <spawn.h>
#include <sstream>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace fs = std::filesystem;

namespace {

// An Xvfb of our own on a display it picks itself; it tells the number through -displayfd once it
// answers, so nothing waits a fixed time.
class OwnXServer {
public:
    OwnXServer() {
        int fds[2];
        if (pipe(fds) != 0)
            return;
        const std::string fd = std::to_string(fds[1]);
        const char* argv[] = {"Xvfb",    "-displayfd", fd.c_str(),   "-nolisten", "tcp",
                              "-screen", "0",          "640x480x24", nullptr};
        if (posix_spawnp(&m_pid, "Xvfb", nullptr, nullptr, const_cast<char**>(argv), environ) != 0)
            m_pid = 0;
        close(fds[1]);
        std::string number;
        char c;
        while (m_pid && read(fds[0], &c, 1) == 1 && c != '\n')
            number += c;
        close(fds[0]);
        if (!number.empty())
            m_display = ":" + number;
    }
    ~OwnXServer() {
        if (m_pid > 0) {
            kill(m_pid, SIGTERM);
            waitpid(m_pid, nullptr, 0);
        }
    }
    const std::string& display() const { return m_display; }

private:
    pid_t m_pid = 0;
    std::string m_display;
};

std::string readFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

QTemporaryDir* scratch = nullptr;

} // namespace

TEST(XdgOpen, OpenFolderInExplorer_folder_xdgOpenGetsItsHostPathAsTheOnlyArgument) {
    const fs::path root = scratch->path().toStdString();
    const fs::path said = root / "xdg-open.args";
    const auto folder = drivemap::hostPath("C:\\Opened Folder");
    ASSERT_TRUE(folder.has_value());
    fs::create_directories(*folder);

    OpenFolderInExplorer("C:\\Opened Folder");

    // The opener is not waited for by the program; the test waits for what it wrote.
    ASSERT_TRUE(QTest::qWaitFor([&] { return readFile(said).find('\n') != std::string::npos; }, 20000));
    EXPECT_EQ(readFile(said), "1:" + folder->string() + "\n");
}

int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    OwnXServer server;
    if (server.display().empty()) {
        std::fprintf(stderr, "Xvfb did not start\n");
        return 1;
    }
    QTemporaryDir dir;
    scratch = &dir;
    const fs::path root = dir.path().toStdString();
    // The stub: argument count, then the arguments, one line.
    fs::create_directories(root / "bin");
    const fs::path stub = root / "bin" / "xdg-open";
    std::ofstream(stub) << "#!/bin/sh\nprintf '%s:%s\\n' \"$#\" \"$*\" > \""
                        << (root / "xdg-open.args").string() << ".part\" && mv \""
                        << (root / "xdg-open.args").string() << ".part\" \""
                        << (root / "xdg-open.args").string() << "\"\n";
    fs::permissions(stub, fs::perms::owner_all);
    qputenv("PATH", QByteArray::fromStdString((root / "bin").string() + ":") + qgetenv("PATH"));
    qputenv("XDG_DATA_HOME", QByteArray::fromStdString((root / "data").string()));
    qputenv("DISPLAY", QByteArray::fromStdString(server.display()));
    qputenv("QT_QPA_PLATFORM", "xcb");
    QApplication application(argc, argv);
    const int result = RUN_ALL_TESTS();
    // The backend holds connections of its own to the server: they go before the server does.
    setBackend(nullptr);
    return result;
}
