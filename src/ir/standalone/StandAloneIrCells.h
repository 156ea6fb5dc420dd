#pragma once

#include "blocks/ChannelBlockCodec.h"

#include <cstdint>
#include <optional>

// The memory of a stand-alone IR sensor (types 25..30, the main unit at slot 0): which cell holds
// what, and the encodings its own cells use. Everything that reads or writes the sensor names its
// cells from here.
namespace ir::standalone {

using channelblock::CellData;

enum Cell : int {
    DateCell = 1,
    SerialCell = 3,
    FlagCell13 = 13, // byte 1 set to 85 when a type-30 sensor is opened
    ZeroShiftCell = 60,
    X20Cell = 65,     // bytes 1..3; byte 0 belongs to the main unit's settings
    StepCell = 66,    // IrDeltaPpm
    DividerCell = 67, // 0 is read as 1
    RounderCell = 68, // bytes 0-1 and 2-3
    PotCell = 71,     // bytes 0 / 1 the potentiometers, 2 / 3 set to 85 after an amplitude write
    AmplitudeBaseCell = 72,
    AmplitudeAuxCell = 73,
    HeaterCell = 74, // mode, power, target x 100 (Offset16)
    GasCopyCell = 121,
    DescriptorCell = 256,
    ZeroGasCell = 264,
    FactoryCharacteristicCell = 512,
    ActiveCharacteristicCell = 768,
};
// Row i (1..11) of the point sets sits at the base + i.
constexpr int UserConcentrationBase = 19;
constexpr int UserCh1Base = 39;
constexpr int UserCh2Base = 159;
constexpr int FactoryConcentrationBase = 179;
constexpr int FactoryCh1Base = 199;
constexpr int FactoryCh2Base = 219;
// The averaging time of channel ch (0..9) is byte 0 of 268 + 16 ch.
constexpr int averagingCell(int channel) {
    return 268 + 16 * channel;
}

constexpr std::uint8_t FlagOn = 85;
constexpr int Channels = 9; // live input channels 0..8 on types 28..30

// X20 in bytes 1..3 of cell 65, byte 1 the least significant.
std::int32_t decodeX20(const CellData& cell);
// The divider as the sensor keeps it: 0 counts as 1.
std::int32_t dividerOf(const CellData& cell);

// An amplitude 0..8388607 as written: low, middle, 128 + high byte, 0; nothing outside the range.
std::optional<CellData> encodeAmplitude(double value);
std::int32_t decodeAmplitude(const CellData& cell);

// A heater target in degrees as its Offset16 of hundredths, low byte first; nothing outside
// -327.68 .. 327.67 or not finite.
std::optional<std::uint16_t> encodeHeaterTarget(double celsius);
// The target in hundredths of a degree from bytes 2..3 of cell 74.
std::int32_t decodeHeaterTarget(const CellData& cell);
// Heater modes above 2 are taken as 0.
std::uint8_t heaterModeOf(std::uint8_t byte0);

// A value for a byte-wide setting (potentiometer, heater power): 0..255 after rounding half to
// even; nothing otherwise.
std::optional<std::uint8_t> byteSetting(double value);

} // namespace ir::standalone
