#include "udiskmanage.h"
#include "core/webaddress.h"
#include "platform/winapi.h"
#include "recorder/main.h"

void OpenURL(const std::string& URL) {
    try {
        ShellExecuteA(MainForm ? MainForm->Handle() : 0, "open", WithWebScheme(URL), "", "", SW_SHOWNORMAL);
    } catch (...) {
    }
}
