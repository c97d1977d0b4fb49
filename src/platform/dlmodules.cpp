#include "dlmodules.h"
#include "core/ansitext.h"
#include "drivemap.h"
#include "files.h"
#include "sharedobjectfile.h"
#include <dlfcn.h>

namespace {

std::string sharedObjectName(const std::string& fileName) {
    const std::size_t n = fileName.size();
    if (n >= 4 && ansi::lowerAscii(fileName.substr(n - 4)) == ".dll")
        return fileName.substr(0, n - 4) + ".so";
    return fileName;
}

// A file that is not whole fails to load, as a missing one does.
void* openFile(const std::optional<std::filesystem::path>& host) {
    return host && isWholeSharedObject(*host) ? dlopen(host->c_str(), RTLD_NOW | RTLD_LOCAL) : nullptr;
}

void* openLibrary(const std::string& fileName) {
    const std::string name = sharedObjectName(fileName);
    // On the UTF-8 form: the second byte of a GBK character may be a backslash.
    const bool hasFolder = ansi::toUtf8(name).find_first_of("\\/:") != std::string::npos;
    if (hasFolder)
        return openFile(drivemap::hostPath(name));
    const std::string local = ProgramFolder() + name;
    if (FileExists(local))
        if (void* library = openFile(drivemap::hostPath(local)))
            return library;
    return dlopen(ansi::toUtf8(name).c_str(), RTLD_NOW | RTLD_LOCAL);
}

} // namespace

DlModules::~DlModules() {
    for (auto& [handle, module] : m_modules)
        for (; module.loads > 0; --module.loads)
            dlclose(module.library);
}

HMODULE DlModules::load(const std::string& fileName) {
    if (fileName.empty())
        return 0;
    void* library = openLibrary(fileName);
    if (!library)
        return 0;
    std::lock_guard lock(m_mutex);
    // dlopen gives the same handle for a module that is already open, and counts the opens itself.
    for (auto& [handle, module] : m_modules) {
        if (module.library == library) {
            ++module.loads;
            return handle;
        }
    }
    const HMODULE handle = ++m_lastHandle;
    m_modules.emplace(handle, Loaded{library, 1});
    return handle;
}

FARPROC DlModules::proc(HMODULE module, const std::string& procName) {
    std::lock_guard lock(m_mutex);
    const auto it = m_modules.find(module);
    if (it == m_modules.end())
        return nullptr;
    return reinterpret_cast<FARPROC>(dlsym(it->second.library, procName.c_str()));
}

BOOL DlModules::free(HMODULE module) {
    std::lock_guard lock(m_mutex);
    const auto it = m_modules.find(module);
    if (it == m_modules.end())
        return 0;
    dlclose(it->second.library);
    if (--it->second.loads == 0)
        m_modules.erase(it);
    return 1;
}
