#pragma once

#include "modules/base/ChannelBlockDevice.h"
#include "modules/slot/MultiSensorChannels.h"

#include <QString>

#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <variant>

// The multi-sensor module at DeviceAddress: what its window reads, in the window's order, its
// calibrations, zeroing, manual calibration and the factory copy of its channel blocks. Every
// value is nullopt where the module did not answer; every write sequence stops at the first step
// the module left unanswered and stores only what was written in full.
namespace multi {

using channelblock::AnswerBytes;
using channelblock::AveragingSetting;
using channelblock::CellData;
using channelblock::ChannelDescriptor;

constexpr int BoxCount = SecondPointBox + 1;

struct ChannelReadout {
    std::optional<ChannelDescriptor> descriptor;
    std::optional<int> maximum;
    std::optional<int> zeroSignal;
    std::optional<AveragingSetting> averaging;
};

struct Readout {
    std::optional<AnswerBytes> identity;
    std::array<ChannelReadout, ChannelCount> channels;
    std::optional<CellData> zeroShifts;
    std::optional<CellData> so2Corrections;
    std::optional<CellData> noCorrections;
    std::array<std::optional<int>, BoxCount> references;
    std::array<std::optional<int>, BoxCount> referenceSignals;
    QString serial;
};

// Identity, descriptors, cells 60, 18 and 19, maxima, zero signals, averaging, references with
// their signals, serial number. Reads only.
Readout ReadSettings();
std::array<std::optional<int>, ChannelCount> ReadZeroSignals();
// "ZuveVodav, ver." and the version in the identity answer.
QString VersionText(const std::optional<AnswerBytes>& identity);

// Zeroing (command 5 with both value bytes 0) or its removal; channel 4 has neither. True when
// answered.
bool Zero(int channel, bool remove);

using Outcome = channelblock::device::Outcome;
// The reference box's command with the typed reference times the channel's factor; no store.
Outcome Calibrate(int box, double reference);

// Manual calibration: every reference box's reference and signal as typed.
struct ManualEntry {
    QString reference;
    QString signal;
};
using ManualEntries = std::array<ManualEntry, BoxCount>;
// A reference as Offset16 word and a signal as Offset24.
struct ManualWrite {
    int referenceCell = 0;
    std::uint16_t reference = 0;
    int signalCell = 0;
    std::uint32_t signal = 0;
    bool operator==(const ManualWrite&) const = default;
};
// The writes of every box in the window's order, or the channel of the first box whose text is
// no number or whose value does not fit its cell.
std::variant<QList<ManualWrite>, int> ParseManualCalibration(const ManualEntries& entries);
// Each reference as a word, each signal as a word and its third byte; stops at the first step
// left unanswered; true when all went through.
bool WriteManualCalibration(const QList<ManualWrite>& writes);

} // namespace multi
