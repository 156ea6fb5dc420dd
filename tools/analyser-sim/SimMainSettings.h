#pragma once

#include "SimModule.h"

#include <QByteArray>

#include <array>
#include <functional>
#include <optional>

namespace sim {

class SimBus;

// The cells of the main settings editor and of the smart-zeroing monitor in a main unit: fuel and ppm-to-mg
// factors (cells 20..29 and 533..546, on the mini analysers 27..30 cells 400..409 and 384..397), pump and
// flow (2), RS485 address (5), sensor condition (13), card storage (14, 61), blow-back time (51), displays
// (62, 63, 67), CO2 from O2 (65), target temperature (66), auxiliary gases (68), NO in NOx (69), start-up
// delay (70), medium pressure limit (71), auxiliary channel (126..144), the smart-zeroing buffer (129..159 on
// the mini analysers), the cycle duration (memory type 6, cell 12) and the smart-zeroing minimum (memory type
// 8, cell 0).
void loadMainSettingsCells(SimModule& mainUnit, bool miniAnalyser);

// A main unit of a type (27..30, 144, 152, 224..254 and the rest) answering the identity bytes
// 2..4 given, with the cells above and one measuring channel, so that the block catalogue finds
// the CPU and records its firmware.
void fitMainSettingsUnit(SimModule& mainUnit, std::uint8_t type, std::array<std::uint8_t, 3> identity);

using FrameScript = std::function<std::optional<QByteArray>(const QByteArray& frame)>;

// Leaves every frame of `command` on `cell` unanswered (reads of memory type 0 only); other
// frames go to `next`, or to the modules.
FrameScript leaveUnanswered(int command, int cell, FrameScript next = {});

} // namespace sim
