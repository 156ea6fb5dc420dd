#pragma once

#include "SimModule.h"

#include <QDateTime>

#include <functional>

namespace sim {

// The work-cycle cells of a main unit: warming 00:15:00, full cycle 02:00:00, purge 00:15:00 and
// measurement 01:45:00 (cells 16..19), the 24 timetable entries (102..125, all inactive),
// IN1 restarting the cycle (12), the analogue outputs holding 30 s during ventilation (4), and
// on the new-style cycle the zeroing schedule: 06:30:00 on 2027-03-15 every 7 days (cells 150,
// 151, on the single-sensor CPUs 144 and 152 cells 71, 72; cell 0 byte 2) with the no-cycle
// mode offered (cell 64 byte 1 bit 7). Keeps the work mode in cell 0 byte 0.
void loadCycleCells(SimModule& mainUnit, bool newStyleCycle);

// A work cycle that runs on the PC clock, so that phases and elapsed times move as on a real
// analyser. Assumed: after a restart (control code 1) the cycle warms for the warming time
// (cell 16), then repeats cycles of the full cycle time (cell 17): purging (cell 18), measuring
// (cell 19), waiting for the rest; every work mode runs this way. Standby (control code 3) waits
// until the next restart. Status byte 5 (low four bits) carries the phase; memory type 6
// address 3 (old-style cycle) and 4 (new-style, with days) the time spent in the phase; address 9
// the next zeroing as 25:00:00 (none) and address 8 the next zeroing from the zeroing cells (150,
// 151; 71, 72 on the single-sensor CPUs); memory type 10 address 0 the no-cycle sub-state 1.
// The cycle starts warming at the first frame.
void installRunningCycle(SimModule& mainUnit, std::function<QDateTime()> now = &QDateTime::currentDateTime);

} // namespace sim
