/*
 * Moves the work-cycle settings between the analyser's numbered cells and the CycleSettings and
 * CycleEdits structs. Traffic goes through the shared link state: a command is sent, then NoAnswer
 * tells whether it was answered and CellBytes holds what was read. A CycleUnit comes first,
 * because it decides which cells and mode codes apply. A read must have run to its end before a
 * save is accepted; the save then checks times, date and period, sends its writes until one fails,
 * and stores them only when all were answered. The factory defaults take a separate path that
 * neither stops at a failure nor stores.
 */
#include "settings/CycleSettings.h"

#include "blocks/BlockCatalogue.h"
#include "core/Encodings.h"
#include "core/ModuleKinds.h"
#include "link/Commands.h"
#include "link/LinkState.h"
#include "link/OutputLinesState.h"
#include "settings/NewStyleCycle.h"

#include <optional>
#include <utility>

namespace modSettings {

namespace {

bool answered() {
    return !linkState().NoAnswer;
}

// Cell data starts at CellBytes[1], so index 0 is the cell's first byte. The buffer is shared, so
// the bytes have to be taken before the next readCell.
std::uint8_t cellByte(int index) {
    return linkState().CellBytes[std::size_t(index + 1)];
}

// Reads a cell; false when it went unanswered.
bool readCell(int cell) {
    modRozkazy::ReadCell(cell);
    return answered();
}

BcdTimeBytes lastThreeBytes() {
    return {cellByte(0), cellByte(1), cellByte(2)};
}

// A value that DigitsToBcd refuses turns into 0 with no sign of it, so WriteCycleSettings checks
// the times and the date before anything gets here.
std::uint8_t bcd(int value) {
    return modMain::DigitsToBcd(value).value_or(0);
}

// Hours are not wrapped at 24: 90125 s gives 25:02:05.
HmsTime hmsOf(qint32 seconds) {
    return {seconds / 3600, (seconds / 60) % 60, seconds % 60};
}

bool fitsBcdTime(qint32 seconds) {
    return seconds >= 0 && seconds <= MaxBcdTimeSeconds;
}

// Hours may go up to 99 here, so a time of day needs the extra limit of 23 that firstUnfitValue
// adds for the zeroing time.
bool fitsBcdTime(const HmsTime& t) {
    return t.hours >= 0 && t.hours <= 99 && t.minutes >= 0 && t.minutes <= 59 && t.seconds >= 0 &&
           t.seconds <= 59;
}

// Sends writes until one goes unanswered; later writes are then skipped.
class CycleWriter {
public:
    // Once failedCell_ is set nothing more is sent, so it keeps the first cell that failed and the
    // caller can look at it once, after the last write.
    void cell(int cell, std::array<std::uint8_t, 4> d) {
        if (failedCell_ >= 0)
            return;
        modRozkazy::WriteCell(cell, d[0], d[1], d[2], d[3]);
        note(cell);
    }
    // Cells hold a time lowest unit first: 1:02:05 goes out as 0x05, 0x02, 0x01, 0.
    void time(int cell, const HmsTime& t) {
        this->cell(cell, {bcd(t.seconds), bcd(t.minutes), bcd(t.hours), 0});
    }
    void byte(int cell, std::uint8_t index, std::uint8_t value) {
        if (failedCell_ >= 0)
            return;
        modRozkazy::WriteCellByte(cell, index, value);
        note(cell);
    }
    int failedCell() const { return failedCell_; }

private:
    void note(int cell) {
        if (!answered())
            failedCell_ = cell;
    }
    int failedCell_ = -1;
};

// The first value the analyser cannot keep, so that the refusal can name it.
std::optional<CycleSaveOutcome> firstUnfitValue(const CycleUnit& unit, const CycleEdits& e) {
    using Value = CycleSaveOutcome::Value;
    const auto unfit = [](Value value, int element = -1) {
        return CycleSaveOutcome{CycleSaveOutcome::Result::ValueDoesNotFit, -1, value, element};
    };
    // The order here decides which value is named when several do not fit.
    const std::pair<qint32, Value> times[] = {{e.warmingSeconds, Value::Warming},
                                              {e.fullCycleSeconds, Value::FullCycle},
                                              {e.purgeSeconds, Value::Purge},
                                              {e.measurementSeconds, Value::Measurement},
                                              {e.auxMeasureSeconds, Value::AuxMeasure}};
    for (const auto& [seconds, value] : times)
        if (!fitsBcdTime(seconds))
            return unfit(value);
    for (int i = 0; i < TimetableEntries; ++i)
        if (!fitsBcdTime(e.timetable[std::size_t(i)]))
            return unfit(Value::TimetableEntry, i);
    if (!fitsBcdTime(e.zeroingTime) || e.zeroingTime.hours > 23)
        return unfit(Value::ZeroingTime);
    // Checked on new-style units alone, as the period is written only there.
    if (unit.newStyleCycle && (e.zeroingPeriod < 1 || e.zeroingPeriod > 30))
        return unfit(Value::ZeroingPeriod);
    return std::nullopt;
}

} // namespace

bool IsNoCycleModeOffered() {
    return readCell(64) && (cellByte(1) & 0x80);
}

CycleUnit CycleUnitOfDevice() {
    const LinkState& s = linkState();
    CycleUnit unit;
    unit.moduleType = s.ModuleType;
    unit.newStyleCycle = HasNewStyleCycle(unit.moduleType, modBlock::GetCpuFirmwareVersion());
    // The low four bits of Rs485Address pick the row of the version table, and index 0 the main
    // unit in it.
    unit.oldMiniFirmware =
        modulekind::isMiniAnalyserSensor(unit.moduleType) &&
        !modMain::VersionAtLeast(s.ModuleVersionText[s.Rs485Address & 15][0], QStringLiteral("8.9.0"));
    // The && keeps cell 64 from being read on a unit without the new-style cycle.
    unit.noCycleOffered = unit.newStyleCycle && IsNoCycleModeOffered();
    return unit;
}

// Device and layout codes are equal except on old mini firmware, which knows the continuous cycle
// as 0 and the timetable as 1. Device code 0 is also the no-cycle mode of new-style units, so a
// code has to be looked up in the list made for its own unit.
QList<WorkModeEntry> WorkModeList(const CycleUnit& unit) {
    QList<WorkModeEntry> list;
    list << WorkModeEntry{QStringLiteral("TxtTT_033"), std::uint8_t(unit.oldMiniFirmware ? 0 : 165),
                          LayoutContinuous};
    list << WorkModeEntry{QStringLiteral("TxtTT_034"), std::uint8_t(unit.oldMiniFirmware ? 1 : 85),
                          LayoutTimetable};
    if (!unit.oldMiniFirmware)
        list << WorkModeEntry{QStringLiteral("TxtTT_035"), 90, LayoutInputs};
    if (unit.newStyleCycle) {
        if (unit.noCycleOffered)
            list << WorkModeEntry{QStringLiteral("TxtTT_071"), 0, LayoutNoCycle};
        list << WorkModeEntry{QStringLiteral("TxtTT_072"), 176, LayoutZeroingAtDate};
        list << WorkModeEntry{QStringLiteral("TxtTT_073"), 177, LayoutZeroingEveryDays};
    }
    return list;
}

int WorkModePosition(const QList<WorkModeEntry>& list, std::uint8_t workMode) {
    for (int i = 0; i < list.size(); ++i)
        if (list[i].deviceCode == workMode)
            return i;
    // Position 0 is the continuous cycle in the lists WorkModeList builds, so an unknown code
    // selects that mode and looks the same as a real match.
    return 0;
}

// The byte is a plain number, not BCD. Mapping 0 and 31..255 to 1 keeps the result inside the
// 1..30 that a save accepts.
std::uint8_t ZeroingPeriodFromByte(std::uint8_t byte) {
    return byte == 0 || byte > 30 ? 1 : byte;
}

bool ReadCycleSettings(const CycleUnit& unit, CycleSettings& c) {
    // Cleared first, so that an early return leaves a copy WriteCycleSettings refuses.
    c.ReadComplete = false;
    c.WorkModes = WorkModeList(unit);
    // The order of the pointers must match cells 16 to 19.
    BcdTimeBytes* times[] = {&c.Warming, &c.FullCycle, &c.Purge, &c.Measurement};
    for (int i = 0; i < 4; ++i) {
        if (!readCell(16 + i))
            return false;
        *times[i] = lastThreeBytes();
    }
    // One cell an entry, 102 to 125; the fourth byte is the active flag, which a save writes as 85
    // or 255.
    for (int e = 0; e < TimetableEntries; ++e) {
        if (!readCell(TimetableFirstCell + e))
            return false;
        c.Timetable[std::size_t(e)] = {cellByte(0), cellByte(1), cellByte(2), cellByte(3)};
    }
    if (!readCell(126))
        return false;
    c.AuxMeasure = lastThreeBytes();
    if (!readCell(128))
        return false;
    c.AuxModeBits = cellByte(0);
    // Unanswered, these would read as 255s and go back to the analyser at the next save.
    if (!readCell(12))
        return false;
    // Both halves of a pair start equal: nothing is edited yet.
    for (int i = 0; i < 2; ++i)
        c.InputAction[std::size_t(i)] = {cellByte(i), cellByte(i)};
    if (!readCell(0))
        return false;
    c.WorkMode = cellByte(0);
    c.ZeroingPeriod = ZeroingPeriodFromByte(cellByte(2));
    if (!readCell(4))
        return false;
    c.VentilationHoldTime = {cellByte(2), cellByte(2)};
    c.AoVentilationMode = {cellByte(0), cellByte(0)};
    outputLinesState().VentilationHoldTime = c.VentilationHoldTime;
    if (unit.newStyleCycle) {
        if (!readCell(unit.zeroingTimeCell()))
            return false;
        c.ZeroingTime = lastThreeBytes();
        if (!readCell(unit.zeroingDateCell()))
            return false;
        c.ZeroingDate = {cellByte(0), cellByte(1), cellByte(2)};
    }
    c.ReadComplete = true;
    return true;
}

bool InputsNeverRestart(const CycleEdits& edits) {
    return edits.layoutCode == LayoutInputs && edits.inputAction[0] != 1 && edits.inputAction[1] != 1;
}

// Of the read copy only ReadComplete is used; the values sent come from the edits.
CycleSaveOutcome WriteCycleSettings(const CycleUnit& unit, const CycleSettings& read, const CycleEdits& e) {
    using Result = CycleSaveOutcome::Result;
    if (!read.ReadComplete)
        return {Result::ReadIncomplete};
    // The cell keeps two year digits, so a year of another century could not be told from one in
    // 2000..2099.
    if (unit.newStyleCycle &&
        (!e.zeroingDate.isValid() || e.zeroingDate.year() < 2000 || e.zeroingDate.year() > 2099))
        return {Result::DateOutOfRange};
    if (const auto unfit = firstUnfitValue(unit, e))
        return *unfit;

    CycleWriter w;
    w.byte(0, 0, e.workModeCode);
    for (int i = 0; i < TimetableEntries; ++i) {
        const HmsTime& t = e.timetable[std::size_t(i)];
        w.cell(TimetableFirstCell + i,
               {bcd(t.seconds), bcd(t.minutes), bcd(t.hours),
                e.timetableActive[std::size_t(i)] ? TimetableActive : TimetableInactive});
    }
    // Seconds are cut, not rounded: 125 s becomes 00:02:05 and goes out as 00:02:00, and 59 s goes
    // out as zero.
    HmsTime warming = hmsOf(e.warmingSeconds);
    warming.seconds = 0; // the analyser counts warming in whole minutes
    w.time(16, warming);
    w.time(17, hmsOf(e.fullCycleSeconds));
    w.time(18, hmsOf(e.purgeSeconds));
    w.time(19, hmsOf(e.measurementSeconds));
    if (unit.hasAuxMeasure())
        w.time(126, hmsOf(e.auxMeasureSeconds));
    w.byte(12, 0, e.inputAction[0]);
    w.byte(12, 1, e.inputAction[1]);
    if (unit.newStyleCycle) {
        w.time(unit.zeroingTimeCell(), e.zeroingTime);
        w.cell(unit.zeroingDateCell(),
               {bcd(e.zeroingDate.day()), bcd(e.zeroingDate.month()), bcd(e.zeroingDate.year() % 100), 0});
        // Byte 2 of cell 0, the one ReadCycleSettings takes the period from, is binary: 30 is sent
        // as 30, not as 0x30.
        w.byte(0, 2, std::uint8_t(e.zeroingPeriod));
    }
    // Returning before the control code keeps a partly written set from being stored.
    if (w.failedCell() >= 0)
        return {Result::WriteUnanswered, w.failedCell()};
    modRozkazy::SendControlCode(0);
    // Cell -1 with WriteUnanswered means that the store command, not a cell write, got no answer.
    if (!answered())
        return {Result::WriteUnanswered, -1};
    return {Result::Saved};
}

bool WriteCycleDefaults(const CycleUnit& unit) {
    bool all = true;
    // Has to run straight after each write, before the next one changes NoAnswer. One miss keeps
    // the result false while the later writes still go out.
    const auto note = [&all] { all = all && answered(); };
    for (int i = 0; i < TimetableEntries; ++i) {
        modRozkazy::WriteCell(TimetableFirstCell + i, 0, 0, 0, TimetableInactive);
        note();
    }
    modRozkazy::WriteCellByte(0, 0, unit.oldMiniFirmware ? 0 : 165);
    note();
    // BCD, lowest unit first: warming and purge get 15 minutes, the full cycle 2 hours, the aux
    // measure 2 minutes and the measurement 1:45:00. Purge and measurement together fill the full
    // cycle.
    const std::pair<int, std::array<std::uint8_t, 4>> cells[] = {{16, {0, 0x15, 0, 0}},
                                                                 {17, {0, 0, 0x02, 0}},
                                                                 {18, {0, 0x15, 0, 0}},
                                                                 {126, {0, 0x02, 0, 0}},
                                                                 {19, {0, 0x45, 0x01, 0}}};
    for (const auto& [cell, d] : cells) {
        modRozkazy::WriteCell(cell, d[0], d[1], d[2], d[3]);
        note();
    }
    // Action 1 restarts the cycle, so with input 0 set to it the defaults do not meet
    // InputsNeverRestart.
    modRozkazy::WriteCellByte(12, 0, 1);
    note();
    modRozkazy::WriteCellByte(12, 1, 0);
    note();
    return all;
}

} // namespace modSettings
