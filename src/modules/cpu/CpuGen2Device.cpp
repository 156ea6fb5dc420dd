/*
 * Reads the settings of a four-channel CPU into one Readout and carries out its writes, each
 * followed by the store command. The functions keep no state of their own: callers pass in the
 * types and decimal codes read earlier, and a value that was not answered travels as nullopt.
 * CalibrationOf and CalibrationFactor settle what Calibrate may be called with.
 */
#include "modules/cpu/CpuGen2Device.h"

#include "core/Encodings.h"
#include "link/DeviceIdentity.h"
#include "modules/base/ModuleCells.h"
#include "modules/cpu/CpuGen3Channels.h"

#include <QStringList>

namespace cpu2 {

namespace dev = channelblock::device;
using namespace channelblock;

namespace {

std::optional<std::uint8_t> readByte(int cell, int index) {
    const auto bytes = modulecells::read(cell);
    return bytes ? std::optional((*bytes)[std::size_t(index)]) : std::nullopt;
}

Outcome storeAfter(bool answered) {
    // The && skips the store command when the write was not answered, so an unconfirmed change is
    // not made permanent.
    return answered && modulecells::store() ? Outcome::Done : Outcome::Unanswered;
}

} // namespace

QString VersionText(const AnswerBytes& identity) {
    const int b2 = identity[2], b3 = identity[3], b4 = identity[4];
    // Byte 2 selects the format: 3, 0, 7 becomes "3.07", while 8, 1, 7 becomes "8.1.7".
    if (b2 < 8)
        return QStringLiteral("%1.%2").arg(b2 + 256 * b3).arg(b4, 2, 10, QLatin1Char('0'));
    return QStringLiteral("%1.%2.%3").arg(b2).arg(b3).arg(b4);
}

Readout ReadSettings() {
    Readout r;
    if (const auto identity = modulecells::identify())
        r.version = VersionText(*identity);
    // The loops are kept apart because they fix the order of the commands on the link; merging
    // them would change it. A missing answer leaves its own field empty and the reading goes on.
    for (int ch = 0; ch < ChannelCount; ++ch)
        r.channels[std::size_t(ch)].descriptor = dev::readDescriptor(ch);
    for (int ch = 0; ch < ChannelCount; ++ch)
        if (const auto range = dev::readRange(ch))
            r.channels[std::size_t(ch)].maximum = range->maximum;
    r.o2Kind = readByte(O2KindCell, 1);
    r.toxType0 = readByte(cellOf(0, Descriptor), 0);
    r.toxType2 = readByte(cellOf(2, Descriptor), 0);
    r.zeroShifts = modulecells::read(ZeroShiftCell);
    for (int ch = 0; ch < ChannelCount; ++ch) {
        ChannelReadout& c = r.channels[std::size_t(ch)];
        c.zeroSignal = dev::readZeroSignal(ch);
        c.averaging = dev::readAveraging(ch);
    }
    for (int ch = 0; ch < ChannelCount; ++ch) {
        ChannelReadout& c = r.channels[std::size_t(ch)];
        c.reference = dev::readReference(ch);
        c.referenceSignal = dev::readSignalField(ch, SignalAtReference);
    }
    r.serial = modMain::ReadSerialNumber();
    r.o2Range = readByte(O2RangeCell, 0);
    return r;
}

std::array<std::optional<bool>, ChannelCount> ReadChannelSwitches() {
    std::array<std::optional<bool>, ChannelCount> on;
    for (int ch = 0; ch < ChannelCount; ++ch)
        if (const auto d = dev::readDescriptor(ch))
            on[std::size_t(ch)] = d->type != 0 && d->type != ChannelOff;
    return on;
}

std::array<std::optional<int>, ChannelCount> ReadZeroSignals() {
    return dev::readZeroSignals<ChannelCount>();
}

Calibration CalibrationOf(int channel, std::optional<std::uint8_t> channel0Type) {
    if (channel != 0)
        return Calibration::Command;
    // Without a known type no calibration command is chosen.
    if (!channel0Type)
        return Calibration::StoreOnly;
    const int type = *channel0Type;
    // Types 9 to 18 and 31 take the command. Of the rest, 19 leads to the pressure window, and one
    // such as 5 only to the store.
    if ((type >= 9 && type <= 17) || type == 18 || type == 31)
        return Calibration::Command;
    return type == AtmosphericPressure ? Calibration::PressureWindow : Calibration::StoreOnly;
}

std::optional<double> CalibrationFactor(int channel, std::optional<int> decimalCode) {
    // Tested before the decimal code, so channel 3 gets its factor even when that code was not
    // read.
    if (channel == 3)
        return 1.0;
    if (!decimalCode)
        return std::nullopt;
    return modMain::GetDecimalDivisor(*decimalCode);
}

Outcome Calibrate(int channel, double reference, double factor) {
    return dev::calibrateAndStore(channel, CalibrationCommand::OnePoint, reference, factor);
}

bool IsToxChannel(int channel) {
    return channel == 0 || channel == 2;
}

std::optional<std::uint8_t> SwitchOnCode(int channel, std::optional<std::uint8_t> keptType) {
    if (channel == 1)
        return 1;
    if (channel == 3)
        return 30;
    // Channels 0 and 2 have no fixed code; theirs comes from the type kept for them.
    return cpu3::SwitchOnCode(keptType);
}

Outcome SaveO2Kind(std::uint8_t kind) {
    // Only byte 1 is written, the same byte ReadSettings takes o2Kind from.
    return storeAfter(modulecells::writeByte(O2KindCell, 1, kind));
}

Outcome WriteO2Range(std::uint8_t code) {
    return storeAfter(modulecells::writeByte(O2RangeCell, 0, code));
}

QStringList O2KindNames() {
    return {QStringLiteral("2FO"), QStringLiteral("5FO"), QStringLiteral("MOX-1"), QStringLiteral("MOX-6")};
}

} // namespace cpu2
