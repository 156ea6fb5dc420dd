/*
 * Writes single gas-type settings into a channel's cells and judges each write by what the module
 * sends back. The type, maximum and zero-shift writers also refresh the open module's per-channel
 * tables from the read-back, while decimal code, unit and corrections only report whether the
 * check passed. Channels index those tables directly, so they must lie within them.
 */
#include "modules/common/GasTypeDevice.h"

#include "blocks/ChannelBlockCodec.h"
#include "modules/base/ModuleCells.h"
#include "modules/base/ModuleState.h"

namespace gastype {

using namespace channelblock;

namespace {

// The byte of the cell as read back, kept in the channel's entry of a table.
bool keep(const std::optional<CellData>& readBack, int index, std::uint8_t written,
          ModuleState::PerChannel<std::uint8_t>& table, int channel) {
    // A missing read-back empties the entry, so the table does not go on showing the old value as
    // current.
    table[std::size_t(channel)] =
        readBack ? std::optional((*readBack)[std::size_t(index)]) : std::optional<std::uint8_t>();
    return readBack && (*readBack)[std::size_t(index)] == written;
}

} // namespace

bool WriteGasType(std::uint8_t code, int channel) {
    const auto readBack = modulecells::writeByteReadBack(cellOf(channel, Descriptor), 0, code, true);
    return keep(readBack, 0, code, moduleState().ChannelTypes, channel);
}

bool WriteDecimalCode(int channel, std::uint8_t code, bool store) {
    return modulecells::writeByteChecked(cellOf(channel, Descriptor), 3, code, store);
}

bool WriteUnit(int channel, std::uint8_t unit) {
    return modulecells::writeByteChecked(cellOf(channel, Descriptor), 2, unit);
}

bool WriteMaximum(int channel, int maximum) {
    // Offset16, low byte first: 1000 becomes 33768, 0x83E8, stored as E8 83.
    const int word = maximum + 32768;
    const CellData bytes{0, 0, std::uint8_t(word & 0xFF), std::uint8_t(word >> 8)};
    const auto readBack = modulecells::writeCellReadBack(cellOf(channel, Range), bytes);
    moduleState().ChannelRanges[std::size_t(channel)] =
        readBack ? std::optional(decodeRange(*readBack).maximum) : std::nullopt;
    return readBack && decodeRange(*readBack).maximum == maximum;
}

bool WriteZeroShift(int channel, int cell, int byteIndex, std::uint8_t value) {
    const auto readBack = modulecells::writeByteReadBack(cell, std::uint8_t(byteIndex), value);
    return keep(readBack, byteIndex, value, moduleState().ChannelZeroShifts, channel);
}

bool WriteCorrection(int cell, int byteIndex, int value) {
    // A negative correction goes out as two's complement: -2 is sent as 0xFFFE.
    return modulecells::writeWordChecked(cell, std::uint8_t(byteIndex), std::uint16_t(value));
}

} // namespace gastype
