#pragma once

#include "settings/CycleSettings.h"

#include <QDateTime>
#include <QString>

#include <cstdint>
#include <functional>
#include <optional>

// What the analyser's work cycle is doing now: read once a second by the work-cycle window and
// turned into the texts it shows. No widget here.
namespace modSettings {

// What the window's controls hold that the state texts depend on.
struct CycleStateContext {
    CycleUnit unit;
    const CycleSettings* read = nullptr;
    std::uint8_t selectedWorkMode = 165;
    qint64 measurementShown = 0; // seconds of the measurement box
    qint64 auxShown = 0;         // seconds of the aux measure box
    std::function<QDateTime()> pcNow = &QDateTime::currentDateTime;
};

// The inputs of the per-phase texts.
struct PhaseFacts {
    int phase = 15;
    qint64 elapsed = 0;
    qint64 warmingRead = 0, purgeRead = 0, measurementRead = 0;
    qint64 measurementShown = 0, auxShown = 0;
    bool auxConfigured = false;
    int holdTime = 0, holdMode = 0;
    bool newStyleCycle = false;
    // New-style cycle: the next zeroing as a date text and the seconds to it.
    std::optional<qint64> secondsToNextZeroing;
    QString nextZeroingText; // old style: "hh:mm:ss", "25:00:00" for none
    qint64 clockSeconds = 0, nextZeroingAnchor = 0;
};

struct PhaseTexts {
    QString statusLine;
    std::optional<QString> countdown;               // replaces the countdown when set
    QString warming, purge, measurement, auxiliary; // the remaining-time labels
};

PhaseTexts TextsOfPhase(const PhaseFacts& facts);

// The file of the phase picture; empty from phase 5 on.
QString PhasePictureFile(std::uint8_t moduleType, int phase, bool auxConfigured, bool mainPathOnly);

// The work-mode-0 sub-state as " [#...]".
QString SubStateText(int subState);

struct CycleStateView {
    enum class Outcome {
        ClockUnanswered,  // nothing changes
        StatusUnanswered, // the three texts empty, phase and picture unchanged
        Read,
    };
    Outcome outcome = Outcome::ClockUnanswered;
    QString clockText; // hh:mm:ss and the parity
    QString caption;
    int phase = 15;
    qint64 clockSeconds = 0, phaseElapsed = 0;
    std::optional<qint64> nextZeroingAnchor;
    QString statusLine, countdown, auxText;
    QString warming, purge, measurement, auxiliary;
    bool auxConfigured = false, mainPathOnly = false;
};

// Reads the clock, the status, the configuration, the phase time and the next zeroing of the
// main unit at DeviceAddress and forms the texts.
CycleStateView ReadCycleState(const CycleStateContext& context);

} // namespace modSettings
