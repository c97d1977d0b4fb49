// The real program on an X server of its own: it starts into its main window, and a close of that window
// (the request a window manager sends for Alt+F4 or the close box) shuts it down with exit code 0,
// writing its settings beside itself and opening the exit page. A normal start prints nothing.
#include "testwebserver.h"
#include "x11/xvfbserver.h"
#include <QCoreApplication>
#include <QSemaphore>
#include <QThread>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <functional>
#include <gtest/gtest.h>
#include <optional>
#include <poll.h>
#include <spawn.h>
#include <sstream>
#include <string>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

// After gtest: Xlib's macros (None, Status) would clash with its names.
#include <X11/Xlib.h>

extern char** environ;

namespace fs = std::filesystem;
using namespace std::chrono_literals;

namespace {

// A started program; killed at the end unless it has been waited for.
class Child {
public:
    Child(const std::vector<std::string>& argv, const std::vector<std::string>& env, int stdoutFd = -1,
          int closeFd = -1, int stderrFd = -1) {
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        if (stdoutFd >= 0)
            posix_spawn_file_actions_adddup2(&actions, stdoutFd, STDOUT_FILENO);
        if (stderrFd >= 0)
            posix_spawn_file_actions_adddup2(&actions, stderrFd, STDERR_FILENO);
        if (closeFd >= 0)
            posix_spawn_file_actions_addclose(&actions, closeFd);
        std::vector<char*> args, envp;
        for (const std::string& a : argv)
            args.push_back(const_cast<char*>(a.c_str()));
        args.push_back(nullptr);
        for (const std::string& e : env)
            envp.push_back(const_cast<char*>(e.c_str()));
        envp.push_back(nullptr);
        if (posix_spawnp(&m_pid, argv[0].c_str(), &actions, nullptr, args.data(),
                         env.empty() ? environ : envp.data()) != 0)
            m_pid = -1;
        posix_spawn_file_actions_destroy(&actions);
    }
    ~Child() {
        if (m_pid > 0 && !m_status) {
            kill(m_pid, SIGKILL);
            waitpid(m_pid, nullptr, 0);
        }
    }
    bool started() const { return m_pid > 0; }
    // The exit status once the program has ended within the bound; nothing while it still runs.
    std::optional<int> wait(std::chrono::milliseconds bound) {
        for (auto end = std::chrono::steady_clock::now() + bound; !m_status;) {
            int status = 0;
            if (waitpid(m_pid, &status, WNOHANG) == m_pid)
                m_status = status;
            else if (std::chrono::steady_clock::now() > end)
                break;
            else
                std::this_thread::sleep_for(20ms);
        }
        return m_status;
    }
    void terminate() { signal(SIGTERM); }
    void signal(int number) {
        if (m_pid > 0 && !m_status)
            kill(m_pid, number);
    }

private:
    pid_t m_pid = -1;
    std::optional<int> m_status;
};

std::string readAll(int fd) {
    std::string text;
    char buffer[256];
    for (ssize_t n; (n = read(fd, buffer, sizeof buffer)) > 0;)
        text.append(buffer, size_t(n));
    return text;
}

// What arrives until the last writer closes, or until the bound.
std::string readUntilClosed(int fd, std::chrono::milliseconds bound) {
    std::string text;
    char buffer[256];
    for (auto end = std::chrono::steady_clock::now() + bound; std::chrono::steady_clock::now() < end;) {
        pollfd ready{fd, POLLIN, 0};
        if (poll(&ready, 1, 100) <= 0)
            continue;
        const ssize_t n = read(fd, buffer, sizeof buffer);
        if (n <= 0)
            break;
        text.append(buffer, size_t(n));
    }
    return text;
}

std::string readFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// The visible window of that exact title, 0 when there is none (yet).
unsigned long findWindow(const std::string& display, const std::string& title) {
    int fds[2];
    if (pipe(fds) != 0)
        return 0;
    Child search({"xdotool", "search", "--onlyvisible", "--name", "^" + title + "$"},
                 {"DISPLAY=" + display, "PATH=" + std::string(std::getenv("PATH"))}, fds[1], fds[0]);
    close(fds[1]);
    const std::string out = readAll(fds[0]);
    close(fds[0]);
    search.wait(30s);
    return out.empty() ? 0 : std::stoul(out);
}

// What a window manager sends for Alt+F4 or the close box.
bool requestClose(const std::string& display, unsigned long window) {
    Display* dpy = XOpenDisplay(display.c_str());
    if (!dpy)
        return false;
    XEvent event{};
    event.xclient.type = ClientMessage;
    event.xclient.window = window;
    event.xclient.message_type = XInternAtom(dpy, "WM_PROTOCOLS", False);
    event.xclient.format = 32;
    event.xclient.data.l[0] = long(XInternAtom(dpy, "WM_DELETE_WINDOW", False));
    event.xclient.data.l[1] = CurrentTime;
    const Status sent = XSendEvent(dpy, window, False, NoEventMask, &event);
    XSync(dpy, False);
    XCloseDisplay(dpy);
    return sent != 0;
}

// Our site, answered on the loopback address from a thread of its own while the test waits. The program
// reaches it as its web proxy, whatever host it was built with. The thread's event loop needs the
// application object to exist.
class ServedSite {
public:
    ServedSite() {
        QObject::connect(&m_thread, &QThread::started, [this] {
            m_server = std::make_unique<TestWebServer>(QStringLiteral(JAQ_SITE_DIR));
            m_ready.release();
        });
        QObject::connect(&m_thread, &QThread::finished, [this] { m_server.reset(); });
        m_thread.start();
        m_ready.acquire();
    }
    ~ServedSite() {
        m_thread.quit();
        m_thread.wait();
    }
    std::string proxy() const { return "127.0.0.1:" + std::to_string(m_server->port()); }
    int answered() const { return m_server->answered(); }

private:
    QThread m_thread;
    QSemaphore m_ready;
    std::unique_ptr<TestWebServer> m_server;
};

class ProgramTest : public ::testing::Test {
protected:
    void SetUp() override {
        char pattern[] = "/tmp/jaqvantrel-program-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        m_root = pattern;
        for (const char* folder : {"bin", "home", "data", "run", "stub"})
            fs::create_directory(m_root / folder);
        fs::permissions(m_root / "run", fs::perms::owner_all, fs::perm_options::replace);
        // Its own copy, so that the settings it writes beside itself are this test's alone.
        fs::copy_file(JAQ_PROGRAM, program());
        // The desktop's opener, as the exit page calls it: it notes what it was asked to open.
        std::ofstream opener(m_root / "stub" / "xdg-open");
        opener << "#!/bin/sh\necho \"$@\" >> '" << (m_root / "opened.txt").string() << "'\n";
        opener.close();
        fs::permissions(m_root / "stub" / "xdg-open", fs::perms::owner_all, fs::perm_options::replace);
    }
    void TearDown() override { fs::remove_all(m_root); }

    fs::path program() const { return m_root / m_binFolder / "JaqVantrel"; }
    // Moves the program's copy into a folder of that name beside the first one.
    void moveProgramTo(const std::string& folder) {
        fs::create_directory(m_root / folder);
        fs::rename(program(), m_root / folder / "JaqVantrel");
        m_binFolder = folder;
    }
    // display empty: no DISPLAY at all.
    std::vector<std::string> environment(const std::string& display,
                                         const std::string& platform = "xcb") const {
        std::vector<std::string> variables = {
            "HOME=" + (m_root / "home").string(), "XDG_DATA_HOME=" + (m_root / "data").string(),
            "XDG_RUNTIME_DIR=" + (m_root / "run").string(),
            "PATH=" + (m_root / "stub").string() + ":" + std::getenv("PATH"), "QT_QPA_PLATFORM=" + platform};
        if (!display.empty())
            variables.push_back("DISPLAY=" + display);
        return variables;
    }
    // Closes the program's main window once it shows, checking that the settings are not written before;
    // the exit status once the program has ended, nothing when it showed no window or did not end.
    std::optional<int> closeOnceShown(const XvfbServer& server, Child& jaq) {
        bool closeSent = false;
        const std::optional<int> status = closeOnceShown(
            jaq, server.displayName(),
            [&] {
                EXPECT_FALSE(fs::exists(m_root / m_binFolder / "defualt.ini")) << "written before the close";
                return true;
            },
            closeSent);
        EXPECT_TRUE(closeSent) << "no main window";
        return closeSent ? status : std::nullopt;
    }

    // Sends the close to the main window once it shows and ready() holds, until the program ends. The
    // window can be made anew while the browsers set up their surfaces: a close sent to the one found
    // first may reach a window that is already gone, so the close goes to the current one each time.
    static std::optional<int> closeOnceShown(Child& jaq, const std::string& display,
                                             const std::function<bool()>& ready, bool& closeSent) {
        std::optional<int> status;
        for (auto end = std::chrono::steady_clock::now() + 120s;
             !status && std::chrono::steady_clock::now() < end;) {
            if (const unsigned long window = findWindow(display, "JaqVantrel1\\.0")) {
                if (closeSent || ready())
                    closeSent = requestClose(display, window) || closeSent;
            }
            status = jaq.wait(closeSent ? 3s : 100ms);
        }
        return status;
    }

    fs::path m_root;
    std::string m_binFolder = "bin";
};

TEST_F(ProgramTest, JaqVantrel_closedLikeAltF4_exitsZeroWritingItsSettingsAndOpeningTheExitPage) {
    XvfbServer server;
    ASSERT_TRUE(server.start()) << "Xvfb did not start";
    Child jaq({program().string()}, environment(server.displayName()));
    ASSERT_TRUE(jaq.started());

    const std::optional<int> status = closeOnceShown(server, jaq);
    ASSERT_TRUE(status.has_value()) << "the program did not end";
    ASSERT_TRUE(WIFEXITED(*status));
    EXPECT_EQ(WEXITSTATUS(*status), 0);

    EXPECT_EQ(readFile(m_root / "bin" / "defualt.ini"), "[default]\r\nRECPath=C:\\JaqSoft\\qm\\act\\\r\n");
    EXPECT_TRUE(fs::is_directory(m_root / "data" / "jaqvantrel" / "drive_c" / "JaqSoft" / "qm" / "act"));
    // The opener is started, not waited for.
    for (auto end = std::chrono::steady_clock::now() + 30s;
         !fs::exists(m_root / "opened.txt") && std::chrono::steady_clock::now() < end;)
        std::this_thread::sleep_for(20ms);
    EXPECT_NE(readFile(m_root / "opened.txt").find("http://"), std::string::npos);
}

// The end of a session (SIGHUP, SIGTERM), a kill (SIGTERM) or Ctrl+C (SIGINT) shuts the program down as a
// close of its window does.
class SignalTest : public ProgramTest, public ::testing::WithParamInterface<int> {};

TEST_P(SignalTest, JaqVantrel_signalled_shutsDownAsAClosedWindowDoes) {
    XvfbServer server;
    ASSERT_TRUE(server.start()) << "Xvfb did not start";
    Child jaq({program().string()}, environment(server.displayName()));
    ASSERT_TRUE(jaq.started());
    // The handlers are in place before the window is first shown.
    bool shown = false;
    for (auto end = std::chrono::steady_clock::now() + 120s;
         !shown && std::chrono::steady_clock::now() < end;) {
        shown = findWindow(server.displayName(), "JaqVantrel1\\.0") != 0;
        ASSERT_FALSE(jaq.wait(100ms).has_value()) << "the program ended on its own";
    }
    ASSERT_TRUE(shown) << "no main window";
    EXPECT_FALSE(fs::exists(m_root / "bin" / "defualt.ini")) << "written before the signal";

    jaq.signal(GetParam());
    const std::optional<int> status = jaq.wait(60s);
    ASSERT_TRUE(status.has_value()) << "the program did not end";
    ASSERT_TRUE(WIFEXITED(*status)) << "ended by signal " << WTERMSIG(*status);
    EXPECT_EQ(WEXITSTATUS(*status), 0);
    EXPECT_EQ(readFile(m_root / "bin" / "defualt.ini"), "[default]\r\nRECPath=C:\\JaqSoft\\qm\\act\\\r\n");
}

INSTANTIATE_TEST_SUITE_P(Signals, SignalTest, ::testing::Values(SIGTERM, SIGHUP, SIGINT),
                         [](const auto& test) { return std::string(sigabbrev_np(test.param)); });

// A session that would give Qt another platform (Wayland, or none at all) still has the program on the X
// server that DISPLAY names, where its capture and playback work.
TEST_F(ProgramTest, JaqVantrel_sessionNamesAnotherPlatform_runsOnTheXDisplayAllTheSame) {
    XvfbServer server;
    ASSERT_TRUE(server.start()) << "Xvfb did not start";
    std::vector<std::string> variables = environment(server.displayName(), "offscreen");
    variables.push_back("WAYLAND_DISPLAY=wayland-0");
    variables.push_back("XDG_SESSION_TYPE=wayland");
    Child jaq({program().string()}, variables);
    ASSERT_TRUE(jaq.started());
    const std::optional<int> status = closeOnceShown(server, jaq);
    ASSERT_TRUE(status.has_value()) << "the program did not end";
    ASSERT_TRUE(WIFEXITED(*status));
    EXPECT_EQ(WEXITSTATUS(*status), 0);
}

// Without an X server it says so in one line and ends at once, before any window, however the session
// would have Qt draw.
TEST_F(ProgramTest, JaqVantrel_noXDisplay_oneLineOnStandardErrorAndANonZeroExit) {
    struct Case {
        std::string display;
        std::string platform;
        std::string named; // what the line must name
    };
    for (const Case& c : {Case{"", "xcb", "DISPLAY"}, Case{"", "offscreen", "DISPLAY"},
                          Case{":987654", "offscreen", ":987654"}, Case{":987654", "wayland", ":987654"}}) {
        SCOPED_TRACE("DISPLAY=" + c.display + " QT_QPA_PLATFORM=" + c.platform);
        int fds[2];
        ASSERT_EQ(pipe(fds), 0);
        Child jaq({program().string()}, environment(c.display, c.platform), -1, fds[0], fds[1]);
        close(fds[1]);
        ASSERT_TRUE(jaq.started());
        const std::string text = readUntilClosed(fds[0], 30s);
        close(fds[0]);
        const std::optional<int> status = jaq.wait(30s);
        ASSERT_TRUE(status.has_value()) << "still running";
        ASSERT_TRUE(WIFEXITED(*status)) << *status;
        EXPECT_NE(WEXITSTATUS(*status), 0);
        ASSERT_FALSE(text.empty());
        EXPECT_EQ(text.find('\n'), text.size() - 1) << text;
        EXPECT_NE(text.find(c.named), std::string::npos) << text;
        EXPECT_FALSE(fs::exists(m_root / "bin" / "defualt.ini"));
    }
}

TEST_F(ProgramTest, JaqVantrel_normalStartWithTheBannerServed_printsNothing) {
    int argc = 1;
    char name[] = "program_test";
    char* argv[] = {name, nullptr};
    const QCoreApplication application(argc, argv);
    const ServedSite site;
    XvfbServer server;
    ASSERT_TRUE(server.start()) << "Xvfb did not start";
    const fs::path output = m_root / "output.txt";
    const int outputFd = open(output.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    ASSERT_GE(outputFd, 0);
    std::vector<std::string> env = environment(server.displayName());
    env.push_back("QTWEBENGINE_CHROMIUM_FLAGS=--proxy-server=" + site.proxy());
    Child jaq({program().string()}, env, outputFd, -1, outputFd);
    close(outputFd);
    ASSERT_TRUE(jaq.started());

    bool closeSent = false;
    const std::optional<int> status = closeOnceShown(
        jaq, server.displayName(), [&] { return site.answered() > 0; }, closeSent);
    ASSERT_TRUE(closeSent) << "no main window, or no banner page asked for";
    ASSERT_TRUE(status.has_value()) << "the program did not end";
    EXPECT_TRUE(WIFEXITED(*status));

    // The browser engine tells that its sandbox is off, which the program turns off for root alone.
    const std::string expected = geteuid() == 0 ? "Sandboxing disabled by user.\n" : "";
    EXPECT_EQ(readFile(output), expected);
}

// A browser engine module cut short beside the program (an interrupted copy) is not loaded: the pages stay
// empty, that is said once, and the program runs and ends as always.
TEST_F(ProgramTest, JaqVantrel_damagedWebEngineModuleBesideIt_pagesEmptySaidOnceRunsAsAlways) {
    {
        std::ifstream whole(JAQ_WEBENGINE_MODULE, std::ios::binary);
        std::vector<char> head(4096);
        whole.read(head.data(), std::streamsize(head.size()));
        std::ofstream(program().parent_path() / "JaqWebEngine.so", std::ios::binary)
            .write(head.data(), whole.gcount());
    }
    XvfbServer server;
    ASSERT_TRUE(server.start()) << "Xvfb did not start";
    const fs::path output = m_root / "output.txt";
    const int outputFd = open(output.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    ASSERT_GE(outputFd, 0);
    Child jaq({program().string()}, environment(server.displayName()), outputFd, -1, outputFd);
    close(outputFd);
    ASSERT_TRUE(jaq.started());
    const std::string warning = "Web pages cannot be shown: the module " +
                                (program().parent_path() / "JaqWebEngine.so").string() +
                                " is missing or damaged.";
    bool closeSent = false;
    const std::optional<int> status = closeOnceShown(
        jaq, server.displayName(), [&] { return readFile(output).find(warning) != std::string::npos; },
        closeSent);
    ASSERT_TRUE(closeSent) << "no main window, or no warning: " << readFile(output);
    ASSERT_TRUE(status.has_value()) << "the program did not end";
    ASSERT_TRUE(WIFEXITED(*status));
    EXPECT_EQ(WEXITSTATUS(*status), 0);
    const std::string text = readFile(output);
    EXPECT_EQ(text.find(warning), text.rfind(warning)) << text;
}

// "誠" is D5 5C in the code page: its second byte is no backslash ending the folder. Qt's own options,
// here one that would take the program off the X server, are no options of the program.
TEST_F(ProgramTest, JaqVantrel_folderEndingInTrailByte5CAndQtOptions_settingsBesideItselfOptionsIgnored) {
    moveProgramTo("bin誠");
    XvfbServer server;
    ASSERT_TRUE(server.start()) << "Xvfb did not start";
    Child jaq({program().string(), "-platform", "offscreen", "-reverse"}, environment(server.displayName()));
    ASSERT_TRUE(jaq.started());
    const std::optional<int> status = closeOnceShown(server, jaq);
    ASSERT_TRUE(status.has_value()) << "the program did not end";
    EXPECT_EQ(readFile(m_root / "bin誠" / "defualt.ini"), "[default]\r\nRECPath=C:\\JaqSoft\\qm\\act\\\r\n");
    EXPECT_FALSE(fs::exists(m_root / "bin誠defualt.ini"));
}

} // namespace
