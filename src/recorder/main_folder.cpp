// The recordings folder: opening it in the file manager, choosing another with the folder dialog, and
// Enter in the path box.
#include "core/ansitext.h"
#include "core/drives.h"
#include "dirselect.h"
#include "main.h"
#include "platform/files.h"
#include "platform/winapi.h"
#include "shared/globalparam.h"
#include "ui/ansiqt.h"
#include "ui/qtkeyvirtualkey.h"
#include "ui/shelltreeview.h"

bool TMainForm::PrepareRecordingFolder() {
    try {
        FRecFolder = ansiText(EdtRECPath->text());
        FRecDrive = DrivePart(FRecFolder);
        if (!DriveExists(FRecDrive)) {
            ShowMessage(ansi::fromUtf8("不存磁盘") + FRecDrive + ansi::fromUtf8(",请输入已存在的磁盘号。"));
            return false;
        }
        if (!DirectoryExists(FRecFolder))
            ForceDirectories(FRecFolder); // a folder that cannot be made is opened all the same
        return true;
    } catch (...) {
        LblHint->setText(QStringLiteral("请选择一个合法的文件夹名称"));
        EdtRECPath->setFocus();
        return false;
    }
}

void TMainForm::BtnOpenDirClick() {
    try {
        if (PrepareRecordingFolder())
            OpenFolderInExplorer(FRecFolder);
    } catch (...) {
    }
}

void TMainForm::SpeedButton4Click() {
    try {
        if (!FrmDirSelect)
            FrmDirSelect = new TFrmDirSelect(this);
        try {
            const std::string typed = ansiText(EdtRECPath->text());
            if (DirectoryExists(typed))
                FrmDirSelect->ShellTreeView1->setPath(typed);
        } catch (...) {
            // the tree stays where it was left
        }
        FrmDirSelect->ShowModal();
        if (!FrmDirSelect->FSelectedPath.empty()) {
            FRecFolder = FrmDirSelect->FSelectedPath;
            EdtRECPath->setText(qtText(FRecFolder));
            RefreshRecordingList();
        }
    } catch (...) {
    }
}

void TMainForm::EdtRECPathKeyDown(int key, Qt::KeyboardModifiers) {
    try {
        if (key == VK_RETURN)
            RefreshRecordingList();
    } catch (...) {
    }
}
