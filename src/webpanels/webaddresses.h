#pragma once
// The publisher's pages, fixed when the program is built: "http://", the host WebHost, then the path.
// Constants, so that they hold their value from the very start, whatever else is initialised first.
// Every address is plain ASCII: 8-bit text as it stands, UTF-16 through QString::fromLatin1.

constexpr char BannerURLF[] = "http://" JAQ_WEB_HOST "/gg/w90f/?qm10";
constexpr char BannerURLN[] = "http://" JAQ_WEB_HOST "/gg/w90n/?qm10";
constexpr char BannerURLW[] = "http://" JAQ_WEB_HOST "/gg/w90w/?qm10";
constexpr char HelpPageURL[] = "http://" JAQ_WEB_HOST "/demo/qm/";
constexpr char StudioPageURL[] = "http://" JAQ_WEB_HOST "/qm/";
constexpr char HomePageURL[] = "http://" JAQ_WEB_HOST "/";
