#pragma once

#include "settings/MainSettingsFixture.h"

#include "SimCycle.h"
#include "settings/CycleSettings.h"
#include "settings/NewStyleCycle.h"

// A main unit holding the work-cycle cells, as the work-cycle window finds it when it opens.
class CycleFixture : public MainSettingsFixture {
protected:
    SimModule& fitCycleUnit(int type, std::array<int, 3> firmware = {14, 2, 3}) {
        SimModule& m = fitMainUnit(type, firmware);
        const QString text = QStringLiteral("%1.%2.%3").arg(firmware[0]).arg(firmware[1]).arg(firmware[2]);
        sim::loadCycleCells(m, modSettings::HasNewStyleCycle(std::uint8_t(type), text));
        linkState().ModuleType = std::uint8_t(type);
        unit = modSettings::CycleUnitOfDevice();
        bus.clearReceived();
        return m;
    }

    modSettings::CycleSettings readCycle() {
        modSettings::CycleSettings c;
        lastRead = modSettings::ReadCycleSettings(unit, c);
        return c;
    }

    // The cells of the reads of the settings memory, in order.
    QList<int> readCells() const {
        QList<int> out;
        for (const QByteArray& f : framesOf(17))
            if (f.at(4) == 0)
                out << cellOf(f);
        return out;
    }

    modSettings::CycleUnit unit;
};
