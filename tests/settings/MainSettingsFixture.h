#pragma once

#include "blocks/CatalogueFixture.h"

#include "SimMainSettings.h"
#include "core/SettingsFile.h"
#include "settings/MainSettingsDevice.h"

#include <QTemporaryDir>

// A main unit of a chosen type and firmware in the simulated analyser, holding the main settings,
// with the module table and the block catalogue as the program has them when the editor opens,
// and an edition settings file of its own.
class MainSettingsFixture : public CatalogueFixture {
protected:
    void SetUp() override {
        CatalogueFixture::SetUp();
        appState().DataFolder = dataFolder.path();
        appState().IniFileName = QStringLiteral("velor.ini");
        coreState().WaitTickMs = 1;
    }

    // The main unit of device `device`, firmware "a.b.c", with its catalogue built.
    sim::SimModule& fitMainUnit(int type, std::array<int, 3> firmware = {10, 3, 5}, int device = 0) {
        SimModule& m = fitModule(0, type, firmware, device);
        sim::fitMainSettingsUnit(
            m, std::uint8_t(type),
            {std::uint8_t(firmware[0]), std::uint8_t(firmware[1]), std::uint8_t(firmware[2])});
        LinkState& s = linkState();
        s.Rs485Address = std::uint8_t(device);
        s.Rs485Mode = device != 0;
        s.Slot = 0;
        modMain::ComputeDeviceAddress();
        rebuild();
        bus.clearReceived();
        return m;
    }

    modSettings::MainSettingsValues read() {
        modSettings::MainSettingsValues values;
        lastRead = modSettings::ReadMainSettings(values);
        return values;
    }

    // Command, cell, then the bytes that follow the cell number, of every frame sent.
    static QList<QByteArray> of(const QList<QByteArray>& frames, std::initializer_list<int> commands) {
        QList<QByteArray> out;
        for (const QByteArray& f : frames)
            if (std::find(commands.begin(), commands.end(), std::uint8_t(f.at(0))) != commands.end())
                out << f;
        return out;
    }
    static int cellOf(const QByteArray& frame) {
        return std::uint8_t(frame.at(2)) + 256 * std::uint8_t(frame.at(3));
    }
    // The cells of the frames of the given commands, in order.
    QList<int> cells(std::initializer_list<int> commands) const {
        QList<int> out;
        for (const QByteArray& f : of(frames(), commands))
            out << (f.at(0) == 0 ? -1 : cellOf(f));
        return out;
    }
    QList<QByteArray> writes() const { return of(frames(), {0, 16, 18, 19}); }

    QTemporaryDir dataFolder;
    bool lastRead = false;
};
