#include "webenginemodule.h"
#include "browserengine.h"
#include "platform/sharedobjectfile.h"
#include <QCoreApplication>
#include <QString>
#include <QtGlobal>
#include <dlfcn.h>
#include <filesystem>
#include <string>

namespace {

// Beside the program, where it is built; else where the build put it, for programs built elsewhere in
// the tree (the tests).
std::filesystem::path modulePath() {
    const std::filesystem::path beside =
        std::filesystem::path(QCoreApplication::applicationDirPath().toStdString()) / JAQ_WEBENGINE_NAME;
    std::error_code ec;
    return std::filesystem::exists(beside, ec) ? beside : std::filesystem::path(JAQ_WEBENGINE_PATH);
}

CreateWebEngineProc loadModule() {
    const std::filesystem::path path = modulePath();
    std::string why = "the module " + path.string() + " is missing or damaged";
    void* module = nullptr;
    if (isWholeSharedObject(path) && !(module = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL)))
        why = dlerror();
    const auto create =
        module ? reinterpret_cast<CreateWebEngineProc>(dlsym(module, "JaqCreateWebEngine")) : nullptr;
    if (module && !create)
        why = "the module " + path.string() + " holds no engine";
    if (!create)
        qWarning("Web pages cannot be shown: %s.", why.c_str());
    return create;
}

} // namespace

std::unique_ptr<BrowserEngine> createWebEngine(QWidget* host) {
    static const CreateWebEngineProc create = loadModule();
    return std::unique_ptr<BrowserEngine>(create ? create(host) : nullptr);
}
