#include "core/ansitext.h"
#include "core/bannercheck.h"

#include <gtest/gtest.h>

namespace {

TEST(BannerCheck, bannerPageFailed_markupTable) {
    struct Case {
        std::string markup;
        bool failed;
    };
    const Case cases[] = {
        {"<body><p>welcome</p></body>", false},
        {"<body>Page NOT FOUND</body>", true},
        {"<body>Not Found</body>", true},
        {"<body>NotFound</body>", true},
        {"<body><a href=\"/x/notfound.html\">x</a></body>", true},
        {"<body><img alt=\"Not found\"></body>", true},
        {"<body><script>var s='NOT found';</script></body>", true},
        {"<body>not-found</body>", false},
        {"<body>not  found</body>", false},
        {"<body>" + ansi::fromUtf8("找不到网页") + "</body>", true},
        {"<body>" + ansi::fromUtf8("无法显示") + "</body>", true},
        {"<body>" + ansi::fromUtf8("取消") + "</body>", true},
        {"<body>" + ansi::fromUtf8("录制鼠标键盘") + "</body>", false},
        {"", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(BannerPageFailed(c.markup), c.failed) << c.markup;
}

TEST(BannerCheck, bannerPageFailed_wordAcrossCharacterBoundary_stillMatches) {
    // B0CE DEB7 A8B0 are three other characters, but their bytes hold CE DE B7 A8 ("无法").
    std::string markup = "<body>\xB0\xCE\xDE\xB7\xA8\xB0</body>";
    EXPECT_TRUE(BannerPageFailed(markup));
}

} // namespace
