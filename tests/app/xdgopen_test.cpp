// Opening a folder on a real X server: the x11 backend hands the folder's host path to xdg-open. A stub
// xdg-open first on PATH writes its arguments to a file, so no file manager starts.
#include "platform/drivemap.h"
#include "shared/globalparam.h"
#include <QTemporaryDir>
#include <QTest>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <memory>
#include <sstream>

namespace fs = std::filesystem;

namespace {

std::string readFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

// A drive folder of the suite's own, and the stub opener first on PATH: it writes its argument count,
// then its arguments, on one line.
class XdgOpen : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        scratch = std::make_unique<QTemporaryDir>();
        const fs::path root = scratch->path().toStdString();
        fs::create_directories(root / "bin");
        const fs::path stub = root / "bin" / "xdg-open";
        const std::string said = (root / "xdg-open.args").string();
        std::ofstream(stub) << "#!/bin/sh\nprintf '%s:%s\\n' \"$#\" \"$*\" > \"" << said << ".part\" && mv \""
                            << said << ".part\" \"" << said << "\"\n";
        fs::permissions(stub, fs::perms::owner_all);
        qputenv("PATH", QByteArray::fromStdString((root / "bin").string() + ":") + qgetenv("PATH"));
        qputenv("XDG_DATA_HOME", QByteArray::fromStdString((root / "data").string()));
    }
    static void TearDownTestSuite() { scratch.reset(); }

    static std::unique_ptr<QTemporaryDir> scratch;
};

std::unique_ptr<QTemporaryDir> XdgOpen::scratch;

} // namespace

TEST_F(XdgOpen, OpenFolderInExplorer_folder_xdgOpenGetsItsHostPathAsTheOnlyArgument) {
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
