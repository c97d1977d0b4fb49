#pragma once
// The publisher's pages, fixed when the program is built: "http://", the host WebHost, then the path.
// Every address is plain ASCII, so it serves as 8-bit text and, through QString::fromLatin1, as UTF-16.
#include <string>

extern const std::string BannerURLF;
extern const std::string BannerURLN;
extern const std::string BannerURLW;
extern const std::string HelpPageURL;
extern const std::string StudioPageURL;
extern const std::string HomePageURL;
