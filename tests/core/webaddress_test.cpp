#include "core/webaddress.h"

#include <gtest/gtest.h>

namespace {

TEST(WebAddress, withWebScheme_addsHttpOnlyWithoutSchemeSeparator) {
    struct Case {
        const char* in;
        const char* out;
    };
    const Case cases[] = {
        {"www.example.com/qm/", "http://www.example.com/qm/"},
        {"https://a.example/", "https://a.example/"},
        {"ftp://a.example/", "ftp://a.example/"},
        {"a.example/?u=x://y", "a.example/?u=x://y"},
        {" a.example", "http:// a.example"},
        {"", "http://"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(WithWebScheme(c.in), c.out) << c.in;
}

TEST(WebAddress, isWebAddress_httpOrHttpsInAnyCase) {
    struct Case {
        const char* text;
        bool web;
    };
    const Case cases[] = {
        {"http://a.example/", true},
        {"HTTPS://a.example/", true},
        {"hTtP://x", true},
        {"ftp://a.example/", false},
        {"file:///etc/passwd", false},
        {"C:\\x.exe", false},
        {" http://a.example", false},
        {"http:/a", false},
        {"https:", false},
        {"", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(IsWebAddress(c.text), c.web) << c.text;
}

} // namespace
