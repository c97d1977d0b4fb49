#include "core/ansitext.h"
#include "platform/messagebox.h"
#include <QApplication>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>
#include <gtest/gtest.h>

TEST(MessageBoxTest, showMessageBox_gbkText_modalBoxWithCaptionTextAndOneOkButton) {
    QString title, text;
    int buttons = -1;
    bool okButton = false;
    bool modal = false;
    // Runs inside the box's own event loop, once it is shown.
    QTimer::singleShot(0, [&] {
        QWidget* modalWidget = QApplication::activeModalWidget();
        auto* box = qobject_cast<QMessageBox*>(modalWidget);
        if (!box) {
            if (modalWidget)
                modalWidget->close();
            return;
        }
        title = box->windowTitle();
        text = box->text();
        buttons = int(box->buttons().size());
        okButton = box->button(QMessageBox::Ok) != nullptr;
        modal = box->isModal();
        box->button(QMessageBox::Ok)->click();
    });
    showMessageBox(ansi::fromUtf8("不能设置热键"));
    EXPECT_EQ(title, QStringLiteral("Vantrel助手"));
    EXPECT_EQ(text, QStringLiteral("不能设置热键"));
    EXPECT_EQ(buttons, 1);
    EXPECT_TRUE(okButton);
    EXPECT_TRUE(modal);
}
