// Capture: the journal-record hook for the mouse, the keyboard hook library's key messages, the tick
// counter, the stop hot key and the save at the end of a recording.
#include "core/ansitext.h"
#include "core/inputevent.h"
#include "folderread.h"
#include "hooklibrary.h"
#include "main.h"
#include "platform/winapi.h"
#include "ui/ansiqt.h"
#include "ui/ttimer.h"
#include <QScopeGuard>
#include <QScopedValueRollback>
#include <cstring>

HHOOK JournalHook = 0;

namespace {

constexpr UINT VK_Q = 0x51;

// The MouseAction a journal message stands for; 0 for the messages that are not recorded.
int32_t MouseActionOf(UINT message) {
    switch (message) {
    case WM_MOUSEMOVE:
        return maMove;
    case WM_LBUTTONDOWN:
        return maLeftDown;
    case WM_LBUTTONUP:
        return maLeftUp;
    case WM_RBUTTONDOWN:
        return maRightDown;
    case WM_RBUTTONUP:
        return maRightUp;
    case WM_MOUSEWHEEL:
        return maWheel;
    default:
        return 0;
    }
}

} // namespace

void TMainForm::BtnStartRecClick() {
    try {
        RegisterStopHotKey();
        FReplaying = false;
        CurrentTick = 1;
        EventIndex = -1;
        std::memset(EventTable, 0, sizeof EventTable);
        TimerTime->setEnabled(true);
        TimerReplay->setEnabled(false);
        FHookLib = LoadLibraryA(HookLibName);
        const StartHookProc startHook = FindStartHook(FHookLib);
        if (!startHook)
            return;
        const uint8_t status = startHook(HWND(MmHint2->winId()), Handle());
        if (status == HookCannotStart || status == HookBadMemoHandle)
            ShowMessage(StartHookStatusText(status));
        if (FMouseHooked)
            return;
        JournalHook = SetWindowsHookExA(WH_JOURNALRECORD, JournalRecordProc, HInstance(), 0);
        if (JournalHook != 0)
            FMouseHooked = true;
        LblHint->setText(qtText(ansi::fromUtf8("开始录制鼠标键盘操作")));
    } catch (...) {
    }
}

void TMainForm::BtnStopRECClick() {
    // Removing the journal hands over the events the server took before the stop; one of them may fill
    // the table and ask for this stop again.
    if (m_stoppingRecording)
        return;
    const QScopedValueRollback stopping(m_stoppingRecording, true);
    TimerReplay->setEnabled(false);
    UnregisterStopHotKey();
    const StopHookProc stopHook = FindStopHook(FHookLib);
    if (!stopHook)
        return;
    stopHook();
    TakeSentHookKeys();
    FreeLibrary(FHookLib);
    FMouseHooked = false;
    UnhookWindowsHookEx(JournalHook);
    JournalHook = 0;
    TimerTime->setEnabled(false);
    CurrentTick = 1;
    EventIndex = -1;
    AutoSaveRecording();
}

// Moves EventIndex to the entry of a new event; false when the table is full. The event that would take
// the index EventLimit stops and saves the recording, then says so. Later ones (a hook that the stop left
// in place because no key library was loaded, or the test panel's hook) are dropped without a further
// message, and so is one that a stop under way hands over: that stop saves, and a message box from
// inside it would run its nested loop before the save.
bool TMainForm::advanceEventIndex() {
    if (EventIndex >= EventLimit)
        return false;
    if (++EventIndex < EventLimit)
        return true;
    if (!m_stoppingRecording) {
        BtnStopRECClick();
        ShowMessage(ansi::fromUtf8("超出最大录制记录"));
    }
    return false;
}

// The hot key's own Q reaches the library as it stops the recording, and the library's message for it
// comes behind the hot key's: the keys it reported before it stopped belong to this recording, and none
// may arrive after the save.
void TMainForm::TakeSentHookKeys() {
    MSG message{};
    while (PeekMessageA(&message, Handle(), WM_HOOKKEY, WM_HOOKKEY, PM_REMOVE))
        WMHookKey(message);
}

void TMainForm::TimerTimeTimer() {
    // A 32-bit counter wraps round after some 24 days instead of overflowing.
    CurrentTick = int32_t(uint32_t(CurrentTick) + 1u);
}

// Called for every pointer event of the desktop: it stores the entry in place and nothing more.
LRESULT JournalRecordProc(int code, WPARAM wParam, LPARAM lParam) {
    const LRESULT result = CallNextHookEx(JournalHook, code, wParam, lParam);
    if (code != HC_ACTION)
        return result;
    const EVENTMSG& message = *reinterpret_cast<const EVENTMSG*>(lParam);
    const int32_t action = MouseActionOf(message.message);
    if (action == 0)
        return result;
    if (!MainForm->advanceEventIndex())
        return result;
    TInputEvent& entry = EventTable[EventIndex];
    entry.IsMouse = 1;
    entry.MouseAction = action;
    if (action == maMove) {
        entry.PosX = int32_t(message.paramL);
        entry.PosY = int32_t(message.paramH);
    }
    entry.Tick = CurrentTick;
    return result;
}

void TMainForm::WMHookKey(MSG& message) {
    const uint8_t Key = uint8_t(message.wParam & 0xFF);
    static const std::string prefix = ansi::fromUtf8("按键:");
    MmHint->appendPlainText(qtText(prefix + std::to_string(Key)));
    MmHint->appendPlainText(qtText(prefix + char(Key)));
    if (!advanceEventIndex())
        return;
    TInputEvent& entry = EventTable[EventIndex];
    entry.IsMouse = 0;
    entry.KeyCode = Key;
    entry.Tick = CurrentTick;
}

void TMainForm::WMHotKey(MSG& message) {
    try {
        if (message.wParam != WPARAM(StopHotKeyId))
            return;
        if (FReplaying)
            BtnStopReplayClick();
        else
            BtnStopRECClick();
    } catch (...) {
    }
}

// The system drops a journal hook on its own (and says so with WM_CANCELJOURNAL); a recording that still
// wants the mouse puts it back.
void TMainForm::ApplicationEvents1Message(MSG& message, bool&) {
    try {
        if (message.message == WM_CANCELJOURNAL && FMouseHooked)
            JournalHook = SetWindowsHookExA(WH_JOURNALRECORD, JournalRecordProc, 0, 0);
    } catch (...) {
    }
}

void TMainForm::FormClose() {
    if (FMouseHooked)
        UnhookWindowsHookEx(JournalHook);
}

void TMainForm::RegisterStopHotKey() {
    try {
        if (RegisterHotKey(Handle(), StopHotKeyId, MOD_CONTROL | MOD_SHIFT, VK_Q) == 0)
            ShowMessage(ansi::fromUtf8("不能设置热键"));
    } catch (...) {
    }
}

void TMainForm::UnregisterStopHotKey() {
    try {
        UnregisterHotKey(Handle(), StopHotKeyId);
    } catch (...) {
    }
}

void TMainForm::AutoSaveRecording() {
    FolderRead read;
    m_stopRead = &read;
    const auto done = qScopeGuard([this] { m_stopRead = nullptr; });
    try {
        FLastFileName = NextRecordingFileName();
        SaveEventTable(FLastFileName);
        LblHint->setText(qtText(ansi::fromUtf8("自动保存鼠标键盘为") + FLastFileName));
        RefreshRecordingList();
    } catch (...) {
    }
}
