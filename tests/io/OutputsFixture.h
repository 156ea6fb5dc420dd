#pragma once

#include "blocks/CatalogueFixture.h"

#include "SimOutputs.h"
#include "core/SettingsFile.h"
#include "link/OutputLinesState.h"

#include <QDir>
#include <QImage>
#include <QTemporaryDir>

// A main unit of a chosen type in the simulated analyser with its relay and analogue-output
// cells, the module table and catalogue as the program has them, and a settings file of its own.
class OutputsFixture : public CatalogueFixture {
protected:
    void SetUp() override {
        CatalogueFixture::SetUp();
        resetOutputLinesState();
        appState().DataFolder = dataFolder.path();
        appState().IniFileName = QStringLiteral("velor.ini");
        coreState().WaitTickMs = 1;
    }
    void TearDown() override {
        resetOutputLinesState();
        CatalogueFixture::TearDown();
    }

    sim::SimModule& fitCpu(int type = 230, std::array<int, 3> firmware = {14, 2, 3}) {
        sim::SimModule& cpu = fitModule(0, type, firmware);
        sim::loadDemoOutputCells(cpu);
        LinkState& s = linkState();
        s.Slot = 0;
        modMain::ComputeDeviceAddress();
        s.ModuleType = std::uint8_t(type);
        s.NoAnswer = false;
        bus.clearReceived();
        return cpu;
    }

    // The frames of the given commands, in order.
    QList<QByteArray> framesOfCommands(std::initializer_list<int> commands) const {
        QList<QByteArray> out;
        for (const QByteArray& f : frames())
            if (std::find(commands.begin(), commands.end(), std::uint8_t(f.at(0))) != commands.end())
                out << f;
        return out;
    }
    QList<QByteArray> writes() const { return framesOfCommands({0, 16, 18, 19}); }

    // The program folder becomes a folder of its own whose image folder holds one small
    // picture under the given name.
    void useProgramFolderWithPicture(const QString& file) {
        ASSERT_TRUE(QDir(programFolder.path()).mkpath(QStringLiteral("image")));
        QImage image(4, 4, QImage::Format_RGB32);
        image.fill(Qt::red);
        ASSERT_TRUE(image.save(programFolder.filePath(QStringLiteral("image/") + file), "PNG"));
        appState().ProgramFolder = programFolder.path();
    }

    QTemporaryDir dataFolder;
    QTemporaryDir programFolder;
};
