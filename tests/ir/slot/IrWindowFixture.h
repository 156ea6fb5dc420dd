#pragma once

#include "ir/engine/IrDeviceFixture.h"

#include "core/AppState.h"
#include "core/DialogOpener.h"
#include "ir/common/frmRaport.h"
#include "ir/slot/frmRizuZA2ch.h"
#include "link/DetectionHooks.h"
#include "modules/base/DialogSeam.h"
#include "modules/base/ModuleState.h"
#include "modules/base/ModuleWindowDriver.h"

#include <QApplication>
#include <QLabel>
#include <QPointer>
#include <QTimer>

// What a window on the simulated IR module in slot 1 starts from: module and detection state
// reset, the data folder and settings file, the module in the module table with older firmware.
inline void SetUpWindowSession(const QString& dataFolder) {
    resetModuleState();
    resetDetectionHooks();
    appState().DataFolder = dataFolder;
    appState().IniFileName = QStringLiteral("velor.ini");
    LinkState& s = linkState();
    s.ModuleTable[0][1] = {19, 5, 0};
    s.ModuleVersion[0][1] = {2, 7, 0};
    s.ModuleVersionText[0][1] = QStringLiteral("2.7");
}

// The two-channel IR window on the simulated IR module in slot 1 of a generation III analyser,
// with its data folder, its settings file and the working folder in temporary folders.
class IrWindow : public IrDeviceFixture, public ModuleWindowDriver<frmRizuZA2ch> {
protected:
    void SetUp() override {
        IrDeviceFixture::SetUp();
        resetIrState();
        frmRizuZA2ch::resetState();
        dialogOpener() = DialogOpener{};
        modulewindow::dialogRunner() = nullptr;
        SetUpWindowSession(folder.path());
        coreState().ServiceMode = true;
        LoadEnglishTexts();
    }

    void TearDown() override {
        window.reset();
        modulewindow::dialogRunner() = nullptr;
        dialogOpener() = DialogOpener{};
        resetDetectionHooks();
        resetModuleState();
        frmRizuZA2ch::resetState();
        resetAppState();
        IrDeviceFixture::TearDown();
    }

    // Opens the window, shown; with stopped set the reading is stopped before its first tick
    // and the frames sent so far are forgotten.
    frmRizuZA2ch& open(bool stopped = true) {
        window.reset();
        window = std::make_unique<frmRizuZA2ch>();
        window->setLiveTiming(5, 20);
        window->show();
        if (stopped) {
            click("Command7");
            bus.clearReceived();
        }
        return *window;
    }

    // Frames other than reads (command 17), live reads (1, 2) and the identity (9).
    QList<QByteArray> writes() const {
        QList<QByteArray> out;
        for (const QByteArray& f : frames())
            if (f.at(0) != 17 && f.at(0) != 9 && f.at(0) != 1 && f.at(0) != 2)
                out << f;
        return out;
    }

    // Closes every calibration-curve chart as soon as it is shown, noting who owned it.
    void closeChartsWhenShown() {
        auto* poll = new QTimer(window.get());
        QObject::connect(poll, &QTimer::timeout, [this] {
            frmRaport* chart = frmRaport::Find();
            if (!chart || !chart->isVisible())
                return;
            chartOwner = chart->parentWidget();
            ++chartsShown;
            chart->close();
        });
        poll->start(5);
    }

    QPointer<QWidget> chartOwner;
    int chartsShown = 0;
};
