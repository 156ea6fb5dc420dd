#pragma once

#include "core/ModuleKinds.h"
#include "settings/BcdTime.h"

#include <QDate>
#include <QList>
#include <QString>

#include <array>
#include <cstdint>

// The work-cycle settings of the main unit at DeviceAddress (Slot 0): the device copy the
// work-cycle window keeps, how it is read, saved and set to the factory defaults. No widget here.
namespace modSettings {

// What decides the cells and the work modes of a main unit; fixed when the window opens.
struct CycleUnit {
    std::uint8_t moduleType = 255;
    bool newStyleCycle = false;
    // Mini analyser (27..30) with main-unit firmware below 8.9.0: continuous cycle 0, timetable 1.
    bool oldMiniFirmware = false;
    // New-style cycle with cell 64 byte 1 bit 7 set.
    bool noCycleOffered = false;

    bool singleSensorCpu() const { return modulekind::isSingleSensorCpu(moduleType); }
    int zeroingTimeCell() const { return singleSensorCpu() ? 71 : 150; }
    int zeroingDateCell() const { return singleSensorCpu() ? 72 : 151; }
    // The mini analysers and the single-sensor CPUs measure no auxiliary gas in the cycle: they
    // keep no aux measure time in cell 126, show no aux row and count the aux route as off.
    bool hasAuxMeasure() const { return !singleSensorCpu() && !modulekind::isMiniAnalyserSensor(moduleType); }
};

// The unit at DeviceAddress as the module table, its firmware texts and cell 64 describe it.
// Reads cell 64 on a new-style cycle.
CycleUnit CycleUnitOfDevice();

// Cell 64 byte 1 bit 7; false when the read goes unanswered.
bool IsNoCycleModeOffered();

struct WorkModeEntry {
    QString captionKey;
    std::uint8_t deviceCode = 0;
    int layoutCode = 0;
};

constexpr int LayoutContinuous = 165;
constexpr int LayoutTimetable = 85;
constexpr int LayoutInputs = 90;
constexpr int LayoutNoCycle = 0;
constexpr int LayoutZeroingAtDate = 176;
constexpr int LayoutZeroingEveryDays = 177;

QList<WorkModeEntry> WorkModeList(const CycleUnit& unit);
// The first entry whose device code is `workMode`; 0 when none is.
int WorkModePosition(const QList<WorkModeEntry>& list, std::uint8_t workMode);

constexpr std::uint8_t TimetableActive = 85;
constexpr std::uint8_t TimetableInactive = 255;
constexpr int TimetableEntries = 24;
constexpr int TimetableFirstCell = 102;

// An input action: as edited [0], as read [1].
using InputActionPair = std::array<std::uint8_t, 2>;

struct CycleSettings {
    std::uint8_t WorkMode = 0;
    QList<WorkModeEntry> WorkModes;
    BcdTimeBytes Warming{}, FullCycle{}, Purge{}, Measurement{}, AuxMeasure{};
    std::uint8_t AuxModeBits = 0;
    std::array<InputActionPair, 2> InputAction{};
    std::array<std::array<std::uint8_t, 4>, TimetableEntries> Timetable{};
    std::array<std::uint8_t, 2> AoVentilationMode{};   // as read, as edited
    std::array<std::uint8_t, 2> VentilationHoldTime{}; // as read, as edited
    BcdTimeBytes ZeroingTime{};
    std::array<std::uint8_t, 3> ZeroingDate{}; // day, month, year - 2000 (BCD)
    std::uint8_t ZeroingPeriod = 1;
    // Every read answered: only then may the save write the copy's values back.
    bool ReadComplete = false;
};

// Fills `settings` from the analyser in the analyser's order; stops at the first unanswered read
// and returns false, keeping what it filled. Also sets the shared VentilationHoldTime.
bool ReadCycleSettings(const CycleUnit& unit, CycleSettings& settings);

// A zeroing period byte as the window takes it: 0 or above 30 counts 1.
std::uint8_t ZeroingPeriodFromByte(std::uint8_t byte);

struct HmsTime {
    int hours = 0, minutes = 0, seconds = 0;
};

// The edited settings as the window's controls hold them.
struct CycleEdits {
    std::uint8_t workModeCode = 165;
    int layoutCode = LayoutContinuous;
    std::array<HmsTime, TimetableEntries> timetable{};
    std::array<bool, TimetableEntries> timetableActive{};
    qint32 warmingSeconds = 0, fullCycleSeconds = 0, purgeSeconds = 0, measurementSeconds = 0,
           auxMeasureSeconds = 0;
    std::array<std::uint8_t, 2> inputAction{};
    HmsTime zeroingTime;
    QDate zeroingDate;
    int zeroingPeriod = 1;
};

// The inputs-driven mode with neither input restarting the cycle never starts a cycle.
bool InputsNeverRestart(const CycleEdits& edits);

struct CycleSaveOutcome {
    enum class Result {
        Saved,
        ReadIncomplete,  // the last read missed values the save writes back: nothing written
        DateOutOfRange,  // zeroing date outside 2000..2099: nothing written
        ValueDoesNotFit, // a time beyond 99:59:59: nothing written
        WriteUnanswered, // a write got no answer: the save stopped there, no store
    };
    // ValueDoesNotFit: the first value that does not, and for a timetable entry its index.
    enum class Value {
        None,
        Warming,
        FullCycle,
        Purge,
        Measurement,
        AuxMeasure,
        TimetableEntry,
        ZeroingTime,
        ZeroingPeriod
    };
    Result result = Result::Saved;
    int cell = -1; // WriteUnanswered
    Value unfit = Value::None;
    int element = -1;

    bool saved() const { return result == Result::Saved; }
};

// Writes the edits in the analyser's order and stores them (control code 0).
CycleSaveOutcome WriteCycleSettings(const CycleUnit& unit, const CycleSettings& read,
                                    const CycleEdits& edits);

// Writes the factory defaults (every write is sent); no store, the zeroing schedule untouched.
// False when any write went unanswered.
bool WriteCycleDefaults(const CycleUnit& unit);

} // namespace modSettings
