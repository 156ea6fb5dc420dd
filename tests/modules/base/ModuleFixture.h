#pragma once

#include "link/LinkFixture.h"

#include "SimCpuGen3.h"
#include "core/AppState.h"
#include "core/DialogOpener.h"
#include "link/DetectionHooks.h"
#include "link/WindowSequence.h"
#include "modules/base/DialogSeam.h"
#include "modules/base/ModuleState.h"

#include <QAbstractButton>
#include <QDialog>
#include <QPushButton>
#include <QStringList>

// The link on a simulated generation III CPU, with module state, dialog opener and dictionary
// reset; dictionary texts are their keys, so that tests read which message a box showed.
class ModuleFixture : public LinkFixture {
protected:
    void SetUp() override {
        LinkFixture::SetUp();
        // No click of an earlier test waits for its turn.
        sequences::ResetForTests();
        resetAppState();
        resetModuleState();
        dialogOpener() = DialogOpener{};
        // A dialog a test does not drive is closed at once, as by its Close button.
        modulewindow::dialogRunner() = [this](QDialog& d) {
            dialogsRun << d.objectName();
            return int(QDialog::Rejected);
        };
        resetDetectionHooks();
        detectionHooks().refreshMenus = [this](bool) { ++menuRefreshes; };
        sim::loadCpuGen3(bus.module(0), 230);
        coreState().ServiceMode = true;
    }

    void TearDown() override {
        modulewindow::dialogRunner() = nullptr;
        resetDetectionHooks();
        resetModuleState();
        dialogOpener() = DialogOpener{};
        resetAppState();
        sequences::ResetForTests();
        LinkFixture::TearDown();
    }

    // A dialog runner that clicks the named choice, then Save, and notes how the dialog ended.
    static auto chooseAndSave(const QString& choice, int& result) {
        return [choice, &result](QDialog& d) {
            d.findChild<QAbstractButton*>(choice)->click();
            d.findChild<QPushButton*>(QStringLiteral("OKButton"))->click();
            result = d.result();
            return d.result();
        };
    }

    // The cells of the cell reads (command 17), in order.
    QList<int> cellsRead() const {
        QList<int> out;
        for (const QByteArray& f : framesOf(17))
            out << (std::uint8_t(f.at(2)) | std::uint8_t(f.at(3)) << 8);
        return out;
    }

    // Frames other than cell reads (command 17) and the identity (9).
    QList<QByteArray> writes() const {
        QList<QByteArray> out;
        for (const QByteArray& f : frames())
            if (f.at(0) != 17 && f.at(0) != 9)
                out << f;
        return out;
    }

    QStringList boxTexts() const {
        QStringList out;
        for (const auto& box : prompts.shown)
            out << box.text;
        return out;
    }

    // A main-unit byte write, whole-cell write, store and channel command as sent.
    static QByteArray byteWrite(int cell, int index, int value) {
        return bytes({16, 0, cell & 0xFF, cell >> 8, index, value, 0, 0});
    }
    static QByteArray cellWrite(int cell, int b0, int b1, int b2, int b3) {
        return bytes({19, 0, cell & 0xFF, cell >> 8, b0, b1, b2, b3});
    }
    static QByteArray cellRead(int cell) { return bytes({17, 0, cell & 0xFF, cell >> 8, 0, 0, 0, 0}); }
    static QByteArray store() { return bytes({0, 0, 0, 0, 0, 0, 0, 0}); }
    static QByteArray channelCommand(int command, int channel, int value) {
        const int raw = value + 32768;
        return bytes({command, 0, channel, raw & 0xFF, raw >> 8, 0, 0, 0});
    }

    int menuRefreshes = 0;
    QStringList dialogsRun; // the dialogs the default runner closed
};
