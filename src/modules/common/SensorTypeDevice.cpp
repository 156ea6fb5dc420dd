/*
 * Reads and writes a channel's range, decimals, unit and thermocouple type in its descriptor and
 * range cells. The range writers send the whole cell and then compare a fresh read with the same
 * encoding, so true means the module gave back those four bytes.
 */
#include "modules/common/SensorTypeDevice.h"

#include "blocks/ChannelBlockCodec.h"
#include "modules/base/ModuleCells.h"

namespace sensortype {

using namespace channelblock;

namespace {

CellData rangeCell(const Range& range) {
    // Both limits are offset by 32768, low byte first, and must lie in -32768..32767: -200 becomes
    // 32568 and the bytes 38 7F.
    const int low = range.minimum + 32768, high = range.maximum + 32768;
    return {std::uint8_t(low & 0xFF), std::uint8_t(low >> 8), std::uint8_t(high & 0xFF),
            std::uint8_t(high >> 8)};
}

bool rangeCameBack(int channel, const Range& range) {
    const auto readBack = modulecells::read(cellOf(channel, channelblock::Range));
    return readBack && *readBack == rangeCell(range);
}

} // namespace

ChannelRange ReadRange(int channel) {
    // The two cells are read independently; one that goes unanswered leaves only its own field
    // unset.
    ChannelRange r;
    if (const auto descriptor = modulecells::read(cellOf(channel, Descriptor)))
        r.decimals = (*descriptor)[3];
    if (const auto cell = modulecells::read(cellOf(channel, channelblock::Range))) {
        const auto decoded = decodeRange(*cell);
        r.range = Range{decoded.minimum, decoded.maximum};
    }
    return r;
}

bool WriteRange(int channel, const Range& range) {
    // The descriptor only has to answer here; its contents are not compared.
    return modulecells::writeCell(cellOf(channel, channelblock::Range), rangeCell(range)) &&
           modulecells::read(cellOf(channel, Descriptor)) && rangeCameBack(channel, range);
}

bool WritePressureRange(int channel, const Range& range, std::uint8_t unit, std::uint8_t decimals) {
    const int descriptor = cellOf(channel, Descriptor);
    // The chain stops at the first failed write, and what was written before it stays.
    if (!modulecells::writeCell(cellOf(channel, channelblock::Range), rangeCell(range)) ||
        !modulecells::writeByte(descriptor, 2, unit) || !modulecells::writeByte(descriptor, 3, decimals))
        return false;
    const auto readBack = modulecells::read(descriptor);
    return readBack && (*readBack)[2] == unit && (*readBack)[3] == decimals && rangeCameBack(channel, range);
}

bool WriteThermocouple(std::uint8_t type) {
    return modulecells::writeByteChecked(cellOf(0, Descriptor), 1, type, true);
}

bool WriteDecimals(int channel, std::uint8_t code) {
    return modulecells::writeByteChecked(cellOf(channel, Descriptor), 3, code, true);
}

} // namespace sensortype
