#include "programrun.h"

#include "testdesktop.h"
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <fstream>
#include <poll.h>
#include <spawn.h>
#include <sstream>
#include <stdexcept>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

#include <xcb/xcb.h>

extern char** environ;

namespace fs = std::filesystem;

namespace {

constexpr int startTimeoutMs = 60000; // the browser engine starts with it
constexpr auto answerTimeout = std::chrono::seconds(10);
constexpr auto closeTimeout = std::chrono::seconds(30);
constexpr const char* caption = "JaqVantrel1.0";

int millisecondsUntil(std::chrono::steady_clock::time_point deadline) {
    const auto left =
        std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
    return left.count() > 0 ? static_cast<int>(left.count()) : 0;
}

// The property's value as bytes; empty when the window has none (or is gone).
std::string property(xcb_connection_t* connection, uint32_t window, uint32_t name, uint32_t type) {
    xcb_get_property_reply_t* reply = xcb_get_property_reply(
        connection, xcb_get_property(connection, 0, window, name, type, 0, 1024), nullptr);
    std::string value;
    if (reply) {
        value.assign(static_cast<const char*>(xcb_get_property_value(reply)),
                     size_t(xcb_get_property_value_length(reply)));
        std::free(reply);
    }
    return value;
}

} // namespace

ProgramRun::ProgramRun() : m_connection(xcb_connect(nullptr, nullptr)) {
    if (xcb_connection_has_error(m_connection))
        throw std::runtime_error("cannot connect to the test display");
    m_rootWindow = xcb_setup_roots_iterator(xcb_get_setup(m_connection)).data->root;
    // The program answers a ping by sending it to the root window, to those who watch its structure.
    const uint32_t mask = XCB_EVENT_MASK_STRUCTURE_NOTIFY;
    xcb_change_window_attributes(m_connection, m_rootWindow, XCB_CW_EVENT_MASK, &mask);
    xcb_flush(m_connection);

    char pattern[] = "/tmp/jaqvantrel-e2e-XXXXXX";
    if (!mkdtemp(pattern))
        throw std::runtime_error("cannot make a folder for the program");
    m_root = pattern;
    for (const char* folder : {"bin", "home", "data", "run", "stub"})
        fs::create_directory(m_root / folder);
    fs::permissions(m_root / "run", fs::perms::owner_all, fs::perm_options::replace);
    fs::copy_file(JAQ_PROGRAM_PATH, m_root / "bin" / "JaqVantrel");
    fs::copy_file(HOOKLIB_PATH, m_root / "bin" / "HookLib.so");
    // It opens the exit page when it shuts down.
    std::ofstream(m_root / "stub" / "xdg-open") << "#!/bin/sh\nexit 0\n";
    fs::permissions(m_root / "stub" / "xdg-open", fs::perms::owner_all, fs::perm_options::replace);
}

ProgramRun::~ProgramRun() {
    close();
    xcb_disconnect(m_connection);
    std::error_code ignored;
    fs::remove_all(m_root, ignored);
}

bool ProgramRun::start() {
    const std::string program = (m_root / "bin" / "JaqVantrel").string();
    std::vector<std::string> environment = {
        "DISPLAY=" + std::string(std::getenv("DISPLAY")),
        "HOME=" + (m_root / "home").string(),
        "XDG_DATA_HOME=" + (m_root / "data").string(),
        "XDG_RUNTIME_DIR=" + (m_root / "run").string(),
        "PATH=" + (m_root / "stub").string() + ":" + std::getenv("PATH"),
        "QT_QPA_PLATFORM=xcb",
    };
    std::vector<char*> argv{const_cast<char*>(program.c_str()), nullptr};
    std::vector<char*> envp;
    for (std::string& variable : environment)
        envp.push_back(variable.data());
    envp.push_back(nullptr);
    const std::string log = (m_root / "program.log").string();
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, log.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                     0600);
    posix_spawn_file_actions_adddup2(&actions, STDOUT_FILENO, STDERR_FILENO);
    const int spawned = posix_spawn(&m_pid, program.c_str(), &actions, nullptr, argv.data(), envp.data());
    posix_spawn_file_actions_destroy(&actions);
    if (spawned != 0) {
        m_pid = 0;
        return false;
    }
    return waitUntil([this] { return exited() || (findMainWindow() && settle()); }, startTimeoutMs) &&
           !exited();
}

POINT ProgramRun::toRoot(POINT client) const {
    return POINT{m_origin.x + client.x, m_origin.y + client.y};
}

fs::path ProgramRun::recordingsFolder() const {
    return m_root / "data" / "jaqvantrel" / "drive_c" / "JaqSoft" / "qm" / "act";
}

std::string ProgramRun::log() const {
    std::ifstream in(m_root / "program.log", std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// Its top-level window that shows, by its process and its caption.
bool ProgramRun::findMainWindow() {
    xcb_query_tree_reply_t* tree =
        xcb_query_tree_reply(m_connection, xcb_query_tree(m_connection, m_rootWindow), nullptr);
    if (!tree)
        return false;
    const xcb_window_t* children = xcb_query_tree_children(tree);
    const int count = xcb_query_tree_children_length(tree);
    m_window = 0;
    for (int i = 0; i < count && m_window == 0; ++i) {
        xcb_get_window_attributes_reply_t* attributes = xcb_get_window_attributes_reply(
            m_connection, xcb_get_window_attributes(m_connection, children[i]), nullptr);
        const bool viewable = attributes && attributes->map_state == XCB_MAP_STATE_VIEWABLE;
        std::free(attributes);
        if (!viewable)
            continue;
        const std::string pid = property(m_connection, children[i], atom("_NET_WM_PID"), XCB_ATOM_CARDINAL);
        const std::string name =
            property(m_connection, children[i], atom("_NET_WM_NAME"), atom("UTF8_STRING"));
        if (pid.size() == 4 && std::memcmp(pid.data(), &m_pid, 4) == 0 && name.starts_with(caption))
            m_window = children[i];
    }
    std::free(tree);
    if (m_window == 0)
        return false;
    xcb_translate_coordinates_reply_t* place = xcb_translate_coordinates_reply(
        m_connection, xcb_translate_coordinates(m_connection, m_window, m_rootWindow, 0, 0), nullptr);
    if (!place)
        return false;
    m_origin = POINT{place->dst_x, place->dst_y};
    std::free(place);
    return true;
}

bool ProgramRun::settle() {
    // The answer to the first ping is sent while the program handles its X events, perhaps before it has
    // read its other connections in the same turn of its event loop; the second is answered in a later
    // turn, and the third after the window messages that those turns posted.
    // A window that Qt has made anew answers under its new handle.
    for (int i = 0; i < 3; ++i)
        if (!ping() && !(findMainWindow() && ping()))
            return false;
    return true;
}

bool ProgramRun::ping() {
    const uint32_t serial = ++m_pings;
    xcb_client_message_event_t event{};
    event.response_type = XCB_CLIENT_MESSAGE;
    event.format = 32;
    event.window = m_window;
    event.type = atom("WM_PROTOCOLS");
    event.data.data32[0] = atom("_NET_WM_PING");
    event.data.data32[1] = serial;
    event.data.data32[2] = m_window;
    xcb_void_cookie_t cookie = xcb_send_event_checked(m_connection, 0, m_window, XCB_EVENT_MASK_NO_EVENT,
                                                      reinterpret_cast<const char*>(&event));
    if (xcb_generic_error_t* error = xcb_request_check(m_connection, cookie)) {
        std::free(error);
        return false;
    }
    const auto deadline = std::chrono::steady_clock::now() + answerTimeout;
    for (;;) {
        while (xcb_generic_event_t* received = xcb_poll_for_event(m_connection)) {
            const auto* answer = reinterpret_cast<const xcb_client_message_event_t*>(received);
            const bool answered = (received->response_type & 0x7f) == XCB_CLIENT_MESSAGE &&
                                  answer->window == m_rootWindow && answer->data.data32[1] == serial &&
                                  answer->data.data32[0] == event.data.data32[0];
            std::free(received);
            if (answered)
                return true;
        }
        if (std::chrono::steady_clock::now() >= deadline || exited())
            return false;
        pollfd fd{xcb_get_file_descriptor(m_connection), POLLIN, 0};
        poll(&fd, 1, std::min(millisecondsUntil(deadline), 50));
    }
}

bool ProgramRun::exited() {
    if (m_pid == 0 || m_status)
        return true;
    int status = 0;
    if (waitpid(m_pid, &status, WNOHANG) == m_pid)
        m_status = status;
    return m_status.has_value();
}

std::optional<int> ProgramRun::waitForExit(std::chrono::milliseconds bound) {
    const auto deadline = std::chrono::steady_clock::now() + bound;
    while (!exited() && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    return m_pid != 0 ? m_status : std::nullopt;
}

// As a window manager does for Alt+F4; killed when it does not end.
void ProgramRun::close() {
    if (exited())
        return;
    if (m_window != 0) {
        xcb_client_message_event_t event{};
        event.response_type = XCB_CLIENT_MESSAGE;
        event.format = 32;
        event.window = m_window;
        event.type = atom("WM_PROTOCOLS");
        event.data.data32[0] = atom("WM_DELETE_WINDOW");
        event.data.data32[1] = XCB_CURRENT_TIME;
        xcb_send_event(m_connection, 0, m_window, XCB_EVENT_MASK_NO_EVENT,
                       reinterpret_cast<const char*>(&event));
        xcb_flush(m_connection);
    }
    const auto deadline = std::chrono::steady_clock::now() + closeTimeout;
    while (!exited() && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    if (!exited()) {
        kill(m_pid, SIGKILL);
        int status = 0;
        waitpid(m_pid, &status, 0);
        m_status = status;
    }
}

uint32_t ProgramRun::atom(const char* name) const {
    xcb_intern_atom_reply_t* reply = xcb_intern_atom_reply(
        m_connection, xcb_intern_atom(m_connection, 0, static_cast<uint16_t>(std::strlen(name)), name),
        nullptr);
    const uint32_t value = reply ? reply->atom : uint32_t(XCB_ATOM_NONE);
    std::free(reply);
    return value;
}
