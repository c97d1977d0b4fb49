#pragma once
#include <string>

// Opens the address (GBK) in the default browser, putting "http://" in front of one that holds no "://".
// Failures pass unnoticed.
void OpenURL(const std::string& URL);
