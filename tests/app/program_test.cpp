// The real program on an X server of its own: it starts into its main window, and a close of that window
// (the request a window manager sends for Alt+F4 or the close box) shuts it down with exit code 0,
// writing its settings beside itself and opening the exit page.
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <optional>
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
          int closeFd = -1) {
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        if (stdoutFd >= 0)
            posix_spawn_file_actions_adddup2(&actions, stdoutFd, STDOUT_FILENO);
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

std::string readFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// Xvfb on a display it picks itself, told back through -displayfd once it accepts clients.
struct XServer {
    std::unique_ptr<Child> process;
    std::string display;

    XServer() {
        int fds[2];
        if (pipe(fds) != 0)
            return;
        process = std::make_unique<Child>(std::vector<std::string>{"Xvfb", "-displayfd",
                                                                   std::to_string(fds[1]), "-screen", "0",
                                                                   "1280x1024x24", "-nolisten", "tcp"},
                                          std::vector<std::string>{}, -1, fds[0]);
        close(fds[1]);
        std::string number = readAll(fds[0]);
        close(fds[0]);
        while (!number.empty() && (number.back() == '\n' || number.back() == ' '))
            number.pop_back();
        if (!number.empty())
            display = ":" + number;
    }
    ~XServer() {
        if (process) {
            process->terminate();
            process->wait(10s);
        }
    }
};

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

    fs::path program() const { return m_root / "bin" / "JaqVantrel"; }
    std::vector<std::string> environment(const std::string& display) const {
        return {"DISPLAY=" + display,
                "HOME=" + (m_root / "home").string(),
                "XDG_DATA_HOME=" + (m_root / "data").string(),
                "XDG_RUNTIME_DIR=" + (m_root / "run").string(),
                "PATH=" + (m_root / "stub").string() + ":" + std::getenv("PATH"),
                "QT_QPA_PLATFORM=xcb"};
    }

    fs::path m_root;
};

TEST_F(ProgramTest, JaqVantrel_closedLikeAltF4_exitsZeroWritingItsSettingsAndOpeningTheExitPage) {
    XServer server;
    ASSERT_FALSE(server.display.empty()) << "Xvfb did not start";
    Child jaq({program().string()}, environment(server.display));
    ASSERT_TRUE(jaq.started());

    // The window can be made anew while the browsers set up their surfaces: a close sent to the one
    // found first may reach a window that is already gone, so the close goes to the current one until
    // the program ends.
    bool closeSent = false;
    std::optional<int> status;
    for (auto end = std::chrono::steady_clock::now() + 120s;
         !status && std::chrono::steady_clock::now() < end;) {
        if (const unsigned long window = findWindow(server.display, "JaqVantrel1\\.0")) {
            if (!closeSent) {
                EXPECT_FALSE(fs::exists(m_root / "bin" / "defualt.ini")) << "written before the close";
            }
            closeSent = requestClose(server.display, window) || closeSent;
        }
        status = jaq.wait(closeSent ? 3s : 100ms);
    }
    ASSERT_TRUE(closeSent) << "no main window";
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
    XServer server;
    ASSERT_FALSE(server.display.empty()) << "Xvfb did not start";
    Child jaq({program().string()}, environment(server.display));
    ASSERT_TRUE(jaq.started());
    // The handlers are in place before the window is first shown.
    bool shown = false;
    for (auto end = std::chrono::steady_clock::now() + 120s;
         !shown && std::chrono::steady_clock::now() < end;) {
        shown = findWindow(server.display, "JaqVantrel1\\.0") != 0;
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

} // namespace
