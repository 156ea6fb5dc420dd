#pragma once

#include "core/Waits.h"
#include "modules/base/DialogSeam.h"

#include <QAbstractButton>
#include <QLineEdit>
#include <QString>
#include <QWidget>

#include <gtest/gtest.h>

#include <memory>

// Drives a module window of a test by its controls' names, as a user and the shared dialogs
// reach them. A control the window lacks fails the test.
template <typename Window> class ModuleWindowDriver {
protected:
    template <typename Widget = QWidget> Widget* control(const QString& name) const {
        Widget* w = window->template findChild<Widget*>(name);
        EXPECT_TRUE(w) << name.toStdString();
        return w;
    }
    QString text(const QString& name) const {
        control(name);
        return modulewindow::ControlText(window.get(), name);
    }
    void setText(const QString& name, const QString& value) { control<QLineEdit>(name)->setText(value); }
    void click(const QString& name) { control<QAbstractButton>(name)->click(); }
    bool checked(const QString& name) const { return control<QAbstractButton>(name)->isChecked(); }
    bool shown(const QString& name) const { return control(name)->isVisibleTo(window.get()); }
    bool enabled(const QString& name) const { return control(name)->isEnabled(); }

    // Waits until the live reading has made n passes and nothing runs.
    void passes(int n) {
        EXPECT_TRUE(modMain::WaitUntil([&] { return window->passesRun() >= n && !window->jobRunning(); },
                                       std::chrono::seconds(30)));
    }

    std::unique_ptr<Window> window;
};
