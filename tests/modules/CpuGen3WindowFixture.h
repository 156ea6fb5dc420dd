#pragma once

#include "modules/ModuleFixture.h"

#include "core/Waits.h"
#include "modules/WindowCaptions.h"
#include "modules/frmOrvixCPU_3.h"

#include <QAbstractButton>
#include <QLabel>
#include <QLineEdit>
#include <QTemporaryDir>

#include <memory>

// The generation III CPU window on the simulated CPU, with every dictionary key its texts use.
class CpuGen3Window : public ModuleFixture {
protected:
    void SetUp() override {
        ModuleFixture::SetUp();
        frmOrvixCPU_3::resetState();
        appState().DataFolder = dataFolder.path();
        keysAsTexts({"TxtCpu_014", "TxtCpu_015", "TxtMsg_006", "TxtMsg_020", "TxtMsg_021", "TxtSmB_008",
                     "txtFlashEE_006", "TxtMod_001", "Txt_Halt", "Txt_Readouts", "TxtCpu_001"});
    }

    void TearDown() override {
        window.reset();
        frmOrvixCPU_3::resetState();
        ModuleFixture::TearDown();
    }

    // Opens the window on a CPU of the type, shown; with stopped set, the reading is stopped
    // at once, before its first pass, and the frames sent so far are forgotten.
    frmOrvixCPU_3& open(int type, bool stopped = true) {
        sim::loadCpuGen3(bus.module(0), std::uint8_t(type));
        linkState().ModuleType = std::uint8_t(type);
        window = std::make_unique<frmOrvixCPU_3>();
        // The first pass still comes at once; the passes after it come sooner than in use.
        window->setLiveTiming(5, 20);
        window->show();
        if (stopped) {
            window->cmdOdczyt_Click();
            bus.clearReceived();
        }
        return *window;
    }

    template <typename Widget = QWidget> Widget* control(const QString& name) const {
        Widget* w = window->findChild<Widget*>(name);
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
    bool shown(const QString& name) const { return control(name)->isVisibleTo(window.get()); }
    bool enabled(const QString& name) const { return control(name)->isEnabled(); }

    void passes(int n) {
        EXPECT_TRUE(modMain::WaitUntil([&] { return window->passesRun() >= n && !window->jobRunning(); },
                                       std::chrono::seconds(10)));
    }

    QTemporaryDir dataFolder;
    std::unique_ptr<frmOrvixCPU_3> window;
};
