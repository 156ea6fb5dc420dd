#pragma once

#include <QPointer>
#include <QString>
#include <QWidget>

#include <gtest/gtest.h>

// A window a test opens, finds controls in by name and deletes at its end, closed or not.
template <typename Window> class WindowUnderTest {
public:
    ~WindowUnderTest() { destroy(); }

    Window& open(Window* created) {
        window = created;
        window->show();
        return *window;
    }
    void destroy() {
        if (window)
            window->setAttribute(Qt::WA_DeleteOnClose, false);
        delete window.data();
    }
    template <typename Control> Control* control(const QString& name) const {
        Control* found = window->template findChild<Control*>(name);
        EXPECT_NE(found, nullptr) << name.toStdString();
        return found;
    }
    Window* operator->() const { return window.data(); }

    QPointer<Window> window;
};
