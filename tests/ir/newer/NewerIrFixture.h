#pragma once

#include "SimNewerIrModule.h"
#include "core/AppState.h"
#include "ir/engine/IrState.h"
#include "ir/newer/NewerIrSettings.h"
#include "link/LinkFixture.h"
#include "modules/base/ModuleState.h"

#include <QDir>
#include <QTemporaryDir>

#include <memory>

// The newer two-channel IR module (type 21) of the simulator in slot 1, addressed by the link,
// the newer engine's message keys standing for themselves and the working folder a temporary
// one. Windows and dialogs on it load the English texts in place of the keys.
class NewerIrFixture : public LinkFixture {
protected:
    void SetUp() override {
        LinkFixture::SetUp();
        resetIrState();
        ir::resetNewerIrSettings();
        resetModuleState();
        bus.module(1) = sim::SimModule{};
        module = sim::SimNewerIrModule::install(bus.module(1));
        bus.clearReceived();
        linkState().Slot = 1;
        linkState().ModuleTable[0][1][0] = 21;
        modMain::ComputeDeviceAddress();
        for (int n = 1; n <= 99; ++n) {
            const QString key = QStringLiteral("TxtMsg_p_%1").arg(n, 3, 10, QLatin1Char('0'));
            appState().TextDictionary.insert(key, key);
        }
        previousFolder = QDir::currentPath();
        ASSERT_TRUE(folder.isValid());
        QDir::setCurrent(folder.path());
    }

    void TearDown() override {
        QDir::setCurrent(previousFolder);
        resetIrState();
        ir::resetNewerIrSettings();
        resetModuleState();
        LinkFixture::TearDown();
    }

    QStringList boxTexts() const {
        QStringList texts;
        for (const auto& box : prompts.shown)
            texts << box.text;
        return texts;
    }

    // [19, 1, cell lo, cell hi, d0..d3] and [17, 1, cell lo, cell hi, memory type, 0, 0, 0].
    static QByteArray cellWrite(int cell, std::initializer_list<int> data) {
        QByteArray out = bytes({19, 1, cell % 256, cell / 256});
        for (int d : data)
            out.append(char(d));
        return out;
    }
    static QByteArray cellRead(int cell, int memoryType = 0) {
        return bytes({17, 1, cell % 256, cell / 256, memoryType, 0, 0, 0});
    }

    std::int32_t cellValue(int cell) {
        const sim::Cell c = bus.module(1).cell(std::uint16_t(cell));
        return c[0] + 256 * c[1] + 65536 * c[2] - 8388608;
    }

    std::shared_ptr<sim::SimNewerIrModule> module;
    QTemporaryDir folder;
    QString previousFolder;
};
