#include "webaddresses.h"

namespace {
std::string onWebHost(const char* path) {
    return std::string("http://") + JAQ_WEB_HOST + path;
}
} // namespace

const std::string BannerURLF = onWebHost("/gg/w90f/?qm10");
const std::string BannerURLN = onWebHost("/gg/w90n/?qm10");
const std::string BannerURLW = onWebHost("/gg/w90w/?qm10");
const std::string HelpPageURL = onWebHost("/demo/qm/");
const std::string StudioPageURL = onWebHost("/qm/");
const std::string HomePageURL = onWebHost("/");
