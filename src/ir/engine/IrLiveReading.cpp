#include "ir/engine/IrLiveReading.h"

#include "blocks/ChannelBlockCodec.h"
#include "core/AppState.h"
#include "core/Encodings.h"
#include "ir/engine/IrState.h"
#include "link/DetectionHooks.h"
#include "link/DeviceIdentity.h"
#include "link/LinkState.h"
#include "modules/base/ChannelBlockDevice.h"

#include <QLocale>

#include <cmath>
#include <functional>

namespace ir {

namespace {

namespace dev = channelblock::device;

constexpr int Ch1Channel = 0;
constexpr int Ch2Channel = 1;

// A signal whose three bytes are 0 has no value.
std::optional<std::int32_t> signalValue(const channelblock::LiveSignal& signal) {
    return signal.microvolts == Offset24Min ? std::nullopt : std::optional(signal.microvolts);
}

// The normalised signal in data bytes 2..4 of the channel-0 result just read.
std::optional<std::int32_t> normalisedSignal() {
    const LinkState& s = linkState();
    const int d = channelblock::dataStart(s.Slot);
    const auto byte = [&](int i) { return s.Answer[std::size_t(d + i)]; };
    if (byte(2) == 0 && byte(3) == 0 && byte(4) == 0)
        return std::nullopt;
    return channelblock::decodeOffset24(byte(2), byte(3), byte(4));
}

} // namespace

IrLiveReading ReadLiveValues(LiveStep last, int temperatureChannel) {
    IrLiveReading r;
    IrState& state = irState();
    ShowInStatusPanel(modMain::DictText(QStringLiteral("TxtSIR_038")));
    // An answered signal read is kept, a reading without a value as none, for the live one too
    // so that Capture never takes an older signal than the one shown.
    const auto signal = [](int channel, std::optional<std::int32_t>& into,
                           std::optional<std::int32_t>* live) {
        const auto read = dev::readLiveSignal(channel);
        if (!read)
            return false;
        into = signalValue(*read);
        if (live)
            *live = into;
        return true;
    };
    // Each step in the module's order; false when its command went unanswered.
    const std::function<bool()> steps[] = {
        [&] { return signal(Ch1Channel, r.ch1, &state.IrSignalCh1); },
        [&] {
            const auto result = dev::readLiveResult(Ch1Channel);
            if (result) {
                r.concentration = result->value;
                r.normalised = normalisedSignal();
            }
            return result.has_value();
        },
        [&] { return signal(Ch2Channel, r.ch2, &state.IrSignalCh2); },
        [&] { return signal(temperatureChannel, r.temperatureSignal, nullptr); },
        [&] {
            const auto temperature = dev::readLiveResult(temperatureChannel);
            if (temperature)
                r.temperature = temperature->value;
            return temperature.has_value();
        },
        [&] {
            r.serial = modMain::ReadSerialNumber();
            return !linkState().NoAnswer;
        },
    };
    for (const auto& step : steps) {
        if (r.reached(last) || !step())
            break;
        ++r.answered;
    }
    return r;
}

double ConcentrationValue(std::int32_t raw, std::uint8_t decimals) {
    if (decimals >= 1 && decimals <= 4)
        return raw / std::pow(10.0, decimals);
    if (decimals == 255)
        return raw * 10.0;
    return raw;
}

QString ConcentrationText(std::int32_t raw, std::uint8_t decimals) {
    const int shown = decimals >= 1 && decimals <= 4 ? decimals : 0;
    return QString::number(ConcentrationValue(raw, decimals), 'f', shown)
        .replace(u'.', QLocale::system().decimalPoint());
}

QString TemperatureText(std::int32_t hundredths) {
    return modMain::FormatByDecimalPoint(hundredths, 2);
}

} // namespace ir
