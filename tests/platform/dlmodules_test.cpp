#include "platform/dlmodules.h"
#include "platform/files.h"
#include "platformtest.h"
#include <dlfcn.h>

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
