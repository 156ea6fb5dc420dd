#pragma once

#include "SimModule.h"

#include <QByteArray>

#include <cstdint>
#include <optional>

// The stand-alone IR sensor's own part of the simulated IR module (types 25..30 at slot 0): its
// hardware cells, factory points, the nine input channels of types 28..30 and the two status
// pages. SimIrModule installs it for IrModuleKind::StandAlone; the IR cells it shares with the
// slot module stay there.
namespace sim {

class SimBus;
class SimIrModule;

namespace standalone {

// The hardware and flag cells as a fresh sensor holds them: potentiometers 120 and 130,
// amplitudes 500000 and 450000, heater heating to 45.00 degrees at power 100, X20 in cell 65
// bytes 1..3 (byte 0 a main-unit setting, 7), cell 121 [0, 1, 2, 3].
void fillCells(SimModule& module, std::int32_t x20);

// Channel signals (command 1) and results (command 2) of channels 2..8 by type: 25..27 have
// the temperature on channel 2 (signal 512000 uV, 23.50 degrees); 28..30 the inputs U1 1.234 V,
// U2 2.500 V, NTC1 25.00, NTC2 26.50 degrees, pressure 1013.2 hPa, two sine signals.
std::optional<std::int32_t> inputSignal(std::uint8_t type, int channel);
std::optional<std::int32_t> inputResult(std::uint8_t type, int channel);

// Status page 1 [9, pot base, pot aux, heater power, health, 0, 0, 0] from cells 71 and 74.
QByteArray statusPage1(const SimModule& module, std::uint8_t health);

} // namespace standalone

// The analyser whose main unit is a stand-alone IR sensor of the given type (25..30), without
// slot modules, its live gas 1500 ppm: what "orvix-sim --main-type" serves.
void loadStandAloneIrAnalyser(SimBus& bus, std::uint8_t type);

} // namespace sim
