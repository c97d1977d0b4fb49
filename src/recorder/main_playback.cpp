// Playback: the replay timer performs the table's entries from entry 0 on, at most one a timer event.
#include "core/ansitext.h"
#include "core/inputevent.h"
#include "main.h"
#include "platform/winapi.h"
#include "ui/ansiqt.h"
#include "ui/ttimer.h"

namespace {

void PerformMouseEntry(const TInputEvent& entry) {
    switch (entry.MouseAction) {
    case maMove:
        SetCursorPos(entry.PosX, entry.PosY);
        break;
    case maLeftDown:
        mouse_event(MOUSEEVENTF_LEFTDOWN, 0, 0, 0, 0);
        break;
    case maLeftUp:
        mouse_event(MOUSEEVENTF_LEFTUP, 0, 0, 0, 0);
        break;
    case maRightDown:
        mouse_event(MOUSEEVENTF_RIGHTDOWN, 0, 0, 0, 0);
        break;
    case maRightUp:
        mouse_event(MOUSEEVENTF_RIGHTUP, 0, 0, 0, 0);
        break;
    default:
        break; // a wheel turn, or a value only an edited file holds
    }
}

// Only the low byte is a key; a lower-case letter is sent as its key, which is the upper-case code.
uint8_t VirtualKeyToSend(int32_t keyCode) {
    const std::string character(1, char(keyCode & 0xFF));
    if (IsLowerLetters(character))
        return uint8_t(ansi::upperAscii(character)[0]);
    return uint8_t(keyCode & 0xFF);
}

} // namespace

bool IsLowerLetters(const std::string& text) {
    for (const char c : ansi::trim(text))
        if (c < 'a' || c > 'z')
            return false;
    return true;
}

void TMainForm::BtnReplayClick() {
    try {
        RegisterStopHotKey();
        FReplaying = true;
        CurrentTick = 0;
        EventIndex = 0;
        LoadEventTable();
        TimerReplay->setEnabled(true);
    } catch (...) {
    }
}

void TMainForm::TimerReplayTimer() {
    try {
        CurrentTick = int32_t(uint32_t(CurrentTick) + 1u); // wraps round rather than overflowing
        // A recording running alongside moves the index too; nothing outside the table is ever read.
        if (EventIndex < 0 || EventIndex >= EventTableSize) {
            BtnStopReplayClick();
            return;
        }
        const TInputEvent entry = EventTable[EventIndex];
        if (entry.Tick > CurrentTick)
            return;
        if (entry.Tick == 0)
            BtnStopReplayClick(); // the end entry is still performed
        if (entry.IsMouse != 0) {
            PerformMouseEntry(entry);
            NotePlayedButton(entry.MouseAction);
        } else {
            static const std::string prefix = ansi::fromUtf8("重播按键:");
            MmHint->appendPlainText(qtText(prefix + std::to_string(entry.KeyCode)));
            MmHint->appendPlainText(qtText(prefix + char(entry.KeyCode & 0xFF)));
            const uint8_t vk = VirtualKeyToSend(entry.KeyCode);
            keybd_event(vk, 0, 0, 0);
            keybd_event(vk, 0, KEYEVENTF_KEYUP, 0);
        }
        ++EventIndex;
        // A table without an end entry ends after its last entry, as at an end entry.
        if (entry.Tick != 0 && EventIndex == EventTableSize)
            BtnStopReplayClick();
    } catch (...) {
        TimerReplay->setEnabled(false);
    }
}

void TMainForm::BtnStopReplayClick() {
    UnregisterStopHotKey();
    TimerReplay->setEnabled(false);
    TimerTime->setEnabled(false);
    ReleasePlayedButtons();
}

void TMainForm::NotePlayedButton(int32_t mouseAction) {
    if (mouseAction == maLeftDown || mouseAction == maLeftUp)
        m_leftDownByPlayback = mouseAction == maLeftDown;
    else if (mouseAction == maRightDown || mouseAction == maRightUp)
        m_rightDownByPlayback = mouseAction == maRightDown;
}

void TMainForm::ReleasePlayedButtons() {
    if (m_leftDownByPlayback)
        mouse_event(MOUSEEVENTF_LEFTUP, 0, 0, 0, 0);
    if (m_rightDownByPlayback)
        mouse_event(MOUSEEVENTF_RIGHTUP, 0, 0, 0, 0);
    m_leftDownByPlayback = m_rightDownByPlayback = false;
}
