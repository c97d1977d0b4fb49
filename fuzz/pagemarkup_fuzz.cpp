// Page markup from the network, as its bytes and as the browser's UTF-8 taken to GBK: the banner check and
// the exit address never crash; the address is empty or an http(s) address, trimmed, taken from the markup;
// an address between the markers comes back whole; an error word fails the check whatever surrounds it.
#include "core/ansitext.h"
#include "core/bannercheck.h"
#include "core/exitpage.h"

#include <cstdlib>
#include <fuzzer/FuzzedDataProvider.h>

namespace {

void check(bool condition) {
    if (!condition)
        std::abort();
}

bool isHttpAddress(const std::string& address) {
    const std::string lowered = ansi::lowerAscii(address);
    return lowered.starts_with("http://") || lowered.starts_with("https://");
}

void checkMarkup(const std::string& markup, const std::string& around) {
    const std::string address = ExitPageAddress(markup);
    check(address.empty() || isHttpAddress(address));
    check(address == ansi::trim(address));
    check(markup.find(address) != std::string::npos);

    if (BannerPageFailed(markup)) {
        check(BannerPageFailed(around + markup));
        check(BannerPageFailed(markup + around));
    }
    check(BannerPageFailed(markup + "NOT FOUND"));
}

// "http://" and a piece between the markers: the address is that text, trimmed, unless the piece holds
// the end marker.
void checkWrapped(const std::string& piece) {
    if (piece.find("_jaqexitpop") != std::string::npos)
        return;
    const std::string address = "http://" + piece;
    check(ExitPageAddress("<p>jaqexitpop_" + address + "_jaqexitpop</p>") == ansi::trim(address));
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
    FuzzedDataProvider input(data, size);
    const std::string around = input.ConsumeRandomLengthString(16);
    const std::string markup = input.ConsumeRemainingBytesAsString();
    checkMarkup(markup, around);
    checkMarkup(ansi::fromUtf8(markup), around);
    checkWrapped(markup);
    return 0;
}
