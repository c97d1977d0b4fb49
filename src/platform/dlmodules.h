#pragma once
// Shared objects behind LoadLibraryA: a name ending in ".dll" is looked up as the same name ending in
// ".so", in the program's folder first and then by the system's search. Loads are counted per module;
// every load of a module gives the same handle, and once every load is undone the module is closed and
// its handle names nothing.
#include "wintypes.h"
#include <map>
#include <mutex>
#include <string>

class DlModules {
public:
    DlModules() = default;
    ~DlModules();
    DlModules(const DlModules&) = delete;
    DlModules& operator=(const DlModules&) = delete;

    // fileName is GBK; 0 when the module cannot be loaded.
    HMODULE load(const std::string& fileName);
    FARPROC proc(HMODULE module, const std::string& procName);
    BOOL free(HMODULE module);

private:
    struct Loaded {
        void* library;
        int loads;
    };
    std::mutex m_mutex;
    std::map<HMODULE, Loaded> m_modules;
    HMODULE m_lastHandle = 0;
};
