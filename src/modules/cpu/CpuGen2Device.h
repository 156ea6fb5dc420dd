#pragma once

#include "blocks/ChannelBlockCodec.h"
#include "modules/base/ChannelBlockDevice.h"

#include <QString>
#include <QStringList>

#include <array>
#include <cstdint>
#include <optional>

// The generation II CPU at DeviceAddress: channels 0 Tox0 (a gas, or by its type differential
// pressure 18, atmospheric pressure 19, internal flow 31), 1 O2, 2 Tox1, 3 Tint. What its service
// window reads, in the order it reads it, and its write sequences; every value is nullopt where
// the CPU did not answer, every store goes out only after the write before it was answered.
namespace cpu2 {

using channelblock::AnswerBytes;
using channelblock::AveragingSetting;
using channelblock::CellData;
using channelblock::ChannelDescriptor;
using Outcome = channelblock::device::Outcome;

constexpr int ChannelCount = 4;
constexpr int ZeroShiftCell = 60; // b0 channel 0, b1 channel 2
constexpr int O2RangeCell = 70;   // b0: 1 = 25 %, anything else 20.95 %
constexpr int O2KindCell = 272;   // b1: the O2 sensor kind (channel 1's sub-type)
constexpr std::uint8_t O2Range25 = 1;
constexpr std::uint8_t O2Range2095 = 0;
constexpr std::uint8_t AtmosphericPressure = 19;

// The firmware version of the identity answer (bytes 2, 3, 4): below 8 in byte 2 the older
// numbering "(b2 + 256 b3).b4" with two digits, else "b2.b3.b4".
QString VersionText(const AnswerBytes& identity);

struct ChannelReadout {
    std::optional<ChannelDescriptor> descriptor;
    std::optional<int> maximum;
    std::optional<int> zeroSignal;
    std::optional<AveragingSetting> averaging;
    std::optional<int> reference;
    std::optional<int> referenceSignal;
};

struct Readout {
    std::optional<QString> version;
    std::array<ChannelReadout, ChannelCount> channels;
    std::optional<std::uint8_t> o2Kind;
    std::optional<std::uint8_t> toxType0;
    std::optional<std::uint8_t> toxType2;
    std::optional<CellData> zeroShifts;
    QString serial;
    std::optional<std::uint8_t> o2Range;
};

// Identity, descriptors, maxima, the O2 kind, the Tox types, cell 60, zero signals, averaging,
// references with their signals, serial number, O2 range. Reads only; the module table is left
// alone.
Readout ReadSettings();
// The descriptors once more, for the channel switches: on unless the type is 0 or 255.
std::array<std::optional<bool>, ChannelCount> ReadChannelSwitches();
std::array<std::optional<int>, ChannelCount> ReadZeroSignals();

// What a channel's calibrate button does, by channel and (channel 0) type.
enum class Calibration {
    Command,        // command 6 with the reference times the factor, then the store command
    PressureWindow, // channel 0 measuring the atmospheric pressure: its two-point window
    StoreOnly,      // channel 0 of another kind: no command, the store and the reload alone
};
Calibration CalibrationOf(int channel, std::optional<std::uint8_t> channel0Type);
// The factor of command 6: the decimal divisor on channels 0..2, 1 on channel 3; nullopt when it
// rests on a decimal code that was not read.
std::optional<double> CalibrationFactor(int channel, std::optional<int> decimalCode);
Outcome Calibrate(int channel, double reference, double factor);

// The code a channel switch writes when ticked: 1 for O2, 30 for Tint; the Tox channels their
// kept type (1 in place of 255), nullopt while it is unread.
std::optional<std::uint8_t> SwitchOnCode(int channel, std::optional<std::uint8_t> keptType);
bool IsToxChannel(int channel);

// The O2 sensor kind into cell 272 byte 1, then the store command.
Outcome SaveO2Kind(std::uint8_t kind);
// Byte 0 of cell 70 (1 = 25 %, 0 = 20.95 %), then the store command.
Outcome WriteO2Range(std::uint8_t code);

// The names of the O2 sensor kinds 0..3.
QStringList O2KindNames();

} // namespace cpu2
