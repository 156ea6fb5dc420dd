/*
 * Turns a channel number and a field into cell accesses and link commands, and raw answers into
 * decoded values. Field reads pair a cell read with its decoder, while channel commands go
 * straight to the link layer. Both leave their success flag and answer bytes in the shared link
 * state, so these are checked and used before another command is sent. Calibration values are
 * scaled and tested first, so that one that does not fit never reaches the module.
 */
#include "modules/base/ChannelBlockDevice.h"

#include "core/Encodings.h"
#include "link/Commands.h"
#include "link/LinkState.h"
#include "modules/base/ModuleCells.h"

namespace channelblock::device {

namespace {

bool answered() {
    return !linkState().NoAnswer;
}

// The cast keeps only the low eight bits, so a channel number must lie within 0..255.
std::uint8_t channelByte(int channel) {
    return static_cast<std::uint8_t>(channel);
}

// The decoder runs only on a cell that was answered, so it needs no case for missing data; nullopt
// passes through to the caller.
template <typename Decoded, typename Decode>
std::optional<Decoded> readField(int channel, Field field, Decode decode) {
    const auto cell = modulecells::read(cellOf(channel, field));
    return cell ? std::optional<Decoded>(decode(*cell)) : std::nullopt;
}

} // namespace

std::optional<ChannelDescriptor> readDescriptor(int channel) {
    return readField<ChannelDescriptor>(channel, Descriptor, decodeDescriptor);
}

std::optional<ChannelRange> readRange(int channel) {
    return readField<ChannelRange>(channel, Range, decodeRange);
}

std::optional<int> readReference(int channel, Field field) {
    return readField<int>(channel, field, decodeReference);
}

std::optional<int> readSignalField(int channel, Field field) {
    return readField<int>(channel, field, decodeSignalField);
}

std::optional<AveragingSetting> readAveraging(int channel) {
    return readField<AveragingSetting>(channel, Averaging, decodeAveraging);
}

std::optional<int> readZeroSignal(int channel) {
    const int slot = linkState().Slot;
    if (slot == 0)
        return readSignalField(channel, ZeroSignal);
    // This read is decoded from the raw answer bytes and the slot number, not from the four cell
    // bytes the field reads use.
    modRozkazy::ReadCellMode1(slotZeroSignalCell(channel));
    if (!answered())
        return std::nullopt;
    return decodeSlotZeroSignal(linkState().Answer, slot);
}

bool writeChannelType(int channel, std::uint8_t code) {
    // An unanswered read-back leaves 255, which must not pass for a channel switched off.
    return modulecells::writeByteChecked(cellOf(channel, Descriptor), 0, code, true);
}

// The enum value serves as the byte index both for the write and in the cell read back: Rounder
// writes byte 1 and returns byte 1. The result is what the module now holds, which may differ from
// the value sent, so a caller that needs a match must compare.
std::optional<std::uint8_t> writeAveraging(int channel, AveragingByte which, std::uint8_t value) {
    const auto index = static_cast<std::uint8_t>(which);
    const auto readBack = modulecells::writeByteReadBack(cellOf(channel, Averaging), index, value);
    return readBack ? std::optional((*readBack)[index]) : std::nullopt;
}

bool zero(int channel, double value) {
    modRozkazy::ZeroChannel(channelByte(channel), value);
    return answered();
}

bool removeZeroing(int channel) {
    modRozkazy::RemoveChannelZeroing(channelByte(channel));
    return answered();
}

// The decimal code only selects the factor; the scaling and the fit test are those of the scaled
// variant.
bool calibrateOnePoint(int channel, double reference, int decimalCode) {
    return calibrateOnePointScaled(channel, reference, modMain::GetDecimalDivisor(decimalCode));
}

bool calibrateOnePointScaled(int channel, double reference, double factor) {
    const auto value = scaledCalibrationValue(reference, factor);
    if (!value)
        return false;
    modRozkazy::CalibrateChannel(channelByte(channel), static_cast<float>(*value));
    return answered();
}

bool calibrateTwoPoint(int channel, CalibrationPoint point, double reference) {
    const auto value = twoPointCalibrationValue(reference);
    if (!value)
        return false;
    if (point == CalibrationPoint::First)
        modRozkazy::CalibrateChannelU(channelByte(channel), *value);
    else
        modRozkazy::CalibrateChannelI(channelByte(channel), *value);
    return answered();
}

// The value is tested here although the sending functions test it again: their false covers both a
// refusal and a missing answer. Once the test has passed, a false can only mean that the module
// was silent. The factor counts for the one-point command alone.
Outcome calibrate(int channel, CalibrationCommand command, double reference, double factor) {
    if (command == CalibrationCommand::OnePoint) {
        if (!scaledCalibrationValue(reference, factor))
            return Outcome::Refused;
        return calibrateOnePointScaled(channel, reference, factor) ? Outcome::Done : Outcome::Unanswered;
    }
    if (!twoPointCalibrationValue(reference))
        return Outcome::Refused;
    const auto point =
        command == CalibrationCommand::FirstPoint ? CalibrationPoint::First : CalibrationPoint::Second;
    return calibrateTwoPoint(channel, point, reference) ? Outcome::Done : Outcome::Unanswered;
}

Outcome calibrateAndStore(int channel, CalibrationCommand command, double reference, double factor) {
    const Outcome sent = calibrate(channel, command, reference, factor);
    if (sent != Outcome::Done)
        return sent;
    // Unanswered at this point means the module acknowledged the calibration but not the store
    // command, so the caller cannot take it that nothing was changed.
    return modulecells::store() ? Outcome::Done : Outcome::Unanswered;
}

std::optional<LiveSignal> readLiveSignal(int channel) {
    // A reference, not a copy, so the flag and the answer read below are those the command has
    // just left.
    const LinkState& s = linkState();
    modRozkazy::ReadChannelSignal(channelByte(channel));
    if (s.NoAnswer)
        return std::nullopt;
    return decodeLiveSignal(s.Answer, s.Slot);
}

std::optional<LiveResult> readLiveResult(int channel) {
    const LinkState& s = linkState();
    modRozkazy::ReadChannelResult(channelByte(channel));
    if (s.NoAnswer)
        return std::nullopt;
    return decodeLiveResult(s.Answer, s.Slot);
}

// A signal whose result went unanswered is dropped, so a reading always holds both halves.
std::optional<LiveReading> readLive(int channel) {
    const auto signal = readLiveSignal(channel);
    if (!signal)
        return std::nullopt;
    const auto result = readLiveResult(channel);
    if (!result)
        return std::nullopt;
    return LiveReading{*signal, *result};
}

} // namespace channelblock::device
