/*
 * Runs one reading cycle and turns raw results into text. The module type picks the route: without
 * nine channels the engine's reading does it all, up to the serial number; with them it stops
 * after the temperature, and the signals, results and serial number are read here. On the
 * nine-channel route each early return leaves `completed` false.
 */
#include "ir/standalone/StandAloneLiveReading.h"

#include "core/ModuleKinds.h"
#include "ir/engine/IrState.h"
#include "link/DeviceIdentity.h"
#include "link/LinkState.h"
#include "modules/base/ChannelBlockDevice.h"

#include <QLocale>

#include <cmath>

namespace ir {

namespace {

namespace dev = channelblock::device;

constexpr int TemperatureChannel = 2;
constexpr int FirstInputResult = 2;
constexpr int LastInputResult = 6;

// Offset24Min stands for "no value" and must not be shown as a measurement.
std::optional<std::int32_t> withValue(std::int32_t microvolts) {
    return microvolts == Offset24Min ? std::nullopt : std::optional(microvolts);
}

} // namespace

StandAloneLiveReading ReadStandAloneLive(std::uint8_t moduleType) {
    StandAloneLiveReading r;
    r.nineChannels = modulekind::isVelirEOrHostrand(moduleType);
    r.ir = ReadLiveValues(r.nineChannels ? LiveStep::Temperature : LiveStep::Serial, TemperatureChannel);
    if (!r.nineChannels) {
        r.completed = r.ir.reached(LiveStep::Serial);
        return r;
    }
    if (!r.ir.reached(LiveStep::Temperature))
        return r;
    // The signals are read whatever each answer was; an unanswered one shows no value.
    for (std::size_t ch = 0; ch < r.inputSignals.size(); ++ch)
        if (const auto signal = dev::readLiveSignal(int(ch)))
            r.inputSignals[ch] = withValue(signal->microvolts);
    const auto result = dev::readLiveResult(0);
    if (!result)
        return r;
    r.channel0ResultRead = true;
    r.concentration = result->value;
    r.normalised = result->normalised;
    // If channel 4 goes unanswered, results 2 and 3 are filled and resultsRead is 2.
    for (int ch = FirstInputResult; ch <= LastInputResult; ++ch) {
        const auto input = dev::readLiveResult(ch);
        if (!input)
            return r;
        r.results[std::size_t(ch)] = input->value;
        ++r.resultsRead;
    }
    r.ir.serial = modMain::ReadSerialNumber();
    // Judges the serial number's read by the link flag, so no other command may come between.
    r.completed = !linkState().NoAnswer;
    return r;
}

// Code 3 stays 3, code 7 becomes 0.
int DisplayDecimals(std::uint8_t decimals) {
    return decimals <= 4 ? decimals : 0;
}

// Raw 12345 with 2 decimals gives "123.45", or "123,45" where the system writes a comma.
QString ResultText(std::int32_t raw, int displayDecimals) {
    return QString::number(raw / std::pow(10.0, displayDecimals), 'f', displayDecimals)
        .replace(u'.', QLocale::system().decimalPoint());
}

} // namespace ir
