#pragma once

#include "blocks/ChannelBlockCodec.h"

#include <cstdint>
#include <optional>

// Cell reads and writes on the module at DeviceAddress that say whether the module answered:
// the steps every module device class builds its sequences from.
namespace modulecells {

using channelblock::CellData;

// The four data bytes of a cell (memory type 0); nullopt when the module did not answer.
std::optional<CellData> read(int cell);
// Each true when the module acknowledged the write.
bool writeByte(int cell, std::uint8_t byteIndex, std::uint8_t value);
bool writeCell(int cell, const CellData& bytes);
// The store command (control code 0): the module keeps what was written.
bool store();

} // namespace modulecells
