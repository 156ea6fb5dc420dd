/*
 * Reads and writes the calibration of temperature channels by single module commands and cell
 * accesses. Each sequence is a chain of && calls, so the order of the operands is the order of
 * sending and a failed step stops the rest. Nothing is kept here between calls: the address and
 * the answer flag come from linkState().
 */
#include "ir/compensation/NtcCalibration.h"

#include "core/ModuleKinds.h"
#include "core/NumberText.h"
#include "link/CommandLayer.h"
#include "link/LinkState.h"
#include "modules/base/ChannelBlockDevice.h"
#include "modules/base/ModuleCells.h"

#include <cmath>

namespace ntc {

namespace {

namespace dev = channelblock::device;
using channelblock::cellOf;

constexpr std::uint8_t TypeByte = 1;
// Byte 6 of the newer module's zeroing removal.
constexpr std::uint8_t RemoveZeroingMark = 80;
constexpr std::uint8_t NewerTries = 3;

// Speaks of the latest command only, so it must be asked before another one is sent.
bool answered() {
    return !linkState().NoAnswer;
}

bool removeZeroingNewer(int channel) {
    modRozkazy::SendCommand(linkState().DeviceAddress, modRozkazy::CmdRemoveZeroing, std::uint8_t(channel), 0,
                            0, 0, RemoveZeroingMark, 0, true, NewerTries);
    return answered();
}

} // namespace

std::optional<int> ChannelFor(std::uint8_t moduleType, int ntcChannel) {
    if (modulekind::isVelirEOrHostrand(moduleType))
        return ntcChannel == 4 || ntcChannel == 5 ? std::optional(ntcChannel) : std::nullopt;
    return moduleType == 27 ? 2 : 9;
}

QString TypeCaption(std::optional<std::uint8_t> type) {
    if (!type)
        return QStringLiteral("---");
    return *type == TypePt1000 ? QStringLiteral("PT1000") : QStringLiteral("NTC640");
}

Calibration ReadCalibration(int channel) {
    Calibration c;
    // Both reads are made whatever the first returns, so one field can be present without the
    // other, unlike in ReadLive.
    c.reference = dev::readReference(channel, channelblock::Reference);
    c.signal = dev::readSignalField(channel, channelblock::SignalAtReference);
    return c;
}

std::optional<std::uint8_t> ReadType(int channel) {
    return modulecells::byteOf(modulecells::read(cellOf(channel, channelblock::Descriptor)), TypeByte);
}

LiveReading ReadLive(int channel) {
    LiveReading reading;
    const auto signal = dev::readLiveSignal(channel);
    if (!signal)
        return reading;
    reading.signal = signal->microvolts;
    reading.result = dev::readLiveResult(channel);
    return reading;
}

QString ResistanceText(const channelblock::LiveResult& result) {
    return QString::number(result.auxiliary);
}

std::optional<int> ReferenceToSend(const QString& text) {
    const auto value = modMain::NumberBoxValue(text);
    if (!value)
        return std::nullopt;
    // Rounded before the range check: 32767.4 becomes 32767 and passes, while 32767.5 goes to the
    // even 32768 and is refused.
    const double rounded = std::nearbyint(*value);
    if (rounded < -32768 || rounded > 32767)
        return std::nullopt;
    return int(rounded);
}

bool Calibrate(int channel, int reference) {
    // The store comes last, so a calibration that broke off halfway is not stored by this
    // sequence.
    return dev::calibrateOnePointScaled(channel, reference, 1.0) && dev::removeZeroing(channel) &&
           modulecells::store();
}

bool CalibrateNewer(int channel, int reference) {
    return dev::calibrateOnePointScaled(channel, reference, 1.0) &&
           modulecells::writeCell(cellOf(channel, channelblock::ZeroSignal), {0, 0, 0, 0}) &&
           removeZeroingNewer(channel);
}

bool WriteDefaults(int channel) {
    return modulecells::writeCell(cellOf(channel, channelblock::Reference), DefaultReference) &&
           modulecells::writeCell(cellOf(channel, channelblock::SignalAtReference), DefaultSignal) &&
           removeZeroingNewer(channel);
}

bool WriteType(int channel, std::uint8_t type) {
    // Uses the same cell and byte as ReadType, so a read afterwards shows whether the type was
    // taken.
    return modulecells::writeByte(cellOf(channel, channelblock::Descriptor), TypeByte, type);
}

} // namespace ntc
