#pragma once
// The banner page check on the body's markup (GBK bytes).
#include <string>
#include <string_view>

// Bytes 0x41..0x5A become small letters; nothing else changes.
std::string LowerBytes(std::string_view gbk);

// True when the lower-cased markup contains one of the error words.
bool BannerPageFailed(std::string_view gbkBodyMarkup);
