// The live state of the work cycle: the per-phase texts, the phase pictures and the state read
// against the simulated analyser.
#include "common/SourceTree.h"
#include "settings/CycleFixture.h"

#include "link/DeviceIdentity.h"
#include "settings/CycleState.h"

namespace {

using modSettings::CycleStateView;
using modSettings::PhaseFacts;

// Expected texts are looked up by key, so the tests do not depend on the wording of the
// dictionary.
QString en(const char* key) {
    return modMain::DictText(QString::fromLatin1(key));
}

class CycleStateTexts : public CycleFixture {};

TEST_F(CycleStateTexts, EachPhaseHasItsStatusLineAndRemainingTime) {
    struct Case {
        const char* name;
        PhaseFacts facts;
        QString statusLine;
        QString warming, purge, measurement, auxiliary;
        // An absent value means that the phase sets no countdown, which differs from an empty
        // text.
        std::optional<QString> countdown;
    };
    // With 12 s elapsed the cases can be worked out from these values: 900 - 12 = 888 s is
    // 00:14:48, 6300 - 12 = 6288 s is 01:44:48, and 30 - 12 leaves 18 s of hold. Phase 3 counts
    // down from a fixed 300 s to 00:04:48.
    PhaseFacts base;
    base.warmingRead = 900;
    base.purgeRead = 900;
    base.measurementRead = 6300;
    base.measurementShown = 6300;
    base.auxShown = 150;
    base.holdTime = 30;
    base.holdMode = 1;
    base.elapsed = 12;
    // The change is made to a copy, so no case affects the next one.
    const auto with = [&base](auto change) {
        PhaseFacts f = base;
        change(f);
        return f;
    };
    const Case cases[] = {
        {"warming", with([](PhaseFacts& f) { f.phase = 0; }), en("TxtTT_018"), "00:14:48", {}, {}, {}, {}},
        {"purging", with([](PhaseFacts& f) { f.phase = 1; }), en("TxtTT_019"), {}, "00:14:48", {}, {}, {}},
        {"measuring while the outputs hold",
         with([](PhaseFacts& f) { f.phase = 2; }),
         en("TxtTT_020") + " + " + en("frmAOU_017") + " 18 s",
         {},
         {},
         "01:44:48",
         {},
         {}},
        {"measuring, outputs not held",
         with([](PhaseFacts& f) {
             f.phase = 2;
             // With hold mode 0 the hold text is left out, although 18 s of hold time remain.
             f.holdMode = 0;
         }),
         en("TxtTT_020"),
         {},
         {},
         "01:44:48",
         {},
         {}},
        {"measuring past the hold time, aux configured",
         with([](PhaseFacts& f) {
             f.phase = 2;
             // Elapsed equal to the hold time already counts as past it. The auxiliary time left
             // is 150 - 30 = 120 s.
             f.elapsed = 30;
             f.auxConfigured = true;
         }),
         en("TxtTT_020"),
         {},
         {},
         "01:44:30",
         "00:02:00",
         {}},
        {"aux time used up shows nothing",
         with([](PhaseFacts& f) {
             f.phase = 2;
             // At exactly 150 s nothing remains, and the text is empty instead of 00:00:00.
             f.elapsed = 150;
             f.auxConfigured = true;
         }),
         en("TxtTT_020"),
         {},
         {},
         "01:42:30",
         {},
         {}},
        {"measurement time 00:00:00",
         with([](PhaseFacts& f) {
             f.phase = 2;
             // The time as read is still 6300 here, so the text follows the shown value.
             f.measurementShown = 0;
         }),
         en("TxtTT_020") + " + " + en("frmAOU_017") + " 18 s",
         {},
         {},
         "Infinity",
         {},
         {}},
        {"fixed phase",
         with([](PhaseFacts& f) { f.phase = 3; }),
         en("TxtTT_021") + " 00:04:48",
         {},
         {},
         {},
         {},
         {}},
        {"waiting, old style, next zeroing tomorrow",
         with([](PhaseFacts& f) {
             f.phase = 4;
             f.nextZeroingText = "06:00:00";
             // The anchor is a time of day. 06:00 is earlier than the clock's 22:00, so it is
             // taken as tomorrow's: 2 h + 6 h = 8 h.
             f.nextZeroingAnchor = 6 * 3600;
             f.clockSeconds = 22 * 3600;
         }),
         en("TxtTT_022") + " [06:00:00]",
         {},
         {},
         {},
         {},
         QString("08:00:00")},
        {"waiting, old style, no zeroing",
         with([](PhaseFacts& f) {
             f.phase = 4;
             // This text stands for no zeroing, so no brackets are added, and the countdown shows
             // the clock's own 3723 s as 01:02:03.
             f.nextZeroingText = "25:00:00";
             f.clockSeconds = 3723;
         }),
         en("TxtTT_022"),
         {},
         {},
         {},
         {},
         QString("01:02:03")},
        {"waiting, new style, with a next zeroing",
         with([](PhaseFacts& f) {
             f.phase = 4;
             f.newStyleCycle = true;
             // 90000 s is one day and one hour, and the day is put in front of the time.
             f.secondsToNextZeroing = 86400 + 3600;
             f.nextZeroingText = "2027-03-15 06:30:00";
         }),
         en("TxtTT_022") + " [2027-03-15 06:30:00]",
         {},
         {},
         {},
         {},
         QString("1, 01:00:00")},
        {"waiting, new style, none",
         with([](PhaseFacts& f) {
             f.phase = 4;
             // The seconds to the next zeroing stay unset, which gives dashes instead of a time.
             f.newStyleCycle = true;
         }),
         en("TxtTT_022"),
         {},
         {},
         {},
         {},
         QString("---")},
        {"phase 5", with([](PhaseFacts& f) { f.phase = 5; }), en("TxtTT_023"), {}, {}, {}, {}, {}},
        {"phase 6", with([](PhaseFacts& f) { f.phase = 6; }), en("TxtTT_024"), {}, {}, {}, {}, {}},
        {"no answer", with([](PhaseFacts& f) { f.phase = 15; }), " *** ERROR *** ", {}, {}, {}, {}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const modSettings::PhaseTexts t = modSettings::TextsOfPhase(c.facts);
        EXPECT_EQ(t.statusLine, c.statusLine);
        EXPECT_EQ(t.warming, c.warming);
        EXPECT_EQ(t.purge, c.purge);
        EXPECT_EQ(t.measurement, c.measurement);
        EXPECT_EQ(t.auxiliary, c.auxiliary);
        EXPECT_EQ(t.countdown, c.countdown);
    }
}

// Phases 0 and 4 share the standby picture, 1 and 3 the ventilation picture. The main-only flag
// changes the measuring picture for type 230 but not for 144 or 28. Other phases give an empty
// name.
TEST_F(CycleStateTexts, PhasePicturesByTypeAndAuxiliaryChannel) {
    struct Case {
        int type, phase;
        bool aux, mainOnly;
        const char* file;
    };
    const Case cases[] = {
        {152, 0, true, false, "cycle_standby_doderiri.gif"},
        {144, 3, false, false, "cycle_ventilation_doderiri.gif"},
        {144, 2, true, true, "cycle_measure_doderiri.gif"},
        {230, 4, true, false, "cycle_standby.gif"},
        {230, 1, true, false, "cycle_ventilation.gif"},
        {230, 2, true, true, "cycle_measure_main_only.gif"},
        {230, 2, true, false, "cycle_measure_full.gif"},
        {28, 0, false, false, "cycle_1_standby.gif"},
        {28, 3, false, false, "cycle_1_ventilation.gif"},
        {28, 2, false, true, "cycle_1_measure_full.gif"},
        {230, 5, true, false, ""},
        {230, 15, true, false, ""},
        {152, 255, false, false, ""},
    };
    const QString folder = ShippedResources() + "/image/";
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.type) + " phase " + std::to_string(c.phase));
        const QString file = modSettings::PhasePictureFile(std::uint8_t(c.type), c.phase, c.aux, c.mainOnly);
        EXPECT_EQ(file, QString::fromLatin1(c.file));
        if (!file.isEmpty()) {
            // A name returned by the function must also exist among the shipped images, so
            // renaming a picture fails here.
            EXPECT_TRUE(QFileInfo::exists(folder + file)) << file.toStdString();
        }
    }
}

TEST_F(CycleStateTexts, SubStatesOfTheNoCycleMode) {
    EXPECT_EQ(modSettings::SubStateText(101), " [#" + en("TxtTT_078") + "]");
    // Codes 3 and 101 share a text, but 5 and 103 do not, so the codes from 101 up are not simply
    // the low ones plus an offset.
    EXPECT_EQ(modSettings::SubStateText(3), " [#" + en("TxtTT_078") + "]");
    EXPECT_EQ(modSettings::SubStateText(5), " [#" + en("TxtMDIG_106") + "]");
    EXPECT_EQ(modSettings::SubStateText(103), " [#" + en("TxtTT_005") + "]");
    EXPECT_EQ(modSettings::SubStateText(104), " [#???]");
}

// The state read against a main unit whose clock stands at 2027-01-10 22:00:00.
class CycleStateRead : public CycleFixture {
protected:
    SimModule& fit(int type, std::array<int, 3> firmware = {14, 2, 3}) {
        SimModule& m = fitCycleUnit(type, firmware);
        // Without this the simulated clock would follow the PC and the fixed date and time below
        // would not hold.
        m.clockFollowsPc = false;
        // Memory type 3 holds the clock: cell 0 is BCD seconds, minutes, hours and cell 4 is day,
        // month, year.
        m.setCell(0, {0x00, 0x00, 0x22, 0}, 3);
        m.setCell(4, {0x10, 0x01, 0x27, 0}, 3);
        linkState().ModuleVersion[0][0] = {std::uint16_t(firmware[0]), std::uint16_t(firmware[1]),
                                           std::uint16_t(firmware[2])};
        readCycle();
        // The reads made while fitting are dropped, so that requests() begins with the state read.
        bus.clearReceived();
        return m;
    }
    CycleStateView readState(std::uint8_t workMode = 165) {
        modSettings::CycleStateContext context;
        context.unit = unit;
        context.read = &settings;
        context.selectedWorkMode = workMode;
        context.measurementShown = 6300;
        // The PC time is fixed and far from the analyser's clock, so a test can tell which of the
        // two was used.
        context.pcNow = [] { return QDateTime(QDate(2031, 5, 6), QTime(7, 8, 9)); };
        return modSettings::ReadCycleState(context);
    }
    // Hides the fixture's function of the same name and keeps the result in the member that
    // readState points to.
    void readCycle() { settings = CycleFixture::readCycle(); }
    // The next zeroing's six bytes, as a running cycle answers them (memory type 6 address 8).
    static void answerNextZeroing(SimModule& m, std::array<int, 6> bytes) {
        // The handler already installed is kept and asked for the other frames, so this answer
        // adds to the simulation without replacing it.
        auto next = m.ownCommands;
        m.ownCommands = [bytes, next](SimModule& module, bool mainUnit,
                                      const QByteArray& frame) -> std::optional<QByteArray> {
            // The captured array is also called bytes, so the frame helper has to be named with
            // its class.
            if (mainUnit && frame.at(0) == 17 && frame.at(4) == 6 && frame.at(2) == 8)
                return CycleStateRead::bytes(
                    {17, frame.at(1), bytes[0], bytes[1], bytes[2], bytes[3], bytes[4], bytes[5]});
            return next ? next(module, mainUnit, frame) : std::nullopt;
        };
    }
    // Memory type and address of each read, 'S' for a status read.
    QList<QString> requests() const {
        QList<QString> out;
        for (const QByteArray& f : frames()) {
            if (f.at(0) == 9)
                out << "S";
            else if (f.at(0) == 17)
                out << QString("%1/%2").arg(int(f.at(4))).arg(cellOf(f));
        }
        return out;
    }
    modSettings::CycleSettings settings;
};

TEST_F(CycleStateRead, NewStyleReadsInOrderAndCountsDownToTheNextZeroing) {
    SimModule& m = fit(230);
    m.status[1] = 0x04; // waiting
    // Seconds, minutes, hours and days in BCD: 1 day 03:04:05 spent in the phase.
    m.setCell(4, {0x05, 0x04, 0x03, 0x01}, 6);
    answerNextZeroing(m, {0x00, 0x30, 0x06, 0x15, 0x03, 0x27});
    const CycleStateView v = readState();
    ASSERT_EQ(v.outcome, CycleStateView::Outcome::Read);
    // The clock comes first, then a status, cell 0 and a second status; the phase time and the
    // next zeroing follow.
    EXPECT_EQ(requests(), (QList<QString>{"3/0", "3/4", "S", "0/0", "S", "6/4", "6/8"}));
    EXPECT_EQ(v.caption, en("TxtTT_001") + " [2027-01-10 22:00:00]");
    EXPECT_EQ(v.clockSeconds, 22 * 3600);
    EXPECT_EQ(v.phase, 4);
    EXPECT_EQ(v.phaseElapsed, 86400 + 3 * 3600 + 4 * 60 + 5);
    EXPECT_EQ(v.statusLine, en("TxtTT_022") + " [2027-03-15 06:30:00]");
    // From 10 January 22:00 to 15 March 06:30 is 63 days and 08:30:00.
    const qint64 left =
        QDateTime(QDate(2027, 1, 10), QTime(22, 0)).secsTo(QDateTime(QDate(2027, 3, 15), QTime(6, 30)));
    qint64 rest = left;
    EXPECT_EQ(v.countdown, modMain::FormatSeconds(rest, true));
    // The anchor keeps the time of day and drops the date: 06:30 is 23400 s.
    EXPECT_EQ(v.nextZeroingAnchor, std::optional<qint64>(6 * 3600 + 30 * 60));
}

TEST_F(CycleStateRead, OldStyleReadsPhaseTimeAndZeroingTimeOfDay) {
    SimModule& m = fit(230, {10, 3, 5});
    m.status[1] = 0x04;
    m.setCell(3, {0x00, 0x10, 0x00, 0}, 6);
    m.setCell(9, {0x00, 0x00, 0x06, 0}, 6);
    const CycleStateView v = readState();
    ASSERT_EQ(v.outcome, CycleStateView::Outcome::Read);
    const QList<QString> r = requests();
    // An old-style cycle takes its phase time from address 3, here 00:10:00, and the zeroing time
    // from address 9, instead of 4 and 8.
    EXPECT_EQ(r.mid(r.size() - 2), (QList<QString>{"6/3", "6/9"}));
    EXPECT_EQ(v.phaseElapsed, 600);
    EXPECT_EQ(v.statusLine, en("TxtTT_022") + " [06:00:00]");
    EXPECT_EQ(v.countdown, "08:00:00");
    // Firmware 10 has no cycle parity.
    EXPECT_EQ(v.clockText, "22:00:00");
}

TEST_F(CycleStateRead, ParityFollowsTheClockFromFirmware14) {
    SimModule& m = fit(230, {14, 1, 0});
    // Status byte 4 is the identify answer's byte that also carries the third version part.
    m.version[2] = 0x01;
    // A 1 in this byte gives (E) and a 0 gives (O).
    EXPECT_EQ(readState().clockText, "22:00:00 (E)");
    m.version[2] = 0x00;
    EXPECT_EQ(readState().clockText, "22:00:00 (O)");
}

TEST_F(CycleStateRead, YearZeroTakesThePcClock) {
    SimModule& m = fit(230);
    // Only the year is zero, yet the time of day is taken from the PC as well.
    m.setCell(4, {0x10, 0x01, 0x00, 0}, 3);
    const CycleStateView v = readState();
    EXPECT_EQ(v.caption, en("TxtTT_001") + " [2031-05-06 07:08:09]");
    EXPECT_EQ(v.clockSeconds, 7 * 3600 + 8 * 60 + 9);
}

TEST_F(CycleStateRead, AnImpossibleClockShowsMidnight) {
    SimModule& m = fit(230);
    // Minute 0x61 is no valid time, so the whole time becomes midnight and the hour 12 is not
    // kept.
    m.setCell(0, {0x00, 0x61, 0x12, 0}, 3);
    const CycleStateView v = readState();
    // Firmware 14 adds the parity after the time, so just the first eight characters are compared.
    EXPECT_EQ(v.clockText.left(8), "00:00:00");
    EXPECT_EQ(v.clockSeconds, 0);
}

TEST_F(CycleStateRead, UnansweredReadsEndTheStateReadWhereThePartsSay) {
    struct Case {
        const char* name;
        // Counts along the read order: 0 and 1 fail the clock reads, 2 the first status and 4 the
        // second, which comes after cell 0.
        int answeredFrames;
        CycleStateView::Outcome outcome;
        int phase;
    };
    const Case cases[] = {
        {"clock time", 0, CycleStateView::Outcome::ClockUnanswered, 15},
        {"clock date", 1, CycleStateView::Outcome::ClockUnanswered, 15},
        {"first status", 2, CycleStateView::Outcome::StatusUnanswered, 15},
        {"second status", 4, CycleStateView::Outcome::Read, 15},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SimModule& m = fit(230);
        m.status[1] = 0x02;
        // Fitting the unit has already sent frames, so the count restarts for the state read.
        m.framesHeard = 0;
        m.silentAfterFrames = c.answeredFrames;
        const CycleStateView v = readState();
        EXPECT_EQ(v.outcome, c.outcome);
        EXPECT_EQ(v.phase, c.phase);
        // The first status answered with phase 2, but the phase is taken from the second, so its
        // silence gives 15. The outcome is still Read, with an error line and no picture.
        if (c.outcome == CycleStateView::Outcome::Read) {
            EXPECT_EQ(v.statusLine, " *** ERROR *** ");
            EXPECT_TRUE(modSettings::PhasePictureFile(230, v.phase, true, false).isEmpty());
        }
        if (c.outcome == CycleStateView::Outcome::StatusUnanswered) {
            // The clock was read before the status failed, so its text is kept, without the parity
            // that the status would supply.
            EXPECT_EQ(v.clockText, "22:00:00");
        }
    }
}

TEST_F(CycleStateRead, TheNoCycleModeShowsItsSubState) {
    SimModule& m = fit(230);
    sim::installRunningCycle(m, [] { return QDateTime(QDate(2027, 1, 10), QTime(22, 0)); });
    const CycleStateView v = readState(0);
    // Selecting mode 0 adds one read at the end, memory type 10 address 0, for the sub-state
    // appended to the phase text.
    EXPECT_EQ(requests().last(), "10/0");
    EXPECT_TRUE(v.statusLine.endsWith(" [#" + en("TxtTT_078") + "]")) << v.statusLine.toStdString();
    EXPECT_TRUE(v.statusLine.startsWith(en("TxtTT_018"))) << v.statusLine.toStdString();
}

TEST_F(CycleStateRead, AuxiliaryChannelTextFollowsLine1AgainstConfigBit0) {
    struct Case {
        int type;
        bool configured, bit0, line1;
        QString text;
    };
    const Case cases[] = {
        {230, true, true, false, en("TxtTT_032b") + " " + en("TxtTT_031")},
        {230, true, true, true, en("TxtTT_032b") + " "},
        {230, true, false, true, en("TxtTT_032b") + " " + en("TxtTT_031")},
        {230, true, false, false, en("TxtTT_032b") + " "},
        {230, false, true, false, "---"},
        {28, true, true, false, "---"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text.toStdString());
        SimModule& m = fit(c.type);
        sim::Cell config = m.cell(0);
        config[3] = std::uint8_t((c.bit0 ? 1 : 0) | (c.configured ? 2 : 0));
        m.setCell(0, config);
        m.status[3] = c.line1 ? 1 : 0;
        EXPECT_EQ(readState().auxText, c.text);
    }
}

} // namespace
