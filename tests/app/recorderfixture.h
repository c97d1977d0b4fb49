#pragma once
// Fixture of the recorder's program tests: the fake keyboard hook library is on offer as "HookLib.dll"
// and the recordings folder box names C:\rec. Timers are driven by calling their handlers; nothing here
// waits for the clock.
#include "apptest.h"
#include "core/inputevent.h"
#include "fakehooklib.h"
#include <string>
#include <vector>

class RecorderTest : public AppTest {
protected:
    void beforeStart() override;
    void SetUp() override;

    // GBK text into the folder box.
    void setRecPath(const std::string& path);
    // Writes bytes to a Windows path, making its folders.
    void writeFile(const std::string& windowsPath, const std::string& bytes) const;
    std::string readFile(const std::string& windowsPath) const;
    // The file's lines without their CR LF.
    std::vector<std::string> fileLines(const std::string& windowsPath) const;
    // The UTF-8 texts of a memo's lines.
    static std::vector<std::string> memoLines(const QPlainTextEdit* memo);

    void recordKey(WPARAM wParam);
    // The synthesised events so far, one short text each ("move 1,2", "button 2", "down 65", "up 65").
    std::vector<std::string> synthesised();
};

// An entry as its line in a recording file: "IsMouse,PosX,PosY,MouseAction,KeyCode,Tick".
std::string entryText(const TInputEvent& entry);
TInputEvent mouseEntry(int32_t action, int32_t tick, int32_t x = 0, int32_t y = 0);
TInputEvent keyEntry(int32_t keyCode, int32_t tick);
// GBK from UTF-8, for the expected texts.
std::string gbk(const char* utf8);
