#pragma once

#include "blocks/ChannelBlockCodec.h"
#include "modules/base/ChannelBlockDevice.h"
#include "modules/cpu/CpuGen3Channels.h"

#include <QString>

#include <array>
#include <cstdint>
#include <optional>

// The generation III CPU at DeviceAddress: what its service window reads, in the order it reads
// it, and its write sequences. Every value is nullopt where the CPU did not answer; every
// sequence checks its values first, stops at the first step left unanswered and sends its store
// command only after everything before it was answered.
namespace cpu3 {

using channelblock::AveragingSetting;
using channelblock::CellData;
using channelblock::ChannelDescriptor;

struct ChannelReadout {
    std::optional<ChannelDescriptor> descriptor;
    std::optional<int> maximum;
    std::optional<int> zeroSignal;
    std::optional<AveragingSetting> averaging;
};

struct Readout {
    // The identity answered; the version is then in the module table.
    bool identified = false;
    std::array<ChannelReadout, ChannelCount> channels;
    // The O2 channel's descriptor: its type byte and sensor kind.
    std::optional<ChannelDescriptor> o2Descriptor;
    // Types of the toxic-gas channels 2, 3 and (single-sensor CPU) 4.
    std::array<std::optional<std::uint8_t>, ChannelCount> toxTypes;
    std::optional<CellData> zeroShifts; // cell 60 as the plain layout reads it
    std::optional<std::uint8_t> pressureType6;
    std::optional<std::uint8_t> pressureType8;
    std::array<std::optional<int>, ReferenceBoxCount> references;
    std::array<std::optional<int>, ReferenceBoxCount> referenceSignals;
    QString serial;
    std::optional<CellData> flags;
    std::optional<CellData> o2Range;
    std::optional<CellData> o2Rounder;     // variants only
    std::optional<CellData> o2Calibration; // variants only: cell 60 again
    std::optional<CellData> voc;
};

// Everything the window shows, in the window's order: identity, descriptors, maxima, the O2
// descriptor, Tox types, cell 60, pressure types, zero signals, averaging, references and
// signals, serial number, flags, O2 range, the variants' O2 cells, VOC use. Reads only.
Readout ReadSettings(Variant variant);
// The descriptors once more, for the channel switches: on unless the type is 255.
std::array<std::optional<bool>, ChannelCount> ReadChannelSwitches();
// Zero signals (+9) of all channels.
std::array<std::optional<int>, ChannelCount> ReadZeroSignals();

using Outcome = channelblock::device::Outcome;

// Command 6, 7 or 8 of a reference box, then the store command.
Outcome Calibrate(const ReferenceBox& box, double reference, double factor);
// Command 5 (0 as Offset16) or 20, without a store command.
bool ZeroChannel(int channel);
bool RemoveZeroing(int channel);
// The O2 channel's type byte and sensor kind, the range code when there is one, then the store
// command.
Outcome SaveO2(Variant variant, std::uint8_t typeByte, std::uint8_t kind, std::optional<std::uint8_t> range);
// Byte 0 of cell 70, without a store command.
bool WriteO2Range(std::uint8_t range);
// The O2 channel's rounder: two decimals or normal; no store command.
bool WriteO2Resolution(Variant variant, bool hiRes);
// Cell 60 whole: O2 calibration level and shift in hundredths, each Offset16; no store command.
Outcome WriteO2Calibration(double level, double shift);
// VOC use (cell 32) or a flag of cell 5, each followed by the store command.
bool WriteVocUse(bool used);
bool WriteFlag(int byteIndex, bool on);

// The bytes of cell 60 for an O2 level and shift; nullopt when either is not finite or not
// within -327.68..327.67.
std::optional<CellData> O2CalibrationCell(double level, double shift);

} // namespace cpu3
