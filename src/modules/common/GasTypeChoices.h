#pragma once

#include <QString>

#include <cstdint>
#include <optional>

// The choices the gas-type dialogs share (gas, decimal point, unit), how their boxes show a
// stored value in the chosen decimal point, and the checks of what the user typed.
namespace gastype {

constexpr int GasOptionCount = 10; // CO .. HCl, then "---"
constexpr int NoGasOption = 9;
constexpr int DecimalOptionCount = 5; // "-1", "0", "1", "2", "3"
constexpr int LargestMaximum = 32767;

// What the opener hands over: the channel and its settings as read (nullopt: not read).
struct Preset {
    int channel = 0;
    std::optional<std::uint8_t> type;
    std::optional<std::uint8_t> unit;
    std::optional<std::uint8_t> decimals;
    std::optional<std::uint8_t> zeroShift;
    std::optional<int> maximum;
};

// Gas option i is type 9 + i; option 9 is 255 (no gas).
std::uint8_t GasCode(int option);
// The option of a type: 9..17 and 255 their own; other types none, or "---" where asked.
std::optional<int> GasOption(std::uint8_t type, bool otherTypesAsNoGas);
// Decimal option k is code 255 for k = 0, k - 1 otherwise; no option writes 0.
std::uint8_t DecimalCode(std::optional<int> option);
std::optional<int> DecimalOption(std::uint8_t code);
// Unit option 0 "ppm" or 1 "%": the code itself; any other unit checks neither.
std::optional<int> UnitOption(std::uint8_t unit);

// The boxes show stored x 10, 1, 0.1, 0.01, 0.001 for the decimal options 0..4 (option 0 when
// none is chosen), with 0, 0, 1, 2, 3 decimals.
QString DisplayText(std::optional<double> stored, std::optional<int> decimalOption);
// A typed number in stored units (typed / the factor); nullopt when the text is no number.
std::optional<double> StoredValue(const QString& text, std::optional<int> decimalOption);

// The zero shift as the byte it is stored in: the typed number in stored units, rounded half to
// even; nullopt when the text is no number or that lies outside 0..255.
std::optional<std::uint8_t> ZeroShiftByte(const QString& text, std::optional<int> decimalOption);
// The maximum in stored units, rounded half to even; one outside 0..32767 becomes 32767; nullopt
// when the text is no number.
std::optional<int> Maximum(const QString& text, std::optional<int> decimalOption);
// A whole number typed as it is stored, rounded half to even; nullopt outside first..last.
std::optional<int> WholeNumber(const QString& text, int first, int last);

// The byte of cell 60 that holds a CPU channel's zero shift: channels 2 and 3 of the generation
// III window, 0 and 2 of the generation II window; none on the CPU types 144 and 152, whose cell
// 60 holds the O2 calibration.
std::optional<int> CpuZeroShiftByte(const QString& callerFormName, std::uint8_t moduleType, int channel);

} // namespace gastype
