#pragma once

#include "blocks/ChannelBlockCodec.h"
#include "modules/base/ChannelBlockDevice.h"
#include "modules/base/ModuleCells.h"

#include <QList>
#include <QString>

#include <array>
#include <cstdint>
#include <functional>
#include <optional>

// The electrochemical module at DeviceAddress: channels 0..5 toxic-gas sensors, channel 6 the
// sensor block's NTC. What its window reads, its calibration and zeroing, the standard
// calibration data and the factory copy of its settings. Every value is nullopt where the module
// did not answer; every write sequence stops at the first step the module left unanswered.
namespace elch {

using channelblock::AveragingSetting;
using channelblock::CellData;
using channelblock::ChannelDescriptor;

constexpr int ChannelCount = 7;
constexpr int GasChannelCount = 6;
constexpr int NtcChannel = 6;
constexpr int BaudCell = 0;       // b0: 0 19200, 1 38400
constexpr int ZeroShiftCell = 60; // + channel, b0
// The cross-sensitivity matrix, row r (channel r) and column c at 70 + 6 r + c, Offset24 in uV;
// the window shows rows and columns 0..4.
constexpr int MatrixCell = 70;
constexpr int MatrixSize = 6;
constexpr int ShownMatrixSize = 5;
// The factory copy keeps cell c of 60..415 at c + 452 (512..867).
constexpr modulecells::CopyArea FactoryArea{60, 356, 452};
// The per-channel copy: the channel's sixteen cells and the first of the next channel.
constexpr int ChannelCopyCells = 17;

struct ChannelReadout {
    std::optional<ChannelDescriptor> descriptor;
    std::optional<int> maximum;
    std::optional<std::uint8_t> zeroShift;
    std::optional<int> zeroSignal;
    std::optional<AveragingSetting> averaging;
    std::optional<int> reference;
    std::optional<int> referenceSignal; // channels 5 and 6 only
};

struct Readout {
    std::array<ChannelReadout, ChannelCount> channels;
    std::array<std::optional<int>, MatrixSize * MatrixSize> matrix;
    std::optional<std::uint8_t> baud;
    QString serial;
};

// Descriptors, maxima and zero shifts; zero signals, averaging, references and, on channels 5
// and 6, the signals at them; the matrix; the baud code; the serial number. Reads only.
Readout ReadSettings();
// Channels 5 (a gas) and 6 (the NTC) show their reference raw with the signal at it; channels
// 0..4 show the reference in their decimals.
bool ShowsRawReference(int channel);

using Outcome = channelblock::device::Outcome;

// Command 6 carries the typed reference times this: the channel's decimal divisor, 1 on the NTC
// channel; nullopt when it rests on decimals that were not read.
std::optional<double> CalibrationFactor(int channel, std::optional<int> decimalCode);
// One-point calibration, without a store command.
Outcome Calibrate(int channel, double reference, double factor);

// Zeroing (command 5, 0 as Offset16) or its removal (command 20), then the new zero signal read
// and the channel copied into the factory area. Each step only after the one before answered.
struct ZeroingResult {
    bool answered = false; // the command and the factory copy went through
    std::optional<int> zeroSignal;
};
ZeroingResult Zero(int channel, bool remove);
// The channel's cells 256 + 16 ch + k (k = 0..16) to where the factory copy keeps them, 708 + 16
// ch + k; true when every cell went through.
bool CopyChannelToFactoryArea(int channel);

struct CellWrite {
    int cell = 0;
    CellData bytes{};
    bool operator==(const CellWrite&) const = default;
};
// The standard gas calibration: the matrix 70..105 (30000 uV on the diagonal of a channel with a
// gas, 300000 uV without, 0 elsewhere, row 5 included), the references of channels 0..4 (100 with
// a gas, 10 without), channel 5's reference and its signal (30000 uV). hasGas: channels 0..5.
QList<CellWrite> StandardGasCells(const std::array<bool, GasChannelCount>& hasGas);
// The standard temperature calibration: channel 6's reference 1000 and signal 200000 uV.
QList<CellWrite> StandardTemperatureCells();
// Four zero bytes into the cross-reference data of channels 0..5.
QList<CellWrite> CrossReferenceZeroCells();
// Writes each cell whole in order; false at the first the module did not take.
bool WriteCells(const QList<CellWrite>& writes);

// The baud code written, then read back: the code the module holds, nullopt without an answer.
std::optional<std::uint8_t> WriteBaud(std::uint8_t code);

} // namespace elch
