// A save killed at any moment of its writes leaves every file whole (the old or the new text) and leaves
// no temporary name behind, for the recordings and for the settings file alike.
#include "core/profiletext.h"
#include "platform/files.h"
#include "platform/inifile.h"
#include "platformtest.h"
#include "savingchild.h"
#include <chrono>
#include <csignal>
#include <fcntl.h>
#include <poll.h>
#include <random>
#include <regex>
#include <spawn.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

extern char** environ;

namespace fs = std::filesystem;
using namespace std::chrono;

namespace {

// The saving child (savingchild.cpp), in this test's drive folder and current directory.
class SavingChild {
public:
    SavingChild(const char* mode, const std::string& place) {
        int fds[2];
        if (pipe2(fds, O_CLOEXEC) != 0)
            return;
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_adddup2(&actions, fds[1], STDOUT_FILENO);
        std::string program = JAQ_SAVING_CHILD;
        std::string modeText = mode;
        std::string placeText = place;
        char* argv[] = {program.data(), modeText.data(), placeText.data(), nullptr};
        if (posix_spawn(&m_pid, program.c_str(), &actions, nullptr, argv, environ) != 0)
            m_pid = -1;
        posix_spawn_file_actions_destroy(&actions);
        ::close(fds[1]);
        m_saves = fds[0];
    }
    ~SavingChild() {
        kill();
        if (m_saves >= 0)
            ::close(m_saves);
    }
    SavingChild(const SavingChild&) = delete;
    SavingChild& operator=(const SavingChild&) = delete;

    // True once the child has finished its next save (bounded wait).
    bool waitForSave() {
        pollfd saves{m_saves, POLLIN, 0};
        char byte = 0;
        return m_pid > 0 && ::poll(&saves, 1, 30000) == 1 && ::read(m_saves, &byte, 1) == 1;
    }
    void kill() {
        if (m_pid <= 0)
            return;
        ::kill(m_pid, SIGKILL);
        ::waitpid(m_pid, nullptr, 0); // reaped: its pid no longer names a process
        m_pid = -1;
    }

private:
    pid_t m_pid = -1;
    int m_saves = -1;
};

class SaveKillTest : public PlatformTest {
protected:
    // Kills a child that saves without end at random moments part way through its saves, many times,
    // and checks the folder after each kill.
    template <typename Check> void killRepeatedly(const char* mode, const std::string& place, Check check) {
        const microseconds saveTime = timeOfOneSave(mode, place);
        const unsigned seed = std::random_device{}();
        std::mt19937 random(seed);
        std::uniform_int_distribution<long> moment(0, 2 * saveTime.count());
        for (int kill = 0; kill < 40 && !HasFailure(); ++kill) {
            SavingChild child(mode, place);
            ASSERT_TRUE(child.waitForSave());
            std::this_thread::sleep_for(microseconds(moment(random)));
            child.kill();
            check();
        }
        EXPECT_FALSE(HasFailure()) << "seed " << seed << ", one save takes " << saveTime.count() << " us";
    }

    static microseconds timeOfOneSave(const char* mode, const std::string& place) {
        SavingChild child(mode, place);
        child.waitForSave();
        const auto start = steady_clock::now();
        constexpr int saves = 4;
        for (int i = 0; i < saves; ++i)
            child.waitForSave();
        return duration_cast<microseconds>(steady_clock::now() - start) / saves;
    }

    static std::vector<std::string> listed(const std::string& folder) {
        std::vector<std::string> names;
        for (const FoundEntry& entry : FindEntries(folder))
            names.push_back(entry.name);
        return names;
    }
};

bool wholeSettings(const std::string& text) {
    const std::optional<std::string> value = ProfileText::read(text, "default", "RECPath");
    return value && !value->empty() && value->find_first_not_of((*value)[0]) == std::string::npos &&
           text == ProfileText::write("", "default", "RECPath", *value);
}

} // namespace

TEST_F(SaveKillTest, recordingSave_killedAtRandomMoments_leavesOnlyWholeRecordings) {
    const fs::path folder = driveC() / "Recordings";
    fs::create_directories(folder);
    const std::regex recordingName("[1-9][0-9]*\\.txt");
    killRepeatedly("recording", "C:\\Recordings", [&] {
        for (const fs::directory_entry& entry : fs::directory_iterator(folder)) {
            const std::string name = entry.path().filename().string();
            if (!std::regex_match(name, recordingName)) {
                ADD_FAILURE() << "left behind: " << name;
                continue;
            }
            EXPECT_TRUE(readHostFile(entry.path()) == savingchild::recordingText(std::stoi(name)))
                << name << " is not whole";
        }
    });
}

TEST_F(SaveKillTest, settingsWrite_killedAtRandomMoments_leavesTheFileWholeAndNoNameListed) {
    const fs::path folder = driveC() / "Program";
    fs::create_directories(folder);
    killRepeatedly("settings", "C:\\Program\\defualt.ini", [&] {
        EXPECT_TRUE(wholeSettings(readHostFile(folder / "defualt.ini")));
        for (const fs::directory_entry& entry : fs::directory_iterator(folder)) {
            const std::string name = entry.path().filename().string();
            if (name == "defualt.ini")
                continue;
            // The replacing rename needs a name to move: between the link and the rename the complete
            // file has a temporary one, which is never listed and goes with the next save.
            EXPECT_TRUE(name.starts_with(".defualt.ini.tmp-")) << "left behind: " << name;
            EXPECT_TRUE(wholeSettings(readHostFile(entry.path()))) << name << " is not whole";
        }
        EXPECT_EQ(listed("C:\\Program"), (std::vector<std::string>{".", "..", "defualt.ini"}));
    });

    TIniFile("C:\\Program\\defualt.ini").WriteString("default", "RECPath", "C:\\Rec\\");
    EXPECT_EQ(std::distance(fs::directory_iterator(folder), fs::directory_iterator()), 1)
        << "a later save removes what killed saves left";
}

TEST_F(SaveKillTest, writeWholeFile_temporariesOfEarlierRuns_areNeverListedAndGoWithTheNextSave) {
    const fs::path folder = driveC() / "Recordings";
    struct Case {
        const char* name;
        bool listed;
        bool removedBySavingOneTxt;
    } cases[] = {
        {".1.txt.tmp-4194303-0", false, true}, // a process that is gone
        {".1.txt.tmp-4194304-17", false, true}, {".2.txt.tmp-4194303-0", false, false}, // another file's
        {".1.txt.tmp-1-0", false, false}, // a process that still runs
        {".1.txt.tmp-0-0", true, false},  // not a name of ours
        {".1.txt.tmp--0", true, false},         {".1.txt.tmp-12", true, false},
        {"1.txt.tmp-12-3", true, false},        {"..tmp-12-3", true, false},
    };
    for (const Case& c : cases)
        writeHostFile(folder / c.name, "part");

    std::vector<std::string> names = listed("C:\\Recordings");
    WriteWholeFile("C:\\Recordings\\1.txt", "whole");

    for (const Case& c : cases) {
        EXPECT_EQ(std::count(names.begin(), names.end(), c.name), c.listed ? 1 : 0) << c.name;
        EXPECT_EQ(fs::exists(folder / c.name), !c.removedBySavingOneTxt) << c.name;
    }
    EXPECT_EQ(readHostFile(folder / "1.txt"), "whole");
}
