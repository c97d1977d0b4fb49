#include "recorderfixture.h"
#include "core/ansitext.h"
#include "ui/ansiqt.h"
#include <QTextBlock>
#include <filesystem>
#include <fstream>

void RecorderTest::beforeStart() {
    fakehooklib::install(fake());
}

void RecorderTest::SetUp() {
    AppTest::SetUp();
    setRecPath("C:\\rec");
}

void RecorderTest::setRecPath(const std::string& path) {
    form().EdtRECPath->setText(qtText(path));
}

void RecorderTest::writeFile(const std::string& windowsPath, const std::string& bytes) const {
    const std::filesystem::path host = hostPath(windowsPath);
    std::filesystem::create_directories(host.parent_path());
    std::ofstream out(host, std::ios::binary | std::ios::trunc);
    out << bytes;
    ASSERT_TRUE(out.good()) << host;
}

std::string RecorderTest::readFile(const std::string& windowsPath) const {
    return readHostFile(hostPath(windowsPath));
}

std::vector<std::string> RecorderTest::fileLines(const std::string& windowsPath) const {
    const std::string text = readFile(windowsPath);
    std::vector<std::string> lines;
    for (std::size_t start = 0; start < text.size();) {
        const std::size_t end = text.find("\r\n", start);
        if (end == std::string::npos) {
            lines.push_back(text.substr(start) + "<no CR LF>");
            break;
        }
        lines.push_back(text.substr(start, end - start));
        start = end + 2;
    }
    return lines;
}

std::vector<std::string> RecorderTest::memoLines(const QPlainTextEdit* memo) {
    std::vector<std::string> lines;
    for (QTextBlock block = memo->document()->begin(); block.isValid(); block = block.next())
        lines.push_back(block.text().toStdString());
    return lines;
}

void RecorderTest::recordKey(WPARAM wParam) {
    MSG message{form().Handle(), WM_HOOKKEY, wParam, 0};
    form().WMHookKey(message);
}

std::vector<std::string> RecorderTest::synthesised() {
    std::vector<std::string> texts;
    for (const FakeBackend::Synthesised& event : fake().synthesised) {
        switch (event.kind) {
        case FakeBackend::Synthesised::CursorPos:
            texts.push_back("move " + std::to_string(event.x) + "," + std::to_string(event.y));
            break;
        case FakeBackend::Synthesised::MouseButton:
            texts.push_back("button " + std::to_string(event.flag));
            break;
        case FakeBackend::Synthesised::KeyDown:
            texts.push_back("down " + std::to_string(event.vk));
            break;
        case FakeBackend::Synthesised::KeyUp:
            texts.push_back("up " + std::to_string(event.vk));
            break;
        }
    }
    return texts;
}

std::string entryText(const TInputEvent& e) {
    return std::to_string(e.IsMouse) + "," + std::to_string(e.PosX) + "," + std::to_string(e.PosY) + "," +
           std::to_string(e.MouseAction) + "," + std::to_string(e.KeyCode) + "," + std::to_string(e.Tick);
}

TInputEvent mouseEntry(int32_t action, int32_t tick, int32_t x, int32_t y) {
    return TInputEvent{1, x, y, action, 0, tick};
}

TInputEvent keyEntry(int32_t keyCode, int32_t tick) {
    return TInputEvent{0, 0, 0, 0, keyCode, tick};
}

std::string gbk(const char* utf8) {
    return ansi::fromUtf8(utf8);
}
