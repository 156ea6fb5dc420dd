#pragma once

#include "blocks/ChannelBlockCodec.h"

#include <QString>

#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

// How the newer IR module compensates the atmospheric pressure: the mode in cell 62 bytes 2, 3,
// the one-point reference in its bytes 0-1 and the multipoint table (gases 160..164, pressures
// 165..169, readings 170 + 5 p + g), all 16-bit values with 32768 added. Plain code for the
// pressure dialog; every read and write says whether the module answered.
namespace ir {

constexpr int CompensationPoints = 5; // gases, and pressures
constexpr int CompensationReadings = CompensationPoints * CompensationPoints;

// How the table's concentrations are shown and typed by the module's decimals code: 0..4
// decimals, 255 as tens (shown x 10), any other code as 0.
class CompensationScale {
public:
    explicit CompensationScale(int decimalsCode);

    QString text(std::int32_t cellValue) const;
    // A typed number reformatted.
    QString format(double typed) const;
    // The cell value of a typed number, rounded half to even; nullopt when it leaves the 16-bit cell.
    std::optional<std::int32_t> cellValue(double typed) const;

private:
    int decimals_ = 0;
    bool tens_ = false;
};

// Pressures in tenths of a hectopascal, shown with one decimal.
QString PressureText(std::int32_t tenths);
std::optional<std::int32_t> PressureTenths(double hpa);

// A gas or pressure of the table: its value and whether it is in use (flag byte 0); no value
// when its read went unanswered.
struct CompensationEntry {
    std::optional<std::int32_t> value;
    bool inUse = false;
};

struct CompensationTable {
    std::array<CompensationEntry, CompensationPoints> gases;
    std::array<CompensationEntry, CompensationPoints> pressures;
    std::array<std::optional<std::int32_t>, CompensationReadings> readings; // 5 p + g

    bool complete() const;
};

// The table as the user typed it: box texts and in-use boxes.
struct TypedCompensationTable {
    std::array<QString, CompensationPoints> gases;
    std::array<bool, CompensationPoints> gasInUse{};
    std::array<QString, CompensationPoints> pressures;
    std::array<bool, CompensationPoints> pressureInUse{};
    std::array<QString, CompensationReadings> readings;
};

// Readings (5 p + g) of a gas in use that are lower than the reading at p - 1, where pressures
// p - 1 and p are both in use. Unread readings are not compared.
std::vector<int> FallingReadings(const CompensationTable& table);

// Pressures ascending, and independently gases ascending, each carrying its flag and its readings;
// a box without a number sorts after every number, as its no-number bytes read back. `step`
// hears each position sorted.
void SortCompensationTable(TypedCompensationTable& table, const std::function<void()>& step = {});

struct CellWrite {
    int cell = 0;
    channelblock::CellData data{};
};
// The 35 cells in writing order (for each i: gas i, pressure i, readings 5 i + 0..4); a gas or
// pressure box left blank gets the no-number bytes 255, 255. Nothing when a reading box holds no
// number, a gas or pressure box holds text that is no number, or a value leaves its cell.
std::optional<std::vector<CellWrite>> CompensationCells(const TypedCompensationTable& table,
                                                        const CompensationScale& scale);

// Cell 62 bytes 2, 3 of the four options: one-point or multipoint, by the PC104 board or the
// sensor.
constexpr std::uint8_t ComputedByBoard = 85;
constexpr std::uint8_t ComputedBySensor = 255;
constexpr std::uint8_t OnePointCode = 170;
constexpr std::uint8_t MultipointCode = 90;
struct CompensationMode {
    std::uint8_t computedBy = ComputedBySensor;
    std::uint8_t kind = OnePointCode;
};
CompensationMode ModeOfOption(int option);
// The option shown for a mode byte and kind: any byte other than the board's or the sensor's shows 1.
int OptionOfMode(std::optional<std::uint8_t> computedBy, bool onePoint);

} // namespace ir

namespace pressurecompensation {

using channelblock::CellData;

std::optional<CellData> ReadModeCell();
// Cells 160..194 (gas p, pressure p, then its five readings, for p = 0..4); `step` hears each
// reading read.
ir::CompensationTable ReadTable(const std::function<void()>& step = {});
// Bytes 2, 3 of cell 62 and the store; true when all three were answered.
bool WriteMode(const ir::CompensationMode& mode);
// The one-point reference into cell 62 bytes 0-1; true when answered. No store.
bool WriteReferencePressure(std::int32_t tenths);
// Whole-cell writes whose echo (answer bytes 3..6) must carry the data sent; the number of cells
// written before the first unanswered or wrongly echoed one. `step` hears each reading written.
int WriteCells(const std::vector<ir::CellWrite>& cells, const std::function<void()>& step = {});
// The current atmospheric pressure (memory type 2, cell 24) in tenths of a hectopascal.
std::optional<std::int32_t> ReadCurrentPressure();
// The concentration of channel 0 as the module sends it.
std::optional<std::int32_t> ReadConcentration();

} // namespace pressurecompensation
