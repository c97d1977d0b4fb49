#pragma once
// A push button as the layouts have them: with the focus, Space or Enter without a modifier presses it.
#include <QPushButton>

class TButton : public QPushButton {
    Q_OBJECT
public:
    TButton(const QString& caption, QWidget* parent) : QPushButton(caption, parent) {}

protected:
    void keyPressEvent(QKeyEvent* event) override;
};
