// The rename, new-folder and folder dialogs on their own, driven inside their modal loops.
#include "apptest.h"
#include "core/ansitext.h"
#include "core/failure.h"
#include "recorder/addPath.h"
#include "recorder/dirselect.h"
#include "recorder/rename.h"
#include "ui/ansiqt.h"
#include "ui/picturebutton.h"
#include "ui/scrollbox.h"
#include "ui/shelltreeview.h"
#include "whilemodal.h"
#include <QMenu>
#include <QTest>
#include <QTimer>
#include <algorithm>
#include <fstream>

namespace fs = std::filesystem;

namespace {

const std::string chooseAPath = ansi::fromUtf8("请选择一个路径");
const std::string enterAFolder = ansi::fromUtf8("请输入一个文件夹");

void press(QWidget* widget, Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
    QTest::keyClick(widget, key, modifiers);
}

// The tree reads folders on a thread of its own: wait until the row below the selection shows name.
bool waitForRowBelow(ShellTreeView* tree, const QString& name) {
    return QTest::qWaitFor([&] { return tree->indexBelow(tree->currentIndex()).data().toString() == name; },
                           20000);
}

} // namespace

class DialogsTest : public AppTest {
protected:
    TFrmReName& renameDialog() {
        if (!m_rename)
            m_rename = new TFrmReName(&form());
        return *m_rename;
    }
    TFrmDirSelect& folderDialog() {
        if (!FrmDirSelect)
            FrmDirSelect = new TFrmDirSelect(&form());
        return *FrmDirSelect;
    }
    // Opens the rename dialog on name and runs action inside it; returns FNewName.
    std::string renameWith(const std::string& name, std::function<void(TFrmReName&)> action) {
        renameDialog().SetFileName(name);
        WhenShown<TFrmReName> shown(std::move(action));
        renameDialog().ShowModal();
        return renameDialog().FNewName;
    }
    // A folder made on drive C: for the tree to show.
    fs::path makeFolder(const std::string& windowsPath) {
        std::string relative = windowsPath.substr(3);
        std::replace(relative.begin(), relative.end(), '\\', '/');
        const fs::path host = hostPath("C:\\") / relative;
        fs::create_directories(host);
        return host;
    }
    // Opens the new-folder dialog from the folder dialog, runs inner inside it, then closes the folder
    // dialog with Cancel.
    void addFolder(std::function<void(TFormAddPath&)> inner) {
        WhenShown<TFrmDirSelect> outer([&](TFrmDirSelect& dialog) {
            WhenShown<TFormAddPath> addPath(inner);
            dialog.BtnAddPath->click();
            dialog.BtnCancel->click();
        });
        folderDialog().ShowModal();
    }

private:
    QPointer<TFrmReName> m_rename;
};

// --- rename dialog

TEST_F(DialogsTest, TFrmReName_enterWithAnyModifier_actsAsOK) {
    for (Qt::KeyboardModifiers modifiers : {Qt::NoModifier, Qt::ShiftModifier, Qt::ControlModifier}) {
        for (Qt::Key key : {Qt::Key_Return, Qt::Key_Enter}) {
            SCOPED_TRACE(std::to_string(key) + " " + std::to_string(int(modifiers)));
            EXPECT_EQ(renameWith("1.txt",
                                 [&](TFrmReName& d) {
                                     d.EdtName->setText("2.txt");
                                     press(d.EdtName, key, modifiers);
                                 }),
                      "2.txt");
        }
    }
}

TEST_F(DialogsTest, TFrmReName_textOfTheBox_handedBackUntrimmed) {
    struct Case {
        const char* typed;
        const char* handed;
    };
    const Case cases[] = {{" a.txt ", " a.txt "}, {"", ""}, {"a\\b", "a\\b"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        EXPECT_EQ(renameWith("1.txt",
                             [&](TFrmReName& d) {
                                 d.EdtName->setText(c.typed);
                                 d.BtnConfirm->click();
                             }),
                  c.handed);
    }
}

TEST_F(DialogsTest, TFrmReName_chineseName_roundTripsAsGbk) {
    const std::string name = ansi::fromUtf8("录制一.txt");
    std::string shown;
    EXPECT_EQ(renameWith(name,
                         [&](TFrmReName& d) {
                             shown = d.EdtName->text().toStdString();
                             d.BtnConfirm->click();
                         }),
              name);
    EXPECT_EQ(shown, "录制一.txt");
}

TEST_F(DialogsTest, TFrmReName_escapeAndOtherKeys_closeNothing) {
    EXPECT_EQ(renameWith("1.txt",
                         [&](TFrmReName& d) {
                             d.EdtName->setText("2.txt");
                             press(d.EdtName, Qt::Key_Escape);
                             press(d.EdtName, Qt::Key_Delete);
                             EXPECT_TRUE(d.isVisible());
                             d.BtnClose->click();
                         }),
              "1.txt");
}

TEST_F(DialogsTest, TFrmReName_shown_focusInTheNameBoxAndLaidOutAsDesigned) {
    renameWith("1.txt", [&](TFrmReName& d) {
        EXPECT_EQ(d.focusWidget(), d.EdtName);
        d.BtnConfirm->click();
    });
    TFrmReName& d = renameDialog();
    EXPECT_EQ(d.windowTitle(), QStringLiteral("重命名"));
    EXPECT_EQ(d.size(), QSize(326, 118));
    EXPECT_EQ(d.Label1->text(), QStringLiteral("名称"));
    EXPECT_EQ(d.EdtName->geometry(), QRect(76, 38, 171, 22));
    EXPECT_EQ(d.BtnConfirm->geometry(), QRect(103, 67, 57, 26));
    EXPECT_EQ(d.BtnClose->geometry(), QRect(166, 67, 57, 26));
    // The controls lie above the frame, not under it.
    for (QWidget* control : std::initializer_list<QWidget*>{d.EdtName, d.BtnConfirm, d.BtnClose})
        EXPECT_EQ(d.childAt(control->geometry().center()), control) << control->metaObject()->className();
}

// --- new-folder dialog

TEST_F(DialogsTest, TFormAddPath_blankName_refusedAndStaysOpen) {
    addFolder([&](TFormAddPath& d) {
        for (const char* blank : {"", "   ", "\t"}) {
            SCOPED_TRACE(blank);
            d.EdtName->setText(blank);
            d.BtnConfirm->click();
            EXPECT_TRUE(d.isVisible());
            EXPECT_FALSE(d.FConfirmed);
            EXPECT_EQ(d.FFolderName, "");
            EXPECT_EQ(d.focusWidget(), d.EdtName);
        }
        d.BtnClose->click();
    });
    EXPECT_EQ(messageBoxes(), (std::vector<std::string>{enterAFolder, enterAFolder, enterAFolder}));
}

TEST_F(DialogsTest, TFormAddPath_okCloseAndCloseBox_setTheFieldsAsTheyShould) {
    addFolder([](TFormAddPath& d) {
        d.EdtName->setText("  new one  ");
        press(d.EdtName, Qt::Key_Return);
    });
    ASSERT_FALSE(FormAddPath.isNull());
    EXPECT_TRUE(FormAddPath->FConfirmed);
    EXPECT_EQ(FormAddPath->FFolderName, "new one");
    EXPECT_EQ(FormAddPath->parent(), FrmDirSelect.data());

    // The close box leaves the fields as they were.
    addFolder([](TFormAddPath& d) { d.close(); });
    EXPECT_TRUE(FormAddPath->FConfirmed);
    EXPECT_EQ(FormAddPath->FFolderName, "new one");

    addFolder([](TFormAddPath& d) {
        d.EdtName->setText("other");
        d.BtnClose->click();
    });
    EXPECT_FALSE(FormAddPath->FConfirmed);
    EXPECT_EQ(FormAddPath->FFolderName, "new one");
}

TEST_F(DialogsTest, TFormAddPath_secondOpening_showsThePreviousName) {
    addFolder([](TFormAddPath& d) {
        d.EdtName->setText("keep");
        d.BtnConfirm->click();
    });
    std::string shown;
    addFolder([&](TFormAddPath& d) {
        shown = ansiText(d.EdtName->text());
        d.BtnClose->click();
    });
    EXPECT_EQ(shown, "keep");
}

// --- folder dialog

TEST_F(DialogsTest, BtnConfirmClick_noFolderSelected_warnsAndHandsBackEmpty) {
    folderDialog().FSelectedPath = "C:\\earlier";
    WhenShown<TFrmDirSelect> shown([](TFrmDirSelect& d) { d.BtnConfirm->click(); });
    folderDialog().ShowModal();
    EXPECT_EQ(messageBoxes(), std::vector<std::string>{chooseAPath});
    EXPECT_EQ(folderDialog().FSelectedPath, "");
    EXPECT_FALSE(folderDialog().isVisible());
}

TEST_F(DialogsTest, BtnConfirmClick_folderOrDriveSelected_handsBackTheTreePath) {
    makeFolder("C:\\Rec\\Sub");
    struct Case {
        const char* typed;
        const char* treeAfter;
    };
    const Case cases[] = {
        {"C:\\Rec\\Sub", "C:\\Rec\\Sub"}, // no backslash added
        {"c:\\rec\\sub", "C:\\Rec\\Sub"}, // the folder's own spelling
        {"C:\\", "C:\\"},                 // a drive root ends in one
    };
    for (const auto& [given, handed] : cases) {
        SCOPED_TRACE(given);
        folderDialog().ShellTreeView1->setPath(given);
        WhenShown<TFrmDirSelect> shown([](TFrmDirSelect& d) { d.BtnConfirm->click(); });
        folderDialog().ShowModal();
        EXPECT_EQ(folderDialog().FSelectedPath, handed);
    }
    EXPECT_TRUE(messageBoxes().empty());
}

TEST_F(DialogsTest, ShellTreeView1DblClick_onAFolder_actsAsOK) {
    makeFolder("C:\\Rec");
    folderDialog().ShellTreeView1->setPath("C:\\Rec");
    WhenShown<TFrmDirSelect> shown([](TFrmDirSelect& d) {
        ShellTreeView* tree = d.ShellTreeView1;
        const QPoint at = tree->visualRect(tree->currentIndex()).center();
        QTest::mouseDClick(tree->viewport(), Qt::LeftButton, Qt::NoModifier, at);
    });
    folderDialog().ShowModal();
    EXPECT_EQ(folderDialog().FSelectedPath, "C:\\Rec");
}

TEST_F(DialogsTest, BtnCancelClick_afterAnOK_keepsTheEarlierPath) {
    makeFolder("C:\\Rec");
    makeFolder("C:\\Other");
    folderDialog().ShellTreeView1->setPath("C:\\Rec");
    {
        WhenShown<TFrmDirSelect> shown([](TFrmDirSelect& d) { d.BtnConfirm->click(); });
        folderDialog().ShowModal();
    }
    folderDialog().ShellTreeView1->setPath("C:\\Other");
    {
        WhenShown<TFrmDirSelect> shown([](TFrmDirSelect& d) { d.BtnCancel->click(); });
        folderDialog().ShowModal();
    }
    EXPECT_EQ(folderDialog().FSelectedPath, "C:\\Rec");
}

TEST_F(DialogsTest, EdtPathKeyDown_enter_movesTheTreeOnlyToAnExistingFolder) {
    makeFolder("C:\\Rec\\Sub");
    struct Case {
        const char* typed;
        const char* treeAfter;
    };
    const Case cases[] = {
        {"C:\\Rec\\Sub", "C:\\Rec\\Sub"},
        {"C:\\Rec\\Sub\\", "C:\\Rec\\Sub"}, // handed over with a doubled backslash
        {"C:\\Missing", "C:\\Rec"},         // stays where it was
        {"\\\\server\\share", "C:\\Rec"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        folderDialog().ShellTreeView1->setPath("C:\\Rec");
        WhenShown<TFrmDirSelect> shown([&](TFrmDirSelect& d) {
            d.EdtPath->setText(c.typed);
            press(d.EdtPath, Qt::Key_Return);
            EXPECT_EQ(d.ShellTreeView1->Path(), c.treeAfter);
            EXPECT_EQ(ansiText(d.EdtPath->text()), c.typed);
            d.BtnCancel->click();
        });
        folderDialog().ShowModal();
    }
    EXPECT_TRUE(messageBoxes().empty());
}

TEST_F(DialogsTest, ShellTreeView1KeyDown_navigationKey_pathBoxShowsTheFolderBeforeTheKey) {
    makeFolder("C:\\A");
    makeFolder("C:\\B");
    folderDialog().ShellTreeView1->setPath("C:\\A");
    WhenShown<TFrmDirSelect> shown([](TFrmDirSelect& d) {
        EXPECT_EQ(ansiText(d.EdtPath->text()), ""); // empty on the first opening
        ASSERT_TRUE(waitForRowBelow(d.ShellTreeView1, "B"));
        press(d.ShellTreeView1, Qt::Key_Down);
        EXPECT_EQ(d.ShellTreeView1->Path(), "C:\\B");
        EXPECT_EQ(ansiText(d.EdtPath->text()), "C:\\A");
        d.BtnCancel->click();
    });
    folderDialog().ShowModal();
}

TEST_F(DialogsTest, ShellTreeView1MouseDown_anyButton_pathBoxShowsTheFolderUnderThePointer) {
    makeFolder("C:\\A");
    makeFolder("C:\\B");
    for (Qt::MouseButton button : {Qt::LeftButton, Qt::RightButton}) {
        SCOPED_TRACE(int(button));
        folderDialog().ShellTreeView1->setPath("C:\\A");
        WhenShown<TFrmDirSelect> shown([&](TFrmDirSelect& d) {
            ShellTreeView* tree = d.ShellTreeView1;
            ASSERT_TRUE(waitForRowBelow(tree, "B"));
            const QModelIndex b = tree->indexBelow(tree->currentIndex());
            QTest::mousePress(tree->viewport(), button, Qt::NoModifier, tree->visualRect(b).center());
            QTest::mouseRelease(tree->viewport(), button, Qt::NoModifier, tree->visualRect(b).center());
            EXPECT_EQ(tree->Path(), "C:\\B");
            EXPECT_EQ(ansiText(d.EdtPath->text()), "C:\\B");
            d.BtnCancel->click();
        });
        folderDialog().ShowModal();
    }
}

TEST_F(DialogsTest, ShellTreeView1MouseDown_middleButtonOrCtrl_selectsLikeThePlainButtonsOnly) {
    makeFolder("C:\\A");
    makeFolder("C:\\B");
    struct Case {
        Qt::MouseButton button;
        Qt::KeyboardModifiers modifiers;
        bool onB; // pressed on B, else on the selected A
        const char* treeAfter;
    } cases[] = {
        {Qt::MiddleButton, Qt::NoModifier, true, "C:\\A"},     // the middle button selects nothing
        {Qt::LeftButton, Qt::ControlModifier, false, "C:\\A"}, // Ctrl+click never deselects
        {Qt::RightButton, Qt::ControlModifier, false, "C:\\A"},
        {Qt::LeftButton, Qt::ControlModifier, true, "C:\\B"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(int(c.button)) + " " + std::to_string(int(c.modifiers)) + " " +
                     c.treeAfter);
        folderDialog().ShellTreeView1->setPath("C:\\A");
        WhenShown<TFrmDirSelect> shown([&](TFrmDirSelect& d) {
            ShellTreeView* tree = d.ShellTreeView1;
            ASSERT_TRUE(waitForRowBelow(tree, "B"));
            const QModelIndex at = c.onB ? tree->indexBelow(tree->currentIndex()) : tree->currentIndex();
            d.EdtPath->clear();
            QTest::mouseClick(tree->viewport(), c.button, c.modifiers, tree->visualRect(at).center());
            EXPECT_EQ(tree->Path(), c.treeAfter);
            EXPECT_EQ(ansiText(d.EdtPath->text()), c.treeAfter); // every press copies the path
            d.BtnCancel->click();
        });
        folderDialog().ShowModal();
    }
}

TEST_F(DialogsTest, ShellTreeViewSetPath_beforeTheFoldersOnTheWayAreRead_bringsTheFolderIntoViewOnceRead) {
    for (int i = 0; i < 200; ++i)
        makeFolder("C:\\Many\\f" + std::to_string(1000 + i));
    // A fresh tree, nothing read below the drives, given the folder before it is shown, as Choose path does.
    ShellTreeView* tree = folderDialog().ShellTreeView1;
    tree->setPath("C:\\Many\\f1150");
    folderDialog().show();
    const QPersistentModelIndex many = tree->currentIndex().parent();
    auto inView = [tree] {
        const QRect row = tree->visualRect(tree->currentIndex());
        return row.isValid() && tree->viewport()->rect().contains(row);
    };
    EXPECT_TRUE(QTest::qWaitFor([&] { return tree->model()->rowCount(many) == 200 && inView(); }, 20000));
    EXPECT_EQ(tree->Path(), "C:\\Many\\f1150");
    folderDialog().hide();
}

TEST_F(DialogsTest, ShellTreeViewPath_hostFolderAWindowsPathReadsOtherwise_isEmpty) {
    const fs::path plain = makeFolder("C:\\Plain");
    for (const char* odd : {"x\\y", "dot.", "CON"})
        fs::create_directories(plain / odd);
    ShellTreeView* tree = folderDialog().ShellTreeView1;
    tree->setPath("C:\\Plain");
    tree->expand(tree->currentIndex());
    const QModelIndex folder = tree->currentIndex();
    ASSERT_TRUE(QTest::qWaitFor([&] { return tree->model()->rowCount(folder) == 3; }, 20000));
    for (int row = 0; row < 3; ++row) {
        EXPECT_TRUE(tree->isRowHidden(row, folder)) << row; // left out, as the listings leave them out
        tree->setCurrentIndex(tree->model()->index(row, 0, folder));
        EXPECT_EQ(tree->Path(), "") << tree->currentIndex().data().toString().toStdString();
    }
}

TEST_F(DialogsTest, BtnAddPathClick_names_makeTheFolderAndMoveTheTreeThere) {
    makeFolder("C:\\Rec");
    makeFolder("C:\\Rec\\Old");
    struct Case {
        const char* selected;
        const char* name;
        const char* treeAfter;
    } cases[] = {
        {"C:\\Rec", "a\\b", "C:\\Rec\\a\\b"},    // both folders made
        {"C:\\", "Top", "C:\\Top"},              // "C:\\\Top": the run is one separator
        {"C:\\Rec", "Old", "C:\\Rec\\Old"},      // exists already: nothing made
        {"C:\\Rec", "x y", "C:\\Rec\\x y"},      // inner blanks pass
        {"C:\\Rec", "dots. .", "C:\\Rec\\dots"}, // trailing dots dropped as Windows does
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        folderDialog().ShellTreeView1->setPath(c.selected);
        std::string treeAfter;
        WhenShown<TFrmDirSelect> outer([&](TFrmDirSelect& d) {
            {
                WhenShown<TFormAddPath> addPath([&](TFormAddPath& a) {
                    a.EdtName->setText(c.name);
                    a.BtnConfirm->click();
                });
                d.BtnAddPath->click();
            }
            treeAfter = d.ShellTreeView1->Path();
            EXPECT_EQ(ansiText(d.EdtPath->text()), ""); // left as it was
            d.BtnCancel->click();
        });
        folderDialog().ShowModal();
        EXPECT_EQ(treeAfter, c.treeAfter);
        EXPECT_TRUE(fs::is_directory(hostPath(c.treeAfter)));
    }
    EXPECT_TRUE(messageBoxes().empty());
}

TEST_F(DialogsTest, BtnAddPathClick_noFolderSelected_makesItAtTheCurrentDriveRoot) {
    // The current directory on drive C:, so that "\name" lands in this test's drive.
    const fs::path saved = fs::current_path();
    fs::current_path(hostPath("C:\\"));
    addFolder([](TFormAddPath& d) {
        d.EdtName->setText("AtRoot");
        d.BtnConfirm->click();
    });
    fs::current_path(saved);
    EXPECT_TRUE(fs::is_directory(hostPath("C:\\AtRoot")));
}

TEST_F(DialogsTest, BtnAddPathClick_newFolderDialogClosedByCloseBox_makesThePreviousNameAgain) {
    makeFolder("C:\\One");
    makeFolder("C:\\Two");
    folderDialog().ShellTreeView1->setPath("C:\\One");
    addFolder([](TFormAddPath& d) {
        d.EdtName->setText("again");
        d.BtnConfirm->click();
    });
    folderDialog().ShellTreeView1->setPath("C:\\Two");
    addFolder([](TFormAddPath& d) { d.close(); });
    EXPECT_TRUE(fs::is_directory(hostPath("C:\\One\\again")));
    EXPECT_TRUE(fs::is_directory(hostPath("C:\\Two\\again")));
}

TEST_F(DialogsTest, TFrmDirSelect_firstOpening_treeHasTheFocusAndTheDrivesOnTop) {
    WhenShown<TFrmDirSelect> shown([](TFrmDirSelect& d) {
        EXPECT_EQ(d.focusWidget(), d.ShellTreeView1);
        EXPECT_EQ(d.ShellTreeView1->Path(), "");
        d.BtnCancel->click();
    });
    folderDialog().ShowModal();
    ShellTreeView* tree = folderDialog().ShellTreeView1;
    auto tops = [tree] {
        QStringList names;
        for (int row = 0; row < tree->model()->rowCount(tree->rootIndex()); ++row)
            names << tree->model()->index(row, 0, tree->rootIndex()).data().toString();
        return names;
    };
    EXPECT_TRUE(QTest::qWaitFor([&] { return tops().size() == 2 && tops().front() == "C:\\"; }, 20000));
    EXPECT_EQ(tops(), (QStringList{"C:\\", "Z:\\"}));
    EXPECT_EQ(folderDialog().windowTitle(), QStringLiteral("文件夹选择"));
    EXPECT_EQ(folderDialog().PopupMenu1->actions().size(), 2);
}

TEST_F(DialogsTest, TFrmDirSelect_layout_treeFillsTheFrameBetweenPathBarAndButtons) {
    TFrmDirSelect& d = folderDialog();
    d.show();
    QApplication::processEvents();
    // The frame: 10 pixels on the left, 14 on the right, 15 on top, 11 below.
    EXPECT_EQ(d.SbCenter->mapTo(&d, QPoint(0, 0)), QPoint(10, 15));
    EXPECT_EQ(d.SbCenter->size(), QSize(389, 303));
    EXPECT_EQ(d.Panel1->geometry(), QRect(0, 0, 389, 41));
    EXPECT_EQ(d.ShellTreeView1->geometry(), QRect(0, 41, 389, 226));
    EXPECT_EQ(d.ScrollBox1->geometry(), QRect(0, 267, 389, 36));
    EXPECT_EQ(d.BtnConfirm->geometry(), QRect(219, 4, 57, 26));
    d.hide();
}

TEST_F(DialogsTest, BtnAddPathClick_folderThatCannotBeMade_treeStaysAndNothingIsShown) {
    makeFolder("C:\\Rec");
    const QString names[] = {
        QString(300, 'n'), // longer than a folder name may be
        "x:y*z?",          "a<b>", "p|q", "CON", "lpt1.txt", "emoji\U0001F600",
    };
    for (const QString& name : names) {
        SCOPED_TRACE(name.toStdString());
        folderDialog().ShellTreeView1->setPath("C:\\Rec");
        std::string treeAfter;
        WhenShown<TFrmDirSelect> outer([&](TFrmDirSelect& d) {
            {
                WhenShown<TFormAddPath> addPath([&](TFormAddPath& a) {
                    a.EdtName->setText(name);
                    a.BtnConfirm->click();
                });
                d.BtnAddPath->click();
            }
            treeAfter = d.ShellTreeView1->Path();
            EXPECT_TRUE(d.isVisible());
            d.BtnCancel->click();
        });
        folderDialog().ShowModal();
        EXPECT_EQ(treeAfter, "C:\\Rec");
        EXPECT_TRUE(fs::is_empty(hostPath("C:\\Rec")));
    }
    EXPECT_TRUE(messageBoxes().empty());
}

TEST_F(DialogsTest, TModalForms_titleBar_standardWithMinimiseAndMaximiseBoxes) {
    const Qt::WindowFlags wanted = Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                                   Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint |
                                   Qt::WindowCloseButtonHint;
    addFolder([](TFormAddPath& d) { d.BtnClose->click(); });
    for (QWidget* dialog :
         std::initializer_list<QWidget*>{&renameDialog(), &folderDialog(), FormAddPath.data()}) {
        SCOPED_TRACE(dialog->metaObject()->className());
        EXPECT_EQ(dialog->windowType(),
                  Qt::Window); // a dialog type loses the boxes with most window managers
        EXPECT_EQ(dialog->windowFlags() & wanted, wanted);
    }
}

// --- the folder tree itself

TEST_F(DialogsTest, ShellTreeViewSetPath_unresolvablePath_raisesAndKeepsTheSelection) {
    makeFolder("C:\\Rec");
    std::ofstream(hostPath("C:\\Rec") / "file.txt") << "x";
    ShellTreeView* tree = folderDialog().ShellTreeView1;
    tree->setPath("C:\\Rec");
    for (const char* path : {"C:\\Missing", "C:\\Rec\\file.txt", "Q:\\", "\\\\server\\share", ""}) {
        SCOPED_TRACE(path);
        EXPECT_THROW(tree->setPath(path), Failure);
        EXPECT_EQ(tree->Path(), "C:\\Rec");
    }
}

TEST_F(DialogsTest, ShellTreeView_folderMadeOnDisk_showsUpByItself) {
    makeFolder("C:\\Watched");
    ShellTreeView* tree = folderDialog().ShellTreeView1;
    tree->setPath("C:\\Watched");
    tree->expand(tree->currentIndex());
    const QModelIndex watched = tree->currentIndex();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !tree->model()->canFetchMore(watched); }, 20000));
    makeFolder("C:\\Watched\\Later");
    EXPECT_TRUE(QTest::qWaitFor(
        [&] {
            return tree->model()->rowCount(watched) == 1 &&
                   tree->model()->index(0, 0, watched).data().toString() == "Later";
        },
        20000));
}

TEST_F(DialogsTest, ShellTreeViewContextMenu_open_showsTheFolderUnderThePointerInTheFileManager) {
    makeFolder("C:\\A");
    makeFolder("C:\\B");
    ShellTreeView* tree = folderDialog().ShellTreeView1;
    folderDialog().show();
    tree->setPath("C:\\A");
    ASSERT_TRUE(waitForRowBelow(tree, "B"));
    const QPoint at = tree->visualRect(tree->indexBelow(tree->currentIndex())).center();
    QTimer::singleShot(0, [] {
        auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        ASSERT_NE(menu, nullptr);
        ASSERT_EQ(menu->actions().size(), 1);
        EXPECT_EQ(menu->actions()[0]->text(), QStringLiteral("打开"));
        menu->actions()[0]->trigger();
        menu->close();
    });
    QTest::mouseClick(tree->viewport(), Qt::RightButton, Qt::NoModifier, at);
    QContextMenuEvent event(QContextMenuEvent::Mouse, at, tree->viewport()->mapToGlobal(at));
    QApplication::sendEvent(tree->viewport(), &event);
    ASSERT_EQ(fake().shellCalls.size(), 1u);
    EXPECT_EQ(fake().shellCalls[0].file, "explorer.exe");
    EXPECT_EQ(fake().shellCalls[0].parameters, "C:\\B");
    folderDialog().hide();
}

TEST_F(DialogsTest, ShellTreeViewPath_folderNameTheCodePageCannotHold_isEmpty) {
    const fs::path odd = makeFolder("C:\\Plain") / "\xF0\x9F\x99\x82"; // an emoji
    fs::create_directories(odd);
    ShellTreeView* tree = folderDialog().ShellTreeView1;
    tree->setPath("C:\\Plain");
    tree->expand(tree->currentIndex());
    const QModelIndex plain = tree->currentIndex();
    ASSERT_TRUE(QTest::qWaitFor([&] { return tree->model()->rowCount(plain) == 1; }, 20000));
    EXPECT_TRUE(tree->isRowHidden(0, plain));
    tree->setCurrentIndex(tree->model()->index(0, 0, plain));
    EXPECT_EQ(tree->Path(), "");
    tree->setCurrentIndex(plain);
    EXPECT_EQ(tree->Path(), "C:\\Plain");
}
