#pragma once

#include <QString>

#include <cstdint>
#include <optional>

// What the IR parameter dialogs work out before they write: the decimal-point and range tables,
// the zero shift and zero gas as typed and as shown, and the unit change of the point grid.
namespace ir {

// A number as the dialogs show it: with a result format ("0.00": that many decimals) or, with
// none, plainly ("2.5", "25000"); the system's decimal separator.
QString PlainNumberText(double value, const QString& resultFormat = {});

// The decimal-point buttons "-1", "0".."3" by decimal code (255, 0..3); nullopt for other codes.
std::optional<int> DecimalButtonOf(std::uint8_t decimals);
std::uint8_t DecimalCodeOfButton(int button);

// DeltaPPMWgNrZakresu: range number 1..15 to its step (the range is 250 steps); 0 for others.
std::int32_t DeltaPPMWgNrZakresu(int rangeNumber);

// The zero shift typed, rounded: 0..4000, else nothing.
std::optional<std::int32_t> ZeroShiftToWrite(double typed);

// What the zero gas is kept in: older firmware in result units (x 10^decimals), newer in ppm
// (x 10000 for a module in %).
struct ZeroGasRules {
    bool olderFirmware = false;
    std::uint8_t unit = 0;
    std::uint8_t decimals = 0;
    std::int32_t divider = 1;
};

// The zero gas held by the module, as the dialog and its opener show it; "---" for a newer
// module without a unit.
QString ZeroGasShown(std::int32_t zeroGas, const ZeroGasRules& rules, const QString& resultFormat);
// The range label beside it: "(0..3%)", "(0..30000ppm)", or with older firmware
// "(0.." 30000 / divider / 10^decimals, the unit, ")"; empty for a newer module without a unit.
QString ZeroGasRangeText(const ZeroGasRules& rules);

// The zero gas to write for what was typed. Older firmware writes a value it cannot take as
// 32768 after saying why (decimal code 255, or outside 0 .. 30000 / divider); newer firmware
// refuses it (outside 0..30000, or a unit other than ppm and %), and nothing is written.
struct ZeroGasEntry {
    std::optional<std::int32_t> value; // nothing: refused
    bool decimalPoint255 = false;      // "DP IR != 255"
    bool outOfRange = false;           // the ": Zero Gas" box, written as 32768
};
ZeroGasEntry ZeroGasToWrite(double typed, const ZeroGasRules& rules);
constexpr std::int32_t ZeroGasNotSet = 32768;

// A concentration of the point grid when the unit changes from the one shown ("%" or "ppm") to
// the new unit code; texts that are no number, and other changes, stay as they are.
QString GridConcentrationForUnit(const QString& text, const QString& shownUnit, std::uint8_t newUnit);

} // namespace ir
