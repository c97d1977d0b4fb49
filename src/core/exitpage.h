#pragma once
#include <string>
#include <string_view>

// The exit page's address between the first "jaqexitpop_" and the first "_jaqexitpop" of the markup,
// trimmed; empty unless both are there in that order and the address is http or https.
std::string ExitPageAddress(std::string_view gbkBodyMarkup);
