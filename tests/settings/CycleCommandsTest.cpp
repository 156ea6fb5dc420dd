// Restart and standby of the work cycle against the simulated analyser.
#include "settings/CycleFixture.h"

#include "link/Commands.h"
#include "settings/CycleCommands.h"

#include <memory>

namespace {

using modSettings::CycleCommandResult;

class CycleCommands : public CycleFixture {
protected:
    // The phase is the low four bits of the status byte; the high digit A stays the same for all
    // phases tested.
    void setPhase(SimModule& m, int phase) { m.status[1] = std::uint8_t(0xA0 | phase); }
};

TEST_F(CycleCommands, SentOnlyInPhasesThatAcceptThem) {
    for (int phase = 0; phase <= 6; ++phase) {
        SCOPED_TRACE(phase);
        SimModule& m = fitCycleUnit(230);
        setPhase(m, phase);
        // The range runs past both ends of the accepted phases, so 0, 5 and 6 check that a refusal
        // also sends no command frame.
        const bool accepted = phase >= 1 && phase <= 4;
        EXPECT_EQ(modSettings::SendCycleCommand(modSettings::CycleRestart),
                  accepted ? CycleCommandResult::Sent : CycleCommandResult::NotInThisPhase);
        EXPECT_EQ(framesOf(0).size(), accepted ? 1 : 0);
    }
}

TEST_F(CycleCommands, RestartInMeasurementSendsControlCode1) {
    SimModule& m = fitCycleUnit(230);
    setPhase(m, 2);
    ASSERT_EQ(modSettings::SendCycleCommand(modSettings::CycleRestart), CycleCommandResult::Sent);
    EXPECT_EQ(framesOf(0), (QList<QByteArray>{bytes({0, 0, 1, 0, 0, 0, 0, 0})}));
    EXPECT_EQ(m.lastControlCode, 1);
    // One status request is enough: the phase is read once before the command and not again
    // afterwards.
    EXPECT_EQ(framesOf(9).size(), 1);
}

TEST_F(CycleCommands, NoStatusAnswerSendsNothing) {
    SimModule& m = fitCycleUnit(230);
    setPhase(m, 2);
    // With both counters at zero the module is silent from the next frame on, so the status
    // request itself goes unanswered.
    m.silentAfterFrames = 0;
    m.framesHeard = 0;
    EXPECT_EQ(modSettings::ReadCyclePhase(), modSettings::NoPhase);
    // A missing answer has no result of its own; it is treated like a phase that does not accept
    // the command.
    EXPECT_EQ(modSettings::SendCycleCommand(modSettings::CycleStandby), CycleCommandResult::NotInThisPhase);
    EXPECT_TRUE(framesOf(0).isEmpty());
}

// The simulated cycle follows the clock through warming 15 min, purge 15 min, measurement 1 h
// and waiting in cycles of 2 h; a restart starts warming again.
TEST_F(CycleCommands, TheSimulatedCycleRunsOnTheClock) {
    SimModule& m = fitCycleUnit(230);
    // The clock is shared with the module's callback, which holds its own reference, so moving the
    // time here is seen by the simulation at its next request.
    auto clock = std::make_shared<QDateTime>(QDateTime(QDate(2027, 1, 10), QTime(8, 0, 0)));
    m.setCell(19, {0, 0, 0x01, 0});
    sim::installRunningCycle(m, [clock] { return *clock; });
    // Minutes count from 08:00 and not from the previous call, so each step states its absolute
    // time.
    const auto phaseAfter = [&](int minutes) {
        *clock = QDateTime(QDate(2027, 1, 10), QTime(8, 0, 0)).addSecs(minutes * 60);
        return int(modSettings::ReadCyclePhase());
    };
    EXPECT_EQ(phaseAfter(0), 0);
    EXPECT_EQ(phaseAfter(14), 0);
    EXPECT_EQ(phaseAfter(16), 1);
    // Warming and purge take 30 minutes together, so minute 31 is one minute into the measurement.
    EXPECT_EQ(phaseAfter(31), 2);
    modRozkazy::ReadCell(4, 6);
    EXPECT_EQ(linkState().CellBytes[2], 0x01) << "one minute into the measurement";
    EXPECT_EQ(phaseAfter(15 + 119), 4);
    EXPECT_EQ(phaseAfter(15 + 121), 1) << "the next cycle";
    EXPECT_EQ(modSettings::SendCycleCommand(modSettings::CycleRestart), CycleCommandResult::Sent);
    EXPECT_EQ(modSettings::ReadCyclePhase(), 0);
    // The restart came at minute 136, so its 15 minutes of warming have just ended and purge
    // begins.
    EXPECT_EQ(phaseAfter(15 + 121 + 15), 1);
    EXPECT_EQ(modSettings::SendCycleCommand(modSettings::CycleStandby), CycleCommandResult::Sent);
    // Without the standby, minute 196 would fall in the measurement, which runs from 166 to 226
    // after the restart; phase 4 therefore proves that the command worked.
    EXPECT_EQ(phaseAfter(15 + 121 + 60), 4);
}

} // namespace
