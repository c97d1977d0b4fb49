#include "platform/dlmodules.h"
#include "platform/drivemap.h"
#include "platform/files.h"
#include "platformtest.h"
#include <algorithm>
#include <dlfcn.h>
#include <elf.h>
#include <fstream>
#include <sys/stat.h>

namespace fs = std::filesystem;

namespace {

// The test module lies beside this binary, in the program's folder.
fs::path testModulePath() {
    return fs::canonical("/proc/self/exe").parent_path() / "JaqTestModule.so";
}

bool moduleStillOpen() {
    void* probe = dlopen(testModulePath().c_str(), RTLD_NOW | RTLD_NOLOAD);
    if (probe)
        dlclose(probe);
    return probe != nullptr;
}

int callTestValue(FARPROC proc) {
    return reinterpret_cast<int (*)()>(proc)();
}

using DlModulesTest = PlatformTest;

} // namespace

TEST_F(DlModulesTest, load_dllName_findsTheSharedObjectInTheProgramFolder) {
    ASSERT_TRUE(fs::exists(testModulePath()));
    DlModules modules;
    const HMODULE module = modules.load("JaqTestModule.dll");
    ASSERT_NE(module, 0u);
    const FARPROC proc = modules.proc(module, "jaqTestValue");
    ASSERT_NE(proc, nullptr);
    EXPECT_EQ(callTestValue(proc), 42);
    EXPECT_EQ(modules.proc(module, "missing"), nullptr);
    EXPECT_TRUE(modules.free(module));
}

TEST_F(DlModulesTest, load_sameModuleUnderOtherSpellings_givesTheSameHandle) {
    DlModules modules;
    const HMODULE module = modules.load("JaqTestModule.dll");
    ASSERT_NE(module, 0u);
    for (const std::string& name : {std::string("jaqtestmodule.DLL"), std::string("JaqTestModule.so"),
                                    ProgramFolder() + "JaqTestModule.dll"})
        EXPECT_EQ(modules.load(name), module) << name;
    for (int i = 0; i < 4; ++i)
        EXPECT_TRUE(modules.free(module));
}

TEST_F(DlModulesTest, free_everyLoadUndone_closesTheModuleAndItsHandleNamesNothing) {
    DlModules modules;
    ASSERT_FALSE(moduleStillOpen());
    const HMODULE module = modules.load("JaqTestModule.dll");
    ASSERT_EQ(modules.load("JaqTestModule.dll"), module);

    EXPECT_TRUE(modules.free(module));
    EXPECT_NE(modules.proc(module, "jaqTestValue"), nullptr) << "one load is still there";
    EXPECT_TRUE(moduleStillOpen());

    EXPECT_TRUE(modules.free(module));
    EXPECT_EQ(modules.proc(module, "jaqTestValue"), nullptr);
    EXPECT_FALSE(modules.free(module));
    EXPECT_FALSE(moduleStillOpen());

    const HMODULE again = modules.load("JaqTestModule.dll");
    EXPECT_NE(again, 0u);
    EXPECT_NE(again, module) << "an old handle never names a module loaded later";
    modules.free(again);
}

TEST_F(DlModulesTest, load_missingOrSystemModule_usesTheSystemSearch) {
    DlModules modules;
    EXPECT_EQ(modules.load("NoSuchModule.dll"), 0u);
    EXPECT_EQ(modules.load(""), 0u);
    EXPECT_EQ(modules.proc(0, "jaqTestValue"), nullptr);
    EXPECT_FALSE(modules.free(12345));
    const HMODULE libm = modules.load("libm.so.6");
    ASSERT_NE(libm, 0u);
    EXPECT_NE(modules.proc(libm, "cos"), nullptr);
    modules.free(libm);
}

namespace {

// Where the test module's segments end in its file: a copy cut there keeps all it loads.
std::uintmax_t segmentsEnd(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    Elf64_Ehdr header{};
    in.read(reinterpret_cast<char*>(&header), sizeof header);
    std::uintmax_t end = 0;
    for (int i = 0; i < header.e_phnum; ++i) {
        Elf64_Phdr segment{};
        in.seekg(std::streamoff(header.e_phoff + std::uint64_t(i) * sizeof segment));
        in.read(reinterpret_cast<char*>(&segment), sizeof segment);
        end = std::max<std::uintmax_t>(end, segment.p_offset + segment.p_filesz);
    }
    return end;
}

} // namespace

// An interrupted copy maps pages its file does not hold: without the check the first touch is a SIGBUS.
TEST_F(DlModulesTest, load_fileCutShortOrNoPlainFile_failsAsAMissingOneDoes) {
    const std::uintmax_t end = segmentsEnd(testModulePath());
    ASSERT_GT(end, 8192u);
    struct Case {
        const char* name;
        std::uintmax_t size;
    } cases[] = {{"header only", 64}, {"first 4 KB", 4096}, {"last byte missing", end - 1}};
    DlModules modules;
    for (const Case& c : cases) {
        const fs::path copy = root() / (std::string(c.name) + ".so");
        fs::copy_file(testModulePath(), copy);
        fs::resize_file(copy, c.size);
        EXPECT_EQ(modules.load(drivemap::windowsPath(copy)), 0u) << c.name;
    }
    const fs::path pipe = root() / "pipe.so";
    ASSERT_EQ(mkfifo(pipe.c_str(), 0600), 0);
    EXPECT_EQ(modules.load(drivemap::windowsPath(pipe)), 0u) << "a named pipe, at once";

    // Cut after its segments, only the section table is gone: nothing the loader needs.
    const fs::path whole = root() / "segments only.so";
    fs::copy_file(testModulePath(), whole);
    fs::resize_file(whole, end);
    const HMODULE module = modules.load(drivemap::windowsPath(whole));
    ASSERT_NE(module, 0u);
    EXPECT_EQ(callTestValue(modules.proc(module, "jaqTestValue")), 42);
    modules.free(module);
}
