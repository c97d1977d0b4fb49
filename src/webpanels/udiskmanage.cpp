#include "udiskmanage.h"
#include "core/webaddress.h"
#include "platform/winapi.h"
#include "ui/application.h"

void OpenURL(const std::string& URL) {
    try {
        ShellExecuteA(Application.MainFormHandle(), "open", WithWebScheme(URL), "", "", SW_SHOWNORMAL);
    } catch (...) {
    }
}
