#pragma once

#include <QList>
#include <QString>

#include <cstdint>
#include <optional>

// The analogue outputs of the main unit as its cells keep them. An output's OutputIndex k
// (0..7) runs U1, I1, U2, I2, U3, I3, U4, I4: even k a voltage output, odd k a current output.
namespace aout {

constexpr int OutputCount = 8;

constexpr bool IsVoltage(int k) {
    return k % 2 == 0;
}
// "U1" .. "I4".
QString OutputName(int k);

// The calibration window numbers its frames U1..U4 (f 0..3), then I1..I4 (f 4..7).
constexpr int OutputOfFrame(int f) {
    return f < 4 ? 2 * f : 2 * f - 7;
}
constexpr int FrameOfOutput(int k) {
    return IsVoltage(k) ? k / 2 : (k + 7) / 2;
}

// Cells, all of memory type 0.
constexpr int ConfigCell = 0;    // byte 1: pin layout (HardwareVariant)
constexpr int BehaviourCell = 4; // ventilation, standby, hold time, activity by cycle parity
constexpr int ErrorCell = 13;    // byte 0: on an error 0 minimum, other maximum
constexpr int OutputModeCell = 79;
constexpr int LockCells[2] = {100, 101};
constexpr int CalibrationCell(int k) {
    return 80 + 2 * k; // bytes 0-1 low point, 2-3 high point, DAC digits
}
constexpr int XRangeCell(int k) {
    return 81 + 2 * k; // bytes 0-1 x min, 2-3 x max, value + 32768
}
constexpr int SourceCell(int k) {
    return 96 + k / 4;
}
constexpr int RangeCodeCell(int k) {
    return 98 + k / 4;
}
// The byte of SourceCell and RangeCodeCell that belongs to output k.
constexpr int ByteOfOutput(int k) {
    return k % 4;
}

// The electrical span of an output by its RangeCode: code 0 is 0..10 V or 0..20 mA, any other
// 0..5 V or 4..20 mA; the voltage outputs of types 28 and 29 span 0..1 V or 0..0.5 V.
struct Span {
    double low;
    double high;
};
Span OutputSpan(int k, bool rangeZero, std::uint8_t moduleType);
// The range byte written: 0 or 1.
constexpr std::uint8_t RangeCodeToWrite(bool rangeZero) {
    return rangeZero ? 0 : 1;
}

// The outputs each window offers on a module type, in OutputIndex order. outputMode is byte 0
// of cell 79 on types 144 and 152 (0 voltage output U1, other current output I1).
QList<int> UserWindowOutputs(std::uint8_t moduleType, std::uint8_t outputMode);
QList<int> ServiceWindowOutputs(std::uint8_t moduleType);
// Highest output the user window releases when it closes.
int LastOutput(std::uint8_t moduleType);

// x values (cells 81 + 2k): the whole number of x x factor, halves to the even neighbour,
// plus 32768. Nothing when it is not finite or does not fit 0..65535.
std::optional<std::uint16_t> StoredWordOfX(double x, double factor);
// A whole x value (block units x 10^decimals) as it is stored; nothing outside -32768..32767.
std::optional<std::uint16_t> StoredWordOfValue(qint64 value);
// The value a stored word holds.
constexpr int ValueOfStoredWord(std::uint8_t low, std::uint8_t high) {
    return low + 256 * high - 32768;
}

// Conversion factor of x values for a source block: the divisor of its decimal code (10 for one
// decimal .. 0.1 for tens); 1 for numbers that are no catalogue entry. It leaves the block in
// SelectedBlock, as the block picker expects it.
double WyznaczPrzelicznik(int sourceBlock);

// CmdLockOutput modes.
enum LockMode : std::uint8_t {
    LockRelease = 0,
    LockLevel = 128,  // mV on a voltage output, uA on a current output
    LockDigits = 129, // DAC digits
};
// [10, DeviceAddress, k, mode, value low, value high, 0, 0], warnings suppressed, 3 tries.
// Returns whether the echo came back.
bool LockOutput(int k, LockMode mode, std::uint16_t value);

} // namespace aout
