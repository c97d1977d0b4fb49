#pragma once
// Each test gets its own data folder (XDG_DATA_HOME, so a fresh drive folder), its own current directory
// and a fresh fake desktop; all three are put back afterwards.
#include "platform/fake/fakebackend.h"
#include <filesystem>
#include <gtest/gtest.h>
#include <optional>
#include <string>

class PlatformTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    FakeBackend& fake() { return *m_fake; }
    const std::filesystem::path& root() const { return m_root; }
    // The host folder of drive C: in this test's drive folder (made by this first use if need be).
    std::filesystem::path driveC() const;
    static void writeHostFile(const std::filesystem::path& path, const std::string& bytes);
    static std::string readHostFile(const std::filesystem::path& path);

private:
    std::filesystem::path m_root;
    std::filesystem::path m_savedCurrent;
    std::optional<std::string> m_savedDataHome;
    FakeBackend* m_fake = nullptr;
};
