/*
 * Lets a test open one module window of type W and work it through the object names of its
 * controls, against the simulated link that Base prepares. The test creates window itself, and the
 * helpers search inside it, so it has to be set before the first of them is called. Tear-down
 * destroys the window before Base takes down what it stands on.
 */
#pragma once

#include "modules/ModuleFixture.h"

#include "core/Waits.h"

#include <QAbstractButton>
#include <QLabel>
#include <QLineEdit>

#include <memory>

// A module window of type W on the simulated analyser (as Base sets it up), found and driven by its control
// names.
template <typename W, typename Base = ModuleFixture> class ModuleWindowFixture : public Base {
protected:
    void TearDown() override {
        window.reset();
        Base::TearDown();
    }

    template <typename Widget = QWidget> Widget* control(const QString& name) const {
        Widget* w = window->template findChild<Widget*>(name);
        EXPECT_TRUE(w) << name.toStdString();
        return w;
    }
    QString text(const QString& name) const {
        QWidget* w = control(name);
        if (auto* edit = qobject_cast<QLineEdit*>(w))
            return edit->text();
        if (auto* label = qobject_cast<QLabel*>(w))
            return label->text();
        if (auto* button = qobject_cast<QAbstractButton*>(w))
            return button->text();
        return {};
    }
    void setText(const QString& name, const QString& value) { control<QLineEdit>(name)->setText(value); }
    void click(const QString& name) { control<QAbstractButton>(name)->click(); }
    bool checked(const QString& name) const { return control<QAbstractButton>(name)->isChecked(); }
    // isVisibleTo asks whether the control would show if its window did, so the answer also holds
    // for a window not yet shown.
    bool shown(const QString& name) const { return control(name)->isVisibleTo(window.get()); }
    bool enabled(const QString& name) const { return control(name)->isEnabled(); }

    void passes(int n) {
        // n is compared with the window's whole pass count, not with the passes since this call.
        EXPECT_TRUE(modMain::WaitUntil([&] { return window->passesRun() >= n && !window->jobRunning(); },
                                       std::chrono::seconds(30)));
    }

    std::unique_ptr<W> window;
};
