/*
 * Reads, zeroes and calibrates the temperature module through the shared channel block functions,
 * adding what depends on the kind of channel: labels, the scale of references and the factor sent
 * with a calibration. ReadSettings asks for one value after another and leaves an unanswered one
 * empty, so a partial Readout is normal. Descriptors are not part of it and come from
 * ReadDescriptors.
 */
#include "modules/slot/TemperatureDevice.h"

#include "core/Encodings.h"
#include "link/DeviceIdentity.h"
#include "modules/base/ModuleCells.h"

namespace thermo {

namespace dev = channelblock::device;
using namespace channelblock;

namespace {

// Calling an empty std::function throws, and ReadSettings takes an empty one by default, hence the
// test.
void report(const std::function<void(int)>& progress, int step) {
    if (progress)
        progress(step);
}

} // namespace

bool IsResistanceThermometer(int channel) {
    return channel >= 4 && channel <= 7;
}

QString ChannelLabel(int channel) {
    if (channel < 4)
        return QStringLiteral("THC%1").arg(channel);
    // The numbering restarts at the first resistance thermometer, so channel 5 is PTC1.
    if (IsResistanceThermometer(channel))
        return QStringLiteral("PTC%1").arg(channel - 4);
    return QStringLiteral("---");
}

std::array<std::optional<ChannelDescriptor>, ChannelCount> ReadDescriptors() {
    std::array<std::optional<ChannelDescriptor>, ChannelCount> descriptors;
    for (int ch = 0; ch < ChannelCount; ++ch)
        descriptors[std::size_t(ch)] = dev::readDescriptor(ch);
    return descriptors;
}

Readout ReadSettings(const std::function<void(int)>& progress) {
    Readout r;
    report(progress, 1);
    r.identity = modulecells::identify();
    report(progress, 2);
    report(progress, 4);
    for (int ch = 0; ch < ChannelCount; ++ch) {
        r.references[std::size_t(ch)] = dev::readReference(ch);
        modulecells::read(cellOf(ch, ZeroGas));
    }
    // Of the averaging setting only the seconds are kept; a channel without an answer keeps its
    // empty entry.
    for (int ch = 0; ch < ChannelCount; ++ch)
        if (const auto averaging = dev::readAveraging(ch))
            r.averagingTimes[std::size_t(ch)] = averaging->seconds;
    report(progress, 7);
    r.zeroSignals = ReadZeroSignals();
    report(progress, 9);
    r.serial = modMain::ReadSerialNumber();
    return r;
}

std::array<std::optional<int>, ChannelCount> ReadZeroSignals() {
    return dev::readZeroSignals<ChannelCount>();
}

QString VersionText(const std::optional<AnswerBytes>& identity) {
    if (!identity)
        return QStringLiteral("---");
    return QStringLiteral("Module software version: %1.%2").arg((*identity)[2]).arg((*identity)[3]);
}

QString ReferenceText(int channel, int value) {
    // A value of 1005 on channel 4 stands for 100.5 ohm; on channel 0 it is shown as 1005.
    return IsResistanceThermometer(channel) ? modMain::FormatByDecimalPoint(value, 1)
                                            : QString::number(value);
}

double CalibrationFactor(int channel) {
    // The counterpart of ReferenceText for channels 0 to 7: 100.5 typed on channel 4 is sent as
    // 1005. Changing the scale in one of the two needs the same change in the other.
    return channel < 4 ? 1.0 : 10.0;
}

Outcome Calibrate(int channel, double reference) {
    return dev::calibrate(channel, CalibrationCommand::OnePoint, reference, CalibrationFactor(channel));
}

bool Zero(int channel, bool remove) {
    return remove ? dev::removeZeroing(channel) : dev::zero(channel);
}

} // namespace thermo
