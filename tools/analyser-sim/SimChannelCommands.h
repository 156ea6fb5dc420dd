#pragma once

#include "SimModule.h"

#include <QByteArray>

#include <cstdint>
#include <optional>

// What every measuring module shares: its channel blocks, the channel commands with their effect
// on them, and live values that move a little from one reading to the next.
namespace sim {

// Cell `field` of channel `channel`'s block (256 + 16 x channel + field).
std::uint16_t blockCell(int channel, int field);
// Offset16 values in bytes 0-1 and 2-3 (-32768 reads as two zero bytes), and an Offset24 value.
Cell offset16Cell(int value, int second = -32768);
Cell offset24Cell(int value, std::uint8_t byte3 = 0);

// The step of a live value's n-th reading: a small triangle (0, 1, 2, 1, 0, -1, -2, -1) around where
// it was set.
int wobble(int reading);

// Where a module keeps its channels' zero signals: field +9 of the block (a CPU), or cell
// 1400 + 4 x channel of memory type 1 (a slot module).
enum class ZeroSignalPlace { ChannelBlock, MemoryType1 };

// Makes the module answer the channel commands of channels 0..channelCount - 1, each echoed:
//  5 zeroing:        the zero signal := the channel's live signal now (Offset24);
//  20 zero removal:  the zero signal := 0 uV;
//  6 calibration:    +2 b0-b1 := the reference of the frame (Offset16), +5 := the live signal;
//  7 first point:    +3 b0-b1 := the reference, +6 := the live signal;
//  8 second point:   +4 b0-b1 := the reference, +7 := the live signal.
// A channel outside the range is left alone but still echoed. The live signal, digits and result
// step through a small triangle around the values the module holds when this is called.
void installChannelCommands(SimModule& module, int channelCount, ZeroSignalPlace zeroSignals);

} // namespace sim
