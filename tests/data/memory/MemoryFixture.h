#pragma once

#include "modules/base/ModuleFixture.h"

#include "SimMemories.h"
#include "blocks/BlockState.h"
#include "common/FileFixtures.h"
#include "core/SettingsFile.h"
#include "data/memory/FlashImageState.h"
#include "link/LinkState.h"

#include <QDir>
#include <QTemporaryDir>

// The link on a simulated generation III CPU with the memory editor's image cleared, a data
// folder with its settings file, an empty program folder (no page-name files unless a test puts
// one there) and short waits. The main unit is in the module table; slots are placed by tests.
class MemoryFixture : public ModuleFixture {
protected:
    void SetUp() override {
        ModuleFixture::SetUp();
        resetFlashImageState();
        resetBlockState();
        appState().DataFolder = dataFolder.path();
        appState().IniFileName = QStringLiteral("velor.ini");
        appState().ProgramFolder = programFolder.path();
        coreState().WaitTickMs = 1;
        LinkState& s = linkState();
        s.NoAnswer = false;
        s.ModuleTable[0][0] = {230, 0, 0};
        s.ModuleType = 230;
    }

    void TearDown() override {
        resetFlashImageState();
        resetBlockState();
        ModuleFixture::TearDown();
    }

    // A slot module both in the simulator and in the module table.
    void placeModule(int slot, std::uint8_t type, std::uint8_t subType = 0) {
        bus.module(std::uint8_t(slot)).type = type;
        linkState().ModuleTable[0][std::size_t(slot)] = {type, subType, 0};
    }

    QString dataPath(const QString& name) const { return QDir(dataFolder.path()).filePath(name); }

    // The cells of the frames of one command, in order.
    QList<int> cellsOf(int command) const {
        QList<int> out;
        for (const QByteArray& f : framesOf(command))
            out << (std::uint8_t(f.at(2)) | std::uint8_t(f.at(3)) << 8);
        return out;
    }

    static QList<int> range(int first, int last) {
        QList<int> out;
        for (int i = first; i <= last; ++i)
            out << i;
        return out;
    }

    QTemporaryDir dataFolder;
    QTemporaryDir programFolder;
};
