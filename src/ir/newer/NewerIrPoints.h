#pragma once

#include "ir/engine/IrGrid.h"
#include "ir/engine/IrGridChecks.h"

#include <QString>

#include <array>
#include <cstdint>
#include <functional>
#include <optional>

struct IrState;

// The point records of the newer IR module's calibration (IrCalPointRecords, records 1..11 in
// grid order; record 1 is the zero point): their checks, their ordering and their conversion
// into the calibration tables. A text counts as a number as every number box reads it, digit
// groups ("1 669 675") included, and only when its point value fits an Offset24 cell;
// concentrations are compared by their value in ppm.
namespace modCalibrationIR {

using IrCalPointRecords = ir::IrGrid;
using ir::GridCell;
using ir::GridIssue;

// The first failing check, in order: range "???" (or unread "---") TxtMsg_p_041; fewer than 3
// active records TxtMsg_p_043; an active concentration that is no number TxtMsg_p_044; an active
// Ch1, then an active Ch2, then record 1's Ch2 (it becomes X20) that is no number TxtMsg_p_046;
// equal concentrations TxtMsg_p_047 and equal Ch1 values TxtMsg_p_048, naming the earlier box.
std::optional<GridIssue> FindRecordIssue(const IrCalPointRecords& records, std::uint8_t unit);

// Runs FindRecordIssue; a failure selects its box and shows its message under TxtMsg_p_042.
bool PoprawneDaneDoKalibracji(const IrCalPointRecords& records, std::uint8_t unit,
                              const std::function<void(const GridCell&)>& selectCell = {});

// Some active record has a later active record with a smaller concentration.
bool NeedsOrdering(const IrCalPointRecords& records, std::uint8_t unit);
// The texts of the active records redistributed over the active slots in index order,
// ascending by concentration, equal values keeping their order; flags and inactive records stay.
void SortPointRecords(IrCalPointRecords& records, std::uint8_t unit);
// Asks (TxtMsg_p_032 / _033) when the records are out of order; No gives False.
bool SortCalibrationPoints(IrCalPointRecords& records, std::uint8_t unit);

// The later record of the first pair of active records whose Ch1 falls.
std::optional<GridCell> FallingSignal(const IrCalPointRecords& records);
// The check with its box (TxtMsg_p_050 under TxtMsg_p_034); True when Ch1 never falls.
bool SygnalyKalibracyjneRosnace(const IrCalPointRecords& records,
                                const std::function<void(const GridCell&)>& selectCell = {});

// Every record into IrCalPoints columns 1, 2, 7 and IrCalPointActive column 1, rounded half to
// even; a text that is no number becomes "0" in the record. An inactive record's concentration
// comes from its own text too, so no earlier value stays in its cell.
void UstalTabKal(IrCalPointRecords& records, IrState& state);

// The window's test data: every row ticked, concentrations (i - 1) x step x 25 in the module's
// unit, Ch1 from TestDataCh1 and Ch2 1700000, signals as the grid shows them ("1 669 675").
void PodstawDigs(IrCalPointRecords& records, std::int32_t deltaPpm, std::uint8_t unit);
extern const std::array<std::int32_t, 11> TestDataCh1;
constexpr std::int32_t TestDataCh2 = 1700000;

} // namespace modCalibrationIR
