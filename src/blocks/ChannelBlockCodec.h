#pragma once

#include <QString>

#include <array>
#include <cstdint>
#include <optional>

// The sixteen-cell block every measuring channel keeps in module memory, and the answers of the
// live-signal and live-result commands. Pure decoding and encoding, no link: the catalogue and
// the module windows share it.
namespace channelblock {

using CellData = std::array<std::uint8_t, 4>;
using AnswerBytes = std::array<std::uint8_t, 8>;

// Cells of channel ch: FirstCell + 16 x ch + offset.
constexpr int FirstCell = 256;
constexpr int CellsPerChannel = 16;
enum Field : int {
    Descriptor = 0,
    Range = 1,
    Reference = 2,
    ReferencePoint1 = 3,
    ReferencePoint2 = 4,
    SignalAtReference = 5,
    SignalAtPoint1 = 6,
    SignalAtPoint2 = 7,
    ZeroGas = 8,
    ZeroSignal = 9,
    CrossReference = 11,
    Averaging = 12,
};
constexpr int cellOf(int channel, Field field) {
    return FirstCell + CellsPerChannel * channel + field;
}
// Slot modules keep a channel's zero signal here (memory type 1), not in the block.
constexpr int slotZeroSignalCell(int channel) {
    return 1400 + 4 * channel;
}
constexpr std::uint8_t ChannelOff = 255;

// The first data byte of an answer: byte 2 from the main unit (slot 0), byte 1 from a slot.
constexpr int dataStart(int slot) {
    return slot == 0 ? 2 : 1;
}

// A signed 16-bit value stored as value + 32768, low byte first. All-zero bytes give -32768.
constexpr int decodeOffset16(std::uint8_t low, std::uint8_t high) {
    return low + 256 * high - 32768;
}
// A signed 24-bit value stored as value + 8388608, low byte first.
constexpr int decodeOffset24(std::uint8_t b0, std::uint8_t b1, std::uint8_t b2) {
    return b0 + 256 * b1 + 65536 * b2 - 8388608;
}

struct ChannelDescriptor {
    std::uint8_t type = ChannelOff;
    std::uint8_t subType = 0;
    std::uint8_t unit = 0;
    std::uint8_t decimals = 0;
    bool on() const { return type != ChannelOff; }
};
ChannelDescriptor decodeDescriptor(const CellData& cell);

struct ChannelRange {
    int minimum = 0;
    int maximum = 0;
};
ChannelRange decodeRange(const CellData& cell);
// Fields +2..+4: the first Offset16 of the cell.
int decodeReference(const CellData& cell);
// Fields +5..+7 and +9: the first three bytes as Offset24, in microvolts.
int decodeSignalField(const CellData& cell);

struct AveragingSetting {
    std::uint8_t seconds = 0;
    std::uint8_t rounder = 0;
};
AveragingSetting decodeAveraging(const CellData& cell);

// The zero signal of a slot module's channel, from the answer of a memory-type-1 read.
int decodeSlotZeroSignal(const AnswerBytes& answer, int slot);

// Command 1: raw signal (Offset24, uV) and converter digits (Offset16).
struct LiveSignal {
    int microvolts = 0;
    int digits = 0;
};
LiveSignal decodeLiveSignal(const AnswerBytes& answer, int slot);

// Command 2: the result (Offset16 in the channel's decimals; both bytes 0 = no value) and the
// unsigned 16-bit auxiliary value after it. On IR gas channels the three bytes after the result
// are the normalised signal (Offset24; all three 0 = no value).
struct LiveResult {
    std::optional<int> value;
    int auxiliary = 0;
    std::optional<int> normalised;
};
LiveResult decodeLiveResult(const AnswerBytes& answer, int slot);
// "---" for no value, else the value formatted by the decimal code.
QString resultText(const LiveResult& result, int decimalCode, const QString& separator = {});

// "# ### ##0": whole number, thousands grouped by blanks.
QString formatSignal(int microvolts);
// "# ### ##0.0" of a value kept in tenths; the system locale's decimal point unless one is given.
QString formatGroupedTenths(int tenths, const QString& separator = {});
// The same for a value kept in units of 10^-decimals: "# ### ##0", "# ### ##0.0", "# ### ##0.00".
QString formatGrouped(int value, int decimals, const QString& separator = {});

// The calibration commands: one point (6), the first (7) and the second (8) of two points.
enum class CalibrationCommand { OnePoint, FirstPoint, SecondPoint };

// The value command 6 carries for an entered reference: reference x the channel's decimal
// divisor. nullopt when that is not finite or its Offset16 form (rounded half to even) does not
// fit 0..65535.
std::optional<double> onePointCalibrationValue(double reference, int decimalCode);
// The same with a fixed factor in place of the decimal divisor (channels whose scale the window
// fixes).
std::optional<double> scaledCalibrationValue(double reference, double factor);
// The value commands 7 and 8 carry: 10 x the entered reference, checked the same way.
std::optional<double> twoPointCalibrationValue(double reference);

} // namespace channelblock
