#include "platform/x11/x11backend.h"
#include "testdesktop.h"
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <cstdlib>
#include <gtest/gtest.h>
#include <optional>
#include <string>

namespace {

// PATH holding only a stand-in opener that writes each argument it gets to a line of a file.
class ShellOpen : public ::testing::Test {
protected:
    QTemporaryDir folder;
    QString output = folder.filePath("arguments");
    std::optional<std::string> oldPath;

    void SetUp() override {
        ASSERT_TRUE(folder.isValid());
        if (const char* path = std::getenv("PATH"))
            oldPath = path;
        QFile opener(folder.filePath("xdg-open"));
        ASSERT_TRUE(opener.open(QIODevice::WriteOnly));
        opener.write(
            QStringLiteral("#!/bin/sh\nprintf '%s\\n' \"$@\" > '%1.part' && /bin/mv '%1.part' '%1'\n")
                .arg(output)
                .toUtf8());
        opener.close();
        opener.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        setenv("PATH", folder.path().toLocal8Bit().constData(), 1);
    }
    void TearDown() override {
        if (oldPath)
            setenv("PATH", oldPath->c_str(), 1);
    }
    static ShellCall callFor(const std::string& target) {
        return ShellCall{0, "open", "", "", "", 1, target};
    }
};

TEST_F(ShellOpen, shellOpen_target_reachesTheOpenerAsOneUntouchedArgument) {
    std::unique_ptr<Backend> backend = makeX11Backend();
    const std::string target = "/tmp/a folder; $(touch x) `id` 'q' \"d\"*";
    ASSERT_TRUE(backend->shellOpen(callFor(target)));
    ASSERT_TRUE(waitUntil([&] { return QFile::exists(output); }));
    QFile written(output);
    ASSERT_TRUE(written.open(QIODevice::ReadOnly));
    EXPECT_EQ(written.readAll().toStdString(), target + "\n");
    EXPECT_FALSE(QFile::exists(QDir::current().filePath("x")));
}

TEST_F(ShellOpen, shellOpen_noOpenerOrNoTarget_false) {
    std::unique_ptr<Backend> backend = makeX11Backend();
    EXPECT_FALSE(backend->shellOpen(callFor("")));
    QFile::remove(folder.filePath("xdg-open"));
    EXPECT_FALSE(backend->shellOpen(callFor("http://www.jaqsoft.example/")));
}

} // namespace
