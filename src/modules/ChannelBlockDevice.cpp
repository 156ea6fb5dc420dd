/*
 * Wraps the command layer's requests for one channel into calls that return decoded values or
 * success flags. A request leaves its outcome in the shared linkState(), so NoAnswer, CellBytes
 * and Answer have to be read before the next request replaces them. Silence from the module
 * becomes nullopt or false.
 */
#include "modules/ChannelBlockDevice.h"

#include "link/Commands.h"
#include "link/LinkState.h"

namespace channelblock::device {

namespace {

std::optional<CellData> readCellData(int cell) {
    modRozkazy::ReadCell(cell);
    const LinkState& s = linkState();
    if (s.NoAnswer)
        return std::nullopt;
    // The data starts at CellBytes[1], which becomes byte 0 of the result. The bytes are copied,
    // so they survive the next request.
    return CellData{s.CellBytes[1], s.CellBytes[2], s.CellBytes[3], s.CellBytes[4]};
}

bool answered() {
    return !linkState().NoAnswer;
}

// Keeps only the low eight bits: channel 256 would become 0, so callers must stay within 0 to 255.
std::uint8_t channelByte(int channel) {
    return static_cast<std::uint8_t>(channel);
}

} // namespace

std::optional<ChannelDescriptor> readDescriptor(int channel) {
    const auto cell = readCellData(cellOf(channel, Descriptor));
    return cell ? std::optional(decodeDescriptor(*cell)) : std::nullopt;
}

std::optional<ChannelRange> readRange(int channel) {
    const auto cell = readCellData(cellOf(channel, Range));
    return cell ? std::optional(decodeRange(*cell)) : std::nullopt;
}

std::optional<int> readReference(int channel, Field field) {
    const auto cell = readCellData(cellOf(channel, field));
    return cell ? std::optional(decodeReference(*cell)) : std::nullopt;
}

std::optional<int> readSignalField(int channel, Field field) {
    const auto cell = readCellData(cellOf(channel, field));
    return cell ? std::optional(decodeSignalField(*cell)) : std::nullopt;
}

std::optional<AveragingSetting> readAveraging(int channel) {
    const auto cell = readCellData(cellOf(channel, Averaging));
    return cell ? std::optional(decodeAveraging(*cell)) : std::nullopt;
}

std::optional<int> readZeroSignal(int channel) {
    // Slot 0 uses the channel's ordinary cell. Any other slot reads a different cell in mode 1 and
    // picks its value out of the whole Answer. The slot is noted before the read and used again
    // for decoding.
    const int slot = linkState().Slot;
    if (slot == 0)
        return readSignalField(channel, ZeroSignal);
    modRozkazy::ReadCellMode1(slotZeroSignalCell(channel));
    if (!answered())
        return std::nullopt;
    return decodeSlotZeroSignal(linkState().Answer, slot);
}

bool writeChannelType(int channel, std::uint8_t code) {
    const int cell = cellOf(channel, Descriptor);
    // Neither the write nor the control code is checked for an answer here; the read-back after
    // them decides the result.
    modRozkazy::WriteCellByte(cell, 0, code);
    modRozkazy::SendControlCode(0);
    // An unanswered read-back leaves 255, which must not pass for a channel switched off.
    const auto readBack = readCellData(cell);
    return readBack && (*readBack)[0] == code;
}

bool zero(int channel, double value) {
    modRozkazy::ZeroChannel(channelByte(channel), value);
    return answered();
}

bool removeZeroing(int channel) {
    modRozkazy::RemoveChannelZeroing(channelByte(channel));
    return answered();
}

bool calibrateOnePoint(int channel, double reference, int decimalCode) {
    const auto value = onePointCalibrationValue(reference, decimalCode);
    // A rejected reference returns false before anything is sent, so false does not always mean
    // that the module was silent.
    if (!value)
        return false;
    modRozkazy::CalibrateChannel(channelByte(channel), static_cast<float>(*value));
    return answered();
}

bool calibrateTwoPoint(int channel, CalibrationPoint point, double reference) {
    const auto value = twoPointCalibrationValue(reference);
    // As with one point, a reference that gives no value sends nothing.
    if (!value)
        return false;
    if (point == CalibrationPoint::First)
        modRozkazy::CalibrateChannelU(channelByte(channel), *value);
    else
        modRozkazy::CalibrateChannelI(channelByte(channel), *value);
    return answered();
}

std::optional<LiveReading> readLive(int channel) {
    // A reference, not a copy: the checks below see the state left by the latest request.
    const LinkState& s = linkState();
    LiveReading reading;
    modRozkazy::ReadChannelSignal(channelByte(channel));
    if (s.NoAnswer)
        return std::nullopt;
    // Decoded before the second request, which reuses Answer.
    reading.signal = decodeLiveSignal(s.Answer, s.Slot);
    modRozkazy::ReadChannelResult(channelByte(channel));
    // Drops the signal as well, so a caller does not get a half-filled reading.
    if (s.NoAnswer)
        return std::nullopt;
    reading.result = decodeLiveResult(s.Answer, s.Slot);
    return reading;
}

} // namespace channelblock::device
