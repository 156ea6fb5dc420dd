#pragma once

#include "blocks/ChannelBlockCodec.h"
#include "modules/base/ChannelBlockDevice.h"

#include <QString>

#include <array>
#include <cstdint>
#include <functional>
#include <optional>

// The temperature module at DeviceAddress: thermocouples 0..3 (references in uV), resistance
// thermometers 4..7 (references and resistances in tenths of an ohm), channels 8 and 9 without a
// sensor. Every value is nullopt where the module did not answer.
namespace thermo {

using channelblock::AnswerBytes;
using channelblock::ChannelDescriptor;
using Outcome = channelblock::device::Outcome;

constexpr int ChannelCount = 10;

bool IsResistanceThermometer(int channel);
// Design labels: "THC0".."THC3", "PTC0".."PTC3", "---".
QString ChannelLabel(int channel);

struct Readout {
    std::optional<AnswerBytes> identity;
    std::array<std::optional<int>, ChannelCount> references;
    std::array<std::optional<std::uint8_t>, ChannelCount> averagingTimes;
    std::array<std::optional<int>, ChannelCount> zeroSignals;
    QString serial;
};

// The descriptors, read once when the window opens.
std::array<std::optional<ChannelDescriptor>, ChannelCount> ReadDescriptors();
// Identity; references and cells +8 (read, not used); averaging; zero signals; serial number.
// `progress` hears the steps 1, 2, 4, 7 and 9 as the window's bar shows them.
Readout ReadSettings(const std::function<void(int)>& progress = {});
std::array<std::optional<int>, ChannelCount> ReadZeroSignals();
// "Module software version: " and the version in the identity answer.
QString VersionText(const std::optional<AnswerBytes>& identity);
// The reference as the window shows it: tenths on channels 4..7, whole elsewhere.
QString ReferenceText(int channel, int value);

// Command 6 carries the typed reference unchanged on channels 0..3 and times ten on 4..9.
double CalibrationFactor(int channel);
Outcome Calibrate(int channel, double reference);
// Zeroing (command 5, 0 as Offset16) or its removal (command 20); true when answered.
bool Zero(int channel, bool remove);

} // namespace thermo
