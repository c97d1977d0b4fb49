// Ending the process at once: one line on standard error, the status given, and never in the middle of a
// file being written.
#include "platform/processend.h"
#include <filesystem>
#include <fstream>
#include <future>
#include <gtest/gtest.h>
#include <string>
#include <thread>

namespace {

TEST(ProcessEnd, endProcessAtOnce_whileAnotherThreadWritesAFile_endsOnceTheFileIsComplete) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    const std::filesystem::path path = std::filesystem::path(testing::TempDir()) / "jaq-unbroken.txt";
    std::filesystem::remove(path);
    EXPECT_EXIT(
        {
            std::promise<void> holding;
            std::thread writer([&] {
                const UnbrokenWrite unbroken;
                holding.set_value();
                std::ofstream out(path);
                for (int i = 0; i < 200000; ++i)
                    out << "line " << i << '\n';
            });
            holding.get_future().wait();
            endProcessAtOnce("the desktop has gone", 3);
        },
        ::testing::ExitedWithCode(3), "the desktop has gone\n$");
    std::ifstream in(path);
    std::string line, last;
    int count = 0;
    for (; std::getline(in, line); ++count)
        last = line;
    EXPECT_EQ(count, 200000);
    EXPECT_EQ(last, "line 199999");
    std::filesystem::remove(path);
}

} // namespace
