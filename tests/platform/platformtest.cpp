#include "platformtest.h"
#include "platform/drivemap.h"
#include <cstdlib>
#include <fstream>
#include <sstream>

namespace fs = std::filesystem;

void PlatformTest::SetUp() {
    std::string pattern = (fs::temp_directory_path() / "jaq-platform-XXXXXX").string();
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    m_root = fs::canonical(pattern);
    if (const char* dataHome = std::getenv("XDG_DATA_HOME"))
        m_savedDataHome = dataHome;
    setenv("XDG_DATA_HOME", (m_root / "data").c_str(), 1);
    m_savedCurrent = fs::current_path();
    fs::current_path(m_root);
    auto fake = std::make_unique<FakeBackend>();
    m_fake = fake.get();
    setBackend(std::move(fake));
}

void PlatformTest::TearDown() {
    setBackend(nullptr);
    fs::current_path(m_savedCurrent);
    if (m_savedDataHome)
        setenv("XDG_DATA_HOME", m_savedDataHome->c_str(), 1);
    else
        unsetenv("XDG_DATA_HOME");
    std::error_code ec;
    fs::permissions(m_root, fs::perms::owner_all, fs::perm_options::add, ec);
    fs::remove_all(m_root, ec);
}

fs::path PlatformTest::driveC() const {
    drivemap::drives(); // the drive folder is made on first use
    return m_root / "data" / "jaqvantrel" / "drive_c";
}

void PlatformTest::writeHostFile(const fs::path& path, const std::string& bytes) {
    fs::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << bytes;
}

std::string PlatformTest::readHostFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}
