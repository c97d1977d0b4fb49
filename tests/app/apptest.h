#pragma once
// Base fixture of the program tests: each test gets a fresh drive folder (its own XDG_DATA_HOME), a fresh
// fake desktop, a cleared event table and the main window created as the program's entry creates it, with
// FormCreate run. The window is closed and destroyed (FormDestroy included) at the end.
//
// The settings file lives in the program's folder, which is this binary's folder. The fixture removes
// <program folder>/defualt.ini before and after each test; CTest runs the tests of this binary one at a
// time (see CMakeLists.txt). A test that needs a settings file before start-up overrides beforeStart()
// and writes it with writeProgramFile().
#include "platform/fake/fakebackend.h"
#include "recorder/main.h"
#include <QTemporaryDir>
#include <filesystem>
#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vector>

class AppTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;
    // Runs after the environment is fresh and before the main window is created.
    virtual void beforeStart() {}

    FakeBackend& fake() const { return *m_fake; }
    TMainForm& form() const { return *MainForm; }
    // Message box texts shown so far (GBK), in order.
    const std::vector<std::string>& messageBoxes() const { return m_fake->messageBoxes; }
    // Lets queued Qt events and window messages be delivered.
    void processEvents();
    // The list's entries as GBK text, top to bottom.
    std::vector<std::string> listNames() const;

    // Shuts the program down as a close of the main window does (FormClose, FormDestroy, destruction);
    // TearDown does nothing more afterwards. For tests of what shut-down leaves behind.
    void shutDown();

    // The host path of a Windows path (through this test's drive folder); fails the test when it names
    // nothing.
    std::filesystem::path hostPath(const std::string& windowsPath) const;
    // The host path of a file in the program's folder, e.g. "defualt.ini".
    std::filesystem::path programFile(const std::string& name) const;
    void writeProgramFile(const std::string& name, const std::string& bytes) const;
    // Whole file as bytes; empty when it does not exist.
    static std::string readHostFile(const std::filesystem::path& path);
    // This test's own folder (the drive folder lives below it).
    std::filesystem::path tempRoot() const;

private:
    void removeSettingsFile() const;

    std::unique_ptr<QTemporaryDir> m_root;
    QByteArray m_savedDataHome;
    bool m_hadDataHome = false;
    FakeBackend* m_fake = nullptr;
    bool m_running = false;
};
