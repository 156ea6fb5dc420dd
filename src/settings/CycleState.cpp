/*
 * Polls the analyser for its clock, status, configuration, phase time and next zeroing, and turns
 * them into display texts. ReadCycleState does the link traffic and gathers the results in a
 * PhaseFacts, from which TextsOfPhase forms the per-phase texts without touching the link. Memory
 * reads leave their bytes in the shared Answer buffer, so each result is decoded before the next
 * command is sent. An unanswered clock or first status ends the pass early, while later failures
 * only leave defaults such as phase 15 or an elapsed time of 0.
 */
#include "settings/CycleState.h"

#include "core/AppState.h"
#include "core/Encodings.h"
#include "core/ModuleKinds.h"
#include "link/Commands.h"
#include "link/DeviceIdentity.h"
#include "link/LinkState.h"
#include "link/StatusAnswer.h"
#include "settings/CycleChecks.h"
#include "settings/KeyText.h"

namespace modSettings {

namespace {

// 0x59 gives 59. Nibbles above 9 are not refused: 0xFF gives 165, which is why callers check the
// range afterwards.
int digits(std::uint8_t bcd) {
    return (bcd & 0x0F) + (bcd >> 4) * 10;
}

QString two(int value) {
    return QStringLiteral("%1").arg(value, 2, 10, QLatin1Char('0'));
}

QString withDays(qint64 seconds) {
    return modMain::FormatSeconds(seconds, true);
}

std::uint8_t answerByte(int index) {
    return linkState().Answer[std::size_t(index)];
}

// In the answers decoded here the data begins at answerByte(2).
bool readMemory(int address, std::uint8_t memoryType) {
    modRozkazy::ReadCell(address, memoryType);
    return !linkState().NoAnswer;
}

struct Clock {
    int hours = 0, minutes = 0, seconds = 0, day = 0, month = 0, year = 0;
    // Only upper limits are tested, as digits never returns a negative number.
    bool timeValid() const { return seconds <= 59 && minutes <= 59 && hours <= 23; }
};

// The next zeroing's date and time as the new-style cycle keeps it (memory type 6 address 8).
struct NextZeroing {
    QString text;
    QDateTime at;
};

// The text is formed from whatever was answered, but `at` is set only for a real date and time, so
// callers test `at` before they use the text. Without an answer both stay empty.
NextZeroing readNextZeroing() {
    NextZeroing next;
    if (!readMemory(8, 6))
        return next;
    // A year byte that is not BCD, such as 0xFF read as 165, counts as 0 and so keeps the text at
    // four year digits.
    int year = digits(answerByte(7));
    if (year > 99)
        year = 0;
    const int month = digits(answerByte(6)), day = digits(answerByte(5));
    const int hours = digits(answerByte(4)), minutes = digits(answerByte(3)), seconds = digits(answerByte(2));
    next.text = QStringLiteral("20") + two(year) + u'-' + two(month) + u'-' + two(day) + u' ' + two(hours) +
                u':' + two(minutes) + u':' + two(seconds);
    const QDate date(2000 + year, month, day);
    const QTime time(hours, minutes, seconds);
    if (date.isValid() && time.isValid())
        next.at = QDateTime(date, time);
    return next;
}

} // namespace

// Remaining times are a set length minus the elapsed seconds. Labels that do not belong to the
// phase stay empty, which blanks them in the view. Only phase 4 sets the countdown; in the others
// the caller's own countdown stays.
PhaseTexts TextsOfPhase(const PhaseFacts& f) {
    PhaseTexts t;
    switch (f.phase) {
    case 0:
        t.statusLine = KeyText("TxtTT_018");
        t.warming = SecondsToHms(f.warmingRead - f.elapsed);
        break;
    case 1:
        t.statusLine = KeyText("TxtTT_019");
        t.purge = SecondsToHms(f.purgeRead - f.elapsed);
        break;
    case 2:
        t.statusLine = KeyText("TxtTT_020");
        // With a hold time of 30 and 12 s elapsed this adds "18 s"; from second 30 on the plain
        // phase text is back.
        if (f.elapsed < f.holdTime && f.holdMode == 1)
            t.statusLine += QStringLiteral(" + ") + KeyText("frmAOU_017") + u' ' +
                            QString::number(f.holdTime - f.elapsed) + QStringLiteral(" s");
        // The box decides whether the measurement is endless, but the time left is counted from
        // the value read from the analyser.
        t.measurement = f.measurementShown == 0 ? QStringLiteral("Infinity")
                                                : SecondsToHms(f.measurementRead - f.elapsed);
        // Shown while at least one second is left: with 120 s set, the label is filled at 119 s
        // elapsed and empty at 120.
        if (f.auxConfigured && f.auxShown - f.elapsed >= 1)
            t.auxiliary = SecondsToHms(f.auxShown - f.elapsed);
        break;
    case 3:
        // This phase counts down from a fixed 300 s, not from a setting that was read.
        t.statusLine = KeyText("TxtTT_021") + u' ' + SecondsToHms(300 - f.elapsed);
        break;
    case 4:
        t.statusLine = KeyText("TxtTT_022");
        if (f.newStyleCycle) {
            if (f.secondsToNextZeroing) {
                t.statusLine += QStringLiteral(" [") + f.nextZeroingText + u']';
                t.countdown = withDays(*f.secondsToNextZeroing);
            } else {
                t.countdown = QStringLiteral("---");
            }
        } else if (f.nextZeroingText != QStringLiteral("25:00:00")) {
            t.statusLine += QStringLiteral(" [") + f.nextZeroingText + u']';
            // The old style gives only a time of day, so one already past means tomorrow. At 23:00
            // with zeroing at 01:00, 3600 - 82800 is -79200, and adding 86400 leaves 7200 s, or
            // two hours.
            qint64 left = f.nextZeroingAnchor - f.clockSeconds;
            if (f.clockSeconds > f.nextZeroingAnchor)
                left += 86400;
            t.countdown = SecondsToHms(left);
        } else {
            // With no next zeroing known, the clock's own seconds since midnight are shown.
            t.countdown = SecondsToHms(f.clockSeconds);
        }
        break;
    case 5:
        t.statusLine = KeyText("TxtTT_023");
        break;
    case 6:
        t.statusLine = KeyText("TxtTT_024");
        break;
    default:
        t.statusLine = QStringLiteral(" *** ERROR *** ");
        break;
    }
    return t;
}

// The single-sensor test comes before the aux one, so such a unit gets its own pictures whatever
// `aux` says. mainPathOnly matters only in phase 2 with aux configured.
QString PhasePictureFile(std::uint8_t type, int phase, bool aux, bool mainPathOnly) {
    const bool singleSensor = modulekind::isSingleSensorCpu(type);
    if (phase == 0 || phase == 4)
        return singleSensor ? QStringLiteral("cycle_standby_doderiri.gif")
               : aux        ? QStringLiteral("cycle_standby.gif")
                            : QStringLiteral("cycle_1_standby.gif");
    if (phase == 1 || phase == 3)
        return singleSensor ? QStringLiteral("cycle_ventilation_doderiri.gif")
               : aux        ? QStringLiteral("cycle_ventilation.gif")
                            : QStringLiteral("cycle_1_ventilation.gif");
    if (phase == 2) {
        if (singleSensor)
            return QStringLiteral("cycle_measure_doderiri.gif");
        if (aux)
            return mainPathOnly ? QStringLiteral("cycle_measure_main_only.gif")
                                : QStringLiteral("cycle_measure_full.gif");
        return QStringLiteral("cycle_1_measure_full.gif");
    }
    return {};
}

QString SubStateText(int subState) {
    const char* key = subState == 3 || subState == 101   ? "TxtTT_078"
                      : subState == 5 || subState == 102 ? "TxtMDIG_106"
                      : subState == 6 || subState == 103 ? "TxtTT_005"
                                                         : nullptr;
    return QStringLiteral(" [#") + (key ? KeyText(key) : QStringLiteral("???")) + u']';
}

// c.read must point to settings, as it is dereferenced before anything else is tested. The outcome
// rises step by step, so each early return reports how far the pass got.
CycleStateView ReadCycleState(const CycleStateContext& c) {
    CycleStateView v;
    const LinkState& s = linkState();
    const CycleSettings& read = *c.read;

    Clock clock;
    if (!readMemory(0, 3))
        return v;
    clock.seconds = digits(answerByte(2));
    clock.minutes = digits(answerByte(3));
    clock.hours = digits(answerByte(4));
    if (!readMemory(4, 3))
        return v;
    clock.day = digits(answerByte(2));
    clock.month = digits(answerByte(3));
    clock.year = digits(answerByte(4));
    // An impossible time counts as midnight everywhere it is used.
    if (!clock.timeValid())
        clock.hours = clock.minutes = clock.seconds = 0;
    v.clockText = two(clock.hours) + u':' + two(clock.minutes) + u':' + two(clock.seconds);

    // Set before the read, so that the return below already carries the right outcome; clockText
    // is filled by then.
    v.outcome = CycleStateView::Outcome::StatusUnanswered;
    const std::optional<StatusAnswer> first = modMain::ReadStatusAnswer();
    if (!first)
        return v;
    v.outcome = CycleStateView::Outcome::Read;
    if (s.ModuleVersion[s.Rs485Address & 15][0][0] > 13)
        v.clockText += first->cycleParityEven() ? QStringLiteral(" (E)") : QStringLiteral(" (O)");

    // A year of 0 makes the PC clock stand in for the caption, the seconds and the time to the
    // next zeroing. clockText was formed earlier and keeps the analyser's own time.
    if (clock.year == 0) {
        const QDateTime pc = c.pcNow();
        clock = {pc.time().hour(), pc.time().minute(), pc.time().second(),
                 pc.date().day(),  pc.date().month(),  pc.date().year() % 100};
    }
    const QDateTime device(QDate(2000 + clock.year, clock.month, clock.day),
                           QTime(clock.hours, clock.minutes, clock.seconds));
    v.caption = KeyText("TxtTT_001") + QStringLiteral(" [20") + two(clock.year) + u'-' + two(clock.month) +
                u'-' + two(clock.day) + u' ' + two(clock.hours) + u':' + two(clock.minutes) + u':' +
                two(clock.seconds) + u']';
    v.clockSeconds = clock.hours * 3600 + clock.minutes * 60 + clock.seconds;

    modMain::ReadConfigBits();
    const auto& bits = deviceStatus().ConfigBits;
    const bool w = bits[0] == 1;
    v.auxConfigured = bits[1] == 1 && c.unit.hasAuxMeasure();

    // The phase and the lines come from this second status, read after the configuration. If it
    // goes unanswered the outcome stays Read, but phase 15 leads to the error text.
    const std::optional<StatusAnswer> second = modMain::ReadStatusAnswer();
    v.phase = second ? second->cyclePhase() : 15;
    const bool lineA = second && second->ioLine(0);
    v.mainPathOnly = second && second->ioLine(1);

    // The extra text appears when exactly one of `w` and `lineA` is true, and not when they agree.
    if (v.auxConfigured)
        v.auxText = KeyText("TxtTT_032b") + u' ' +
                    ((w && !lineA) || (!w && lineA) ? KeyText("TxtTT_031") : QString());
    else
        v.auxText = QStringLiteral("---");

    PhaseFacts f;
    f.phase = v.phase;
    f.newStyleCycle = c.unit.newStyleCycle;
    f.clockSeconds = v.clockSeconds;
    if (c.unit.newStyleCycle) {
        // The new style also counts days, in byte 5: one day and two hours give 86400 + 7200 =
        // 93600 s. Unanswered, elapsed stays 0.
        if (readMemory(4, 6))
            f.elapsed = qint64(digits(answerByte(4))) * 3600 + digits(answerByte(3)) * 60 +
                        digits(answerByte(2)) + qint64(digits(answerByte(5))) * 86400;
        const NextZeroing next = readNextZeroing();
        // Both dates have to be valid for a difference; otherwise secondsToNextZeroing stays unset
        // and phase 4 shows "---".
        if (next.at.isValid() && device.isValid()) {
            f.secondsToNextZeroing = device.secsTo(next.at);
            f.nextZeroingText = next.text;
            v.countdown = withDays(*f.secondsToNextZeroing);
            v.nextZeroingAnchor = next.at.time().msecsSinceStartOfDay() / 1000;
        }
    } else {
        if (readMemory(3, 6))
            f.elapsed =
                qint64(digits(answerByte(4))) * 3600 + digits(answerByte(3)) * 60 + digits(answerByte(2));
        if (readMemory(9, 6)) {
            const int h = digits(answerByte(4)), m = digits(answerByte(3)), sec = digits(answerByte(2));
            f.nextZeroingText = two(h) + u':' + two(m) + u':' + two(sec);
            f.nextZeroingAnchor = h * 3600 + m * 60 + sec;
            v.nextZeroingAnchor = f.nextZeroingAnchor;
            // Stays at 0 once the time of day has passed. In phase 4 TextsOfPhase replaces it with
            // a countdown that runs across midnight.
            v.countdown = withDays(std::max<qint64>(0, f.nextZeroingAnchor - v.clockSeconds));
        } else {
            // Hour 25 is one no clock reaches, so TextsOfPhase can take this text as "none".
            f.nextZeroingText = QStringLiteral("25:00:00");
        }
    }
    v.phaseElapsed = f.elapsed;

    QString subStateLine;
    // Code 0 is the no-cycle mode only on new-style units, hence both tests.
    if (c.unit.newStyleCycle && c.selectedWorkMode == 0) {
        int subState = -1;
        if (c.unit.singleSensorCpu()) {
            if (const std::optional<StatusAnswer> status = modMain::ReadStatusAnswer())
                subState = status->byte(6) & 7;
        } else if (readMemory(0, 10)) {
            // The offset keeps these numbers apart from the 0..7 of the status byte: a memory
            // value of 1 becomes 101.
            subState = answerByte(2) + 100;
        }
        static const char* const phaseKeys[] = {"TxtTT_018", "TxtTT_019", "TxtTT_020", "TxtTT_021",
                                                "TxtTT_022"};
        // The limit guards the array of five keys, since phase can be 15 here.
        const QString phaseText = v.phase <= 4 ? KeyText(phaseKeys[v.phase]) : QStringLiteral("???");
        subStateLine = phaseText + u' ' + withDays(f.elapsed) + SubStateText(subState);
    }

    // The seconds byte is left out because a save writes warming in whole minutes.
    f.warmingRead = BcdTimeToSeconds({0, read.Warming[1], read.Warming[2]});
    f.purgeRead = BcdTimeToSeconds({read.Purge[0], read.Purge[1], 0});
    f.measurementRead = BcdTimeToSeconds(read.Measurement);
    f.measurementShown = c.measurementShown;
    f.auxShown = c.auxShown;
    f.auxConfigured = v.auxConfigured;
    // Index 0 of both pairs is the value as read, so unsaved edits do not alter the hold text.
    f.holdTime = read.VentilationHoldTime[0];
    f.holdMode = read.AoVentilationMode[0];
    const PhaseTexts t = TextsOfPhase(f);
    // In the no-cycle mode the sub-state says more than the phase alone.
    v.statusLine = subStateLine.isEmpty() ? t.statusLine : subStateLine;
    // Replaces the countdown formed above only when the phase has one of its own.
    if (t.countdown)
        v.countdown = *t.countdown;
    v.warming = t.warming;
    v.purge = t.purge;
    v.measurement = t.measurement;
    v.auxiliary = t.auxiliary;
    return v;
}

} // namespace modSettings
