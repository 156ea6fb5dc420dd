#pragma once

#include "common/EnglishTexts.h"
#include "core/AppState.h"
#include "ir/engine/IrGrid.h"
#include "ir/engine/IrState.h"
#include "link/DeviceIdentity.h"

#include <QString>

// Every message key of the IR engine stands for itself, so that the engine's tests read which
// message a step chose; tests of windows and dialogs load the English texts instead.
inline void useKeysAsTexts() {
    QStringList keys{QStringLiteral("TxtSIR_020"), QStringLiteral("TxtSIR_029"), QStringLiteral("TxtSIR_030"),
                     QStringLiteral("TxtMsg_061")};
    for (int n = 25; n <= 46; ++n)
        keys << QStringLiteral("TxtMsg_%1").arg(n, 3, 10, QLatin1Char('0'));
    for (int n = 1; n <= 9; ++n)
        keys << QStringLiteral("TxtIrCal_%1").arg(n, 3, 10, QLatin1Char('0'));
    for (const QString& key : keys)
        appState().TextDictionary.insert(key, key);
}

// The example data at a step of 40 ppm (0 .. 10000 ppm), module in ppm, CO2, non-linear fit.
inline ir::IrGrid exampleGrid(std::int32_t deltaPpm = 40, std::uint8_t unit = 0) {
    ir::IrGrid grid;
    grid.rangeText = QStringLiteral("10000ppm");
    grid.gasName = QStringLiteral("CO2");
    grid.serial = QStringLiteral("19000123");
    ir::PodstawDigs(grid, deltaPpm, unit);
    return grid;
}

inline void exampleState(std::int32_t deltaPpm = 40, std::uint8_t gas = 5) {
    resetIrState();
    IrState& s = irState();
    s.IrDeltaPpm = deltaPpm;
    s.IrX20 = ir::HypotheticalCh2;
    deviceStatus().IrGasType = gas;
}
