#pragma once

#include <QString>

#include <array>
#include <cstdint>
#include <optional>
#include <utility>
#include <vector>

// The module's thermal-drift table: two curves, each a reference-gas concentration and five
// points pairing a sensor temperature with the measuring signal seen at it. Curve c keeps its
// reference in cell 416 + 11 c, its signals in the next five cells (Offset24) and its
// temperatures in the five after (Offset16 of hundredths of a degree, byte 2 = 0 for a point in
// use). The texts the dialogs show and type, the cells, and the reads and writes in the
// module's order. No widget in it.
namespace ir::drift {

using CellData = std::array<std::uint8_t, 4>;

constexpr int Curves = 2;
constexpr int Points = 5;
// What three bytes read back can hold.
constexpr std::uint32_t MaxReference = 16777215;
constexpr int MinTemperatureHundredths = -2000;
constexpr int MaxTemperatureHundredths = 7000;

int ReferenceCell(int curve);
int SignalCell(int curve, int point);
int TemperatureCell(int curve, int point);

// One curve; a value the module left unanswered is nullopt.
struct Curve {
    std::optional<std::uint32_t> reference;
    std::array<std::optional<std::int32_t>, Points> signal;
    std::array<std::optional<std::int32_t>, Points> hundredths; // degC x 100
    std::array<bool, Points> inUse{};
};
using Table = std::array<Curve, Curves>;

// A cell's bytes and back. The reference goes out in four bytes and comes back from three.
CellData ReferenceBytes(std::uint32_t reference);
CellData SignalBytes(std::int32_t microvolts);
CellData TemperatureBytes(std::int32_t hundredths, bool inUse);
std::uint32_t ReferenceOf(const CellData& cell);
std::int32_t SignalOf(const CellData& cell);
std::int32_t HundredthsOf(const CellData& cell);
// Any flag but 0 is a point out of use.
bool InUseOf(const CellData& cell);

// The boxes' texts: whole numbers, signals plain, temperatures "#0.00"; "---" for unread.
QString ReferenceText(std::optional<std::uint32_t> reference);
QString SignalText(std::optional<std::int32_t> microvolts);
QString TemperatureText(std::optional<std::int32_t> hundredths);
// A reference or signal box: its leading number with blanks skipped ("1 669 675" is 1669675),
// rounded half to even; nullopt when the text holds no number or the value leaves the
// reference's three bytes (0..MaxReference) or Offset24.
std::optional<std::uint32_t> ReferenceFromText(const QString& text);
std::optional<std::int32_t> SignalFromText(const QString& text);
// A temperature box in the user's locale, in hundredths; nullopt when it is no number or lies
// outside -20..70 degC.
std::optional<std::int32_t> TemperatureFromText(const QString& text);

// The cells in the order they are written: both references, both curves' signals, then both
// curves' temperatures. The table must hold every value.
std::vector<std::pair<int, CellData>> Writes(const Table& table);

// The table read from the module at DeviceAddress, cells 416 .. 437 in order; unanswered cells stay nullopt
// (not in use).
Table Read();
// Writes every cell in order; false at the first write the module did not answer or take,
// which ends it. The table must hold every value.
bool Write(const Table& table);

} // namespace ir::drift
