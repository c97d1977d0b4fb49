#pragma once
class TWebBrowser;

// Searches the banner page's body, as last copied (TWebBrowser::RefreshBody), for the error words. A passing
// page gets laid over the area with a 4-pixel overhang on every side (true); a failing one is moved out of
// sight (false). An empty address or an unreadable page leaves the browser where it is (false). Never raises.
bool CheckBannerPage(TWebBrowser* Browser, int AreaWidth, int AreaHeight);
