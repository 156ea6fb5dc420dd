#pragma once

#include "ir/engine/IrModuleSettings.h"

#include <cstdint>
#include <optional>

// The settings of a stand-alone IR sensor (types 25..30) as its window reads them when it opens:
// the IR settings the engine shares with the slot module, and the sensor's hardware cells. Each
// field is empty where its cell went unanswered. The sensor keeps no correction cells.
namespace ir {

struct StandAloneIrSettings {
    IrModuleSettings ir;
    std::optional<std::uint8_t> potBase;           // cell 71 byte 0
    std::optional<std::uint8_t> potAux;            // byte 1
    std::optional<std::int32_t> amplitudeBase;     // cell 72
    std::optional<std::int32_t> amplitudeAux;      // cell 73
    std::optional<std::uint8_t> heaterMode;        // cell 74 byte 0, above 2 taken as 0
    std::optional<std::uint8_t> heaterPower;       // byte 1
    std::optional<std::int32_t> heaterTemperature; // bytes 2-3, hundredths of a degree
};

// CzytajNastawyIR of the stand-alone sensor: cells 1, 66, 256, 60, 264, 67, 68, 65, the
// averaging times of channels 0..9, then 71, 72, 73 and 74, each read whether or not the one
// before was answered. What was answered goes to the IR state, AvrTimes and the hardware state;
// the status bar is redrawn at the end.
StandAloneIrSettings ReadStandAloneSettings();

} // namespace ir
