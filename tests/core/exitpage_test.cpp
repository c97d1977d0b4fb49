#include "core/exitpage.h"

#include <gtest/gtest.h>

namespace {

TEST(ExitPage, exitPageAddress_markupTable) {
    struct Case {
        const char* markup;
        const char* address;
    };
    const Case cases[] = {
        {"<body>jaqexitpop_http://a.example/bye_jaqexitpop</body>", "http://a.example/bye"},
        {"<body>jaqexitpop_ \t\r\nhttps://a.example/ \n_jaqexitpop</body>", "https://a.example/"},
        {"<body><div data-x=\"jaqexitpop_HTTP://A.example/_jaqexitpop\"></div></body>", "HTTP://A.example/"},
        {"<body>no markers</body>", ""},
        {"<body>jaqexitpop_http://a.example/</body>", ""},
        {"<body>http://a.example/_jaqexitpop</body>", ""},
        // Only the first end marker counts, even when a later one follows the start.
        {"_jaqexitpop jaqexitpop_http://a.example/_jaqexitpop", ""},
        {"jaqexitpop__jaqexitpop", ""},
        {"jaqexitpop_   _jaqexitpop", ""},
        // The end marker's "_" may not be the start marker's last character.
        {"jaqexitpop_jaqexitpop", ""},
        {"JAQEXITPOP_http://a.example/_JAQEXITPOP", ""},
        {"jaqexitpop_ftp://a.example/_jaqexitpop", ""},
        {"jaqexitpop_C:\\Windows\\calc.exe_jaqexitpop", ""},
        {"jaqexitpop_a.example_jaqexitpop", ""},
        // Only the first start marker counts too.
        {"jaqexitpop_x jaqexitpop_http://a.example/_jaqexitpop", ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ExitPageAddress(c.markup), c.address) << c.markup;
}

} // namespace
