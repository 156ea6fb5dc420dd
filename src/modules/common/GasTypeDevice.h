#pragma once

#include <cstdint>

// The single writes of the gas-type dialogs, each read back and compared, on the module at
// DeviceAddress. Each keeps what it read back in the open module's tables (ModuleState) and is
// true only when the value written came back.
namespace gastype {

// Descriptor byte 0, the store command, the descriptor read back into ChannelTypes.
bool WriteGasType(std::uint8_t code, int channel);
// Descriptor byte 3, with the store command before the read-back where asked.
bool WriteDecimalCode(int channel, std::uint8_t code, bool store);
// Descriptor byte 2, without a store command.
bool WriteUnit(int channel, std::uint8_t unit);
// Cell +1 whole: minimum bytes 0, 0 and the maximum as Offset16; read back into ChannelRanges.
bool WriteMaximum(int channel, int maximum);
// A zero-shift byte of the cell, read back into ChannelZeroShifts of the channel.
bool WriteZeroShift(int channel, int cell, int byteIndex, std::uint8_t value);
// A 16-bit correction (SO2 or NO) at bytes byteIndex..byteIndex + 1 of the cell.
bool WriteCorrection(int cell, int byteIndex, int value);

} // namespace gastype
