#pragma once

#include "SimModule.h"

#include <cstdint>

// The measuring slot modules besides the IR module. Each keeps its channels' zero signals in
// memory type 1 (cell 1400 + 4 x channel), answers the channel commands (SimChannelCommands.h)
// and holds a factory copy of its settings that matches them.
namespace sim {

// Electrochemical module (type 33): six toxic-gas channels (CO, NO, NO2, SO2, H2S and one switched
// off) and the NTC channel 6; baud code (cell 0, 1 = 38400), serial number (3), zero shifts
// (60..66), the cross-sensitivity matrix (70..105, Offset24), cross-reference data (+11), and the
// factory copy of cells 60..415 at 512..867.
void loadElchModule(SimModule& module);

// Multi-sensor module (type 115): channels 0 THC0, 1 PTC0, 2 PTC1, 3 Press, 4 APress (two
// points), 5 O2, 6 Tox0 (CO), 7 Tox1 (NO), 8 Ubat, 9 Tint; SO2 and NO corrections of channels 6
// and 7 (cells 18, 19), their zero shifts (60) and the factory copy of cells 256..415 at 512..671.
void loadMultiSensorModule(SimModule& module);

// Temperature module (type 50): thermocouples 0..3, resistance thermometers 4..7 (references
// and resistances in tenths of an ohm), channels 8 and 9 without a sensor (no result).
void loadTemperatureModule(SimModule& module);

} // namespace sim
