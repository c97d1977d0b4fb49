#pragma once
// Drives a real modal dialog from inside its modal loop: the action runs once a dialog of type Dialog is
// the active modal widget, so the call that shows it does not block the test. A dialog that the action
// leaves open fails the test and is closed, so that a broken dialog cannot hang the run; so does a dialog
// that never came.
#include <QApplication>
#include <QTimer>
#include <functional>
#include <gtest/gtest.h>
#include <memory>

template <typename Dialog> class WhenShown {
public:
    explicit WhenShown(std::function<void(Dialog&)> action) : m_state(std::make_shared<State>()) {
        m_state->action = std::move(action);
        poll(m_state, 100);
    }
    ~WhenShown() {
        m_state->cancelled = true;
        EXPECT_TRUE(m_state->ran) << "no " << Dialog::staticMetaObject.className() << " was shown";
    }
    WhenShown(const WhenShown&) = delete;
    WhenShown& operator=(const WhenShown&) = delete;

private:
    struct State {
        std::function<void(Dialog&)> action;
        bool ran = false;
        bool cancelled = false;
    };

    static void poll(std::shared_ptr<State> state, int triesLeft) {
        QTimer::singleShot(0, [state, triesLeft] {
            if (state->cancelled)
                return;
            auto* dialog = qobject_cast<Dialog*>(QApplication::activeModalWidget());
            if (!dialog) {
                if (triesLeft > 0)
                    poll(state, triesLeft - 1);
                return;
            }
            state->ran = true;
            state->action(*dialog);
            if (QApplication::activeModalWidget() == dialog) {
                ADD_FAILURE() << Dialog::staticMetaObject.className() << " is still open";
                dialog->Close();
            }
        });
    }

    std::shared_ptr<State> m_state;
};
