// Deleting and renaming recordings: both work on the folder typed in the path box at that moment, ask
// nothing, report nothing, and rebuild the list afterwards.
#include "core/ansitext.h"
#include "main.h"
#include "platform/files.h"
#include "rename.h"
#include "ui/ansiqt.h"
#include "ui/qtkeyvirtualkey.h"

namespace {

// The folder of an operation: the path box's text as it is now, trimmed, with one backslash added.
std::string operationFolder(const QLineEdit* pathBox) {
    return ansi::trim(ansiText(pathBox->text())) + "\\";
}

// "%s\%s": the folder already ends in a backslash, and the file system takes the run as one.
std::string entryPath(const std::string& folder, const std::string& name) {
    return folder + "\\" + name;
}

} // namespace

void TMainForm::BtnDeleteFileClick() {
    DeleteSelectedFiles();
}

void TMainForm::LbDocListKeyDown(int key, Qt::KeyboardModifiers) {
    try {
        if (key == VK_RETURN)
            BtnReplayClick();
        else if (key == VK_DELETE)
            DeleteSelectedFiles();
    } catch (...) {
    }
}

void TMainForm::GetSelectedNames(std::vector<std::string>& names) {
    try {
        for (int row = 0; row < LbDocList->count(); ++row)
            if (LbDocList->item(row)->isSelected())
                names.push_back(ansiText(LbDocList->item(row)->text()));
    } catch (...) {
    }
}

void TMainForm::DeleteSelectedFiles() {
    try {
        std::vector<std::string> names;
        GetSelectedNames(names);
        const std::string folder = operationFolder(EdtRECPath);
        for (const std::string& name : names)
            DeleteFileA(entryPath(folder, name)); // a file that stays is listed again below
        RefreshRecordingList();
    } catch (...) {
    }
}

void TMainForm::SpeedButton2Click() {
    try {
        if (!FrmReName)
            FrmReName = new TFrmReName(this);
        const QListWidgetItem* current = LbDocList->item(LbDocList->currentRow());
        if (!current)
            return;
        const std::string oldName = ansiText(current->text());
        FrmReName->SetFileName(oldName);
        FrmReName->ShowModal();
        const std::string folder = operationFolder(EdtRECPath);
        MoveFileA(entryPath(folder, oldName), entryPath(folder, FrmReName->FNewName));
        RefreshRecordingList();
    } catch (...) {
    }
}
