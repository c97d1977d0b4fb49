#pragma once
// The exit page with the wait for the page's body given, so that a test on a busy machine can give the
// engine longer; OpenExitPage (globalparam.h) waits 200 ms.
#include <chrono>
#include <string>

class TWebBrowser;

void OpenExitPageWithin(TWebBrowser* Browser, const std::string& DefaultURL,
                        std::chrono::milliseconds BodyWait);
