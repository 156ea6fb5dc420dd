#pragma once

#include "blocks/ChannelBlockCodec.h"

#include <QString>

#include <cstdint>
#include <optional>

// What the generation III CPU keeps in which channel, by variant: the tables its window and
// device class share. Channels: 0 Tgas, 1 Tamb (two points), 2 Tox0, 3 Tox1, 4 O2, 5 Pabs (two
// points), 6 Pflow, 7 Tint, 8 PdifX.
namespace cpu3 {

constexpr int ChannelCount = 9;
// Reference boxes (RefSig, Text8, cmdKal): one per channel, channel 1's second point at 9,
// channel 5's at 8, channel 8 at 10.
constexpr int ReferenceBoxCount = 11;

// Type 144 exactly is the "Fluvan" CPU, 152 exactly the CPU with one toxic-gas sensor; every
// other code of both ranges has the plain layout.
enum class Variant { Plain, Fluvan, DodeRiri };
Variant VariantOf(std::uint8_t moduleType);

// The O2 channel: 0 on the single-sensor CPU, 4 otherwise.
int O2Channel(Variant variant);
// The cell whose byte 1 is the O2 channel's rounder (its +12); only the two variants use it.
std::optional<int> O2RounderCell(Variant variant);
// The rounder that shows the O2 channel with two decimals, and the normal one.
constexpr std::uint8_t O2RounderHiRes = 1;
constexpr std::uint8_t O2RounderNormal = 10;

// Fields of the general cells.
constexpr int SerialCell = 3;
constexpr int FlagsCell = 5;      // b1 cross-sensitivity broadcast, b2 fast SPI
constexpr int VocCell = 32;       // b0: 0 used, 255 not used
constexpr int ZeroShiftCell = 60; // plain: b0, b1 zero shifts of 2, 3; variants: O2 level, shift
constexpr int O2RangeCell = 70;   // b0: 0 20.95 %, 1 25 %, 2 50 %, 3 100 %
constexpr std::uint8_t FlagOn = 85;
constexpr std::uint8_t FlagOff = 170;
constexpr std::uint8_t VocUsed = 0;
constexpr std::uint8_t VocNotUsed = 255;
constexpr int FlagBroadcastByte = 1;
constexpr int FlagFastSpiByte = 2;

// The channel and the channel-block fields behind a reference box, how its reference is shown,
// and how its calibration button calibrates.
enum class ReferenceFormat { Whole, Tenths, DecimalCode };
using channelblock::CalibrationCommand;
struct ReferenceBox {
    int channel = 0;
    int referenceField = 0; // +2, +3 or +4
    int signalField = 0;    // +5, +6 or +7
    ReferenceFormat format = ReferenceFormat::DecimalCode;
    CalibrationCommand command = CalibrationCommand::OnePoint;
    // Command 6: the reference is multiplied by this, or by the channel's decimal divisor when
    // none is fixed. Commands 7 and 8 carry ten times the reference.
    std::optional<double> fixedFactor;
};
ReferenceBox ReferenceBoxOf(int box, Variant variant);
// The box of a channel's first (or only) reference.
int FirstReferenceBox(int channel);
// The factor command 6 carries the reference with; nullopt when it rests on a decimal code that
// was not read.
std::optional<double> CalibrationFactor(const ReferenceBox& box, std::optional<int> decimalCode);

// What ticking a channel's switch writes.
enum class SwitchRule {
    FixedCode,         // FixedSwitchCode
    O2TypeByte,        // the O2 type byte, 1 when it is 255
    ToxType,           // the channel's type as kept in ChannelTypes, 1 when it is 255
    TemperatureDialog, // the code the temperature sensor dialog leaves
    PressureDialog,    // the code the pressure sensor dialog leaves
};
SwitchRule SwitchRuleOf(int channel, Variant variant);
std::uint8_t FixedSwitchCode(int channel); // 19 for channel 5, 131 for channel 7
// The code of a switch whose rule takes a kept value: 1 in place of 255; nullopt when the value
// was not read, so that nothing unread is written.
std::optional<std::uint8_t> SwitchOnCode(std::optional<std::uint8_t> kept);
// The toxic-gas channels whose gas the Tox settings show: 2 and 3, or 4 alone.
bool IsToxChannel(int channel, Variant variant);

// Thermocouple of the gas-temperature channel by its sub-type: 0 "NiCr-Ni (K)" .. 3; "???".
QString ThermocoupleName(int subType);

} // namespace cpu3
