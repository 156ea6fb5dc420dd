/*
 * Runs the sensor's write and read functions against the simulated module and compares the exact
 * frames, the cells left behind and the global states. A write counts as kept only when the value
 * read back agrees; a value that does not fit its cell is refused before the first frame. The
 * tests share the link's online state, so an unanswered request can change what the next call
 * does.
 */
#include "ir/standalone/StandAloneFixture.h"

#include "ir/engine/IrDevice.h"
#include "ir/standalone/StandAloneIrHardware.h"
#include "ir/standalone/StandAloneIrSettings.h"
#include "modules/base/ModuleState.h"

using ir::HardwareWrite;

namespace {

class StandAloneHardware : public StandAloneFixture {};

// -1 is raw 8388607, bytes FF FF 7F. Writing FF to byte 1 and the word FF 7F to bytes 2 and 3
// leaves byte 0, here 7, untouched; a write of the whole cell would replace it.
TEST_F(StandAloneHardware, X20OfMinus1IsAByteThenAWordIntoBytes1To3ThenStoreAndRead) {
    ir::IrDevice device(ir::standAloneIrVariant());
    ASSERT_TRUE(device.ZapiszX20(-1));
    EXPECT_EQ(frames(),
              (QList<QByteArray>{bytes({16, 0, 65, 0, 1, 255, 0, 0}), bytes({18, 0, 65, 0, 2, 255, 127, 0}),
                                 bytes({0, 0, 0, 0, 0, 0, 0, 0}), bytes({17, 0, 65, 0, 0, 0, 0, 0})}));
    EXPECT_EQ(cell(65), (sim::Cell{7, 0xFF, 0xFF, 0x7F}));
    EXPECT_EQ(irState().IrX20, -1);
}

TEST_F(StandAloneHardware, AnAmplitudeOf0GoesToItsCellWithTheFlagOfItsChannel) {
    // Index 0 uses cell 72 and the flag in byte 2 of cell 71, index 1 uses cell 73 and byte 3. The
    // flag, 85, follows the amplitude and precedes the store, so one store covers both.
    for (const int index : {0, 1}) {
        bus.clearReceived();
        const ir::AmplitudeWrite w = ir::ZapiszNastAmplitudy(0, index);
        EXPECT_EQ(w.result, HardwareWrite::Kept);
        EXPECT_EQ(w.readBack, 0);
        const int c = 72 + index;
        EXPECT_EQ(frames(),
                  (QList<QByteArray>{bytes({19, 0, c, 0, 0x00, 0x00, 0x80, 0}),
                                     bytes({16, 0, 71, 0, 2 + index, 85, 0, 0}),
                                     bytes({0, 0, 0, 0, 0, 0, 0, 0}), bytes({17, 0, c, 0, 0, 0, 0, 0})}));
    }
    // The globals keep what the settings read found.
    EXPECT_EQ(irHardware().IrAmplitudeBase, 0);
}

// 45.5 becomes 0x91C6, sent as C6 to byte 2 and 91 to byte 3. Mode 1 does not use the power, so
// 999 passes unchecked, byte 1 stays 100, and the state takes its power from the cell read back.
TEST_F(StandAloneHardware, AHeaterTargetOf45_5WritesMode1AndTheTargetBytesAndLeavesThePowerAlone) {
    EXPECT_EQ(ir::ZapiszNastGrzalki(1, 999, 45.5), HardwareWrite::Kept);
    EXPECT_EQ(frames(),
              (QList<QByteArray>{bytes({16, 0, 74, 0, 0, 1, 0, 0}), bytes({16, 0, 74, 0, 2, 0xC6, 0, 0}),
                                 bytes({16, 0, 74, 0, 3, 0x91, 0, 0}), bytes({17, 0, 74, 0, 0, 0, 0, 0})}));
    EXPECT_EQ(cell(74), (sim::Cell{1, 100, 0xC6, 0x91}));
    EXPECT_EQ(irHardware().IrHeaterTemperature, 4550);
    EXPECT_EQ(irHardware().IrHeaterPower, 100);
}

// Each value lies just outside its cell's range. Only what the mode writes is checked: the power
// in mode 0, the target in mode 1.
TEST_F(StandAloneHardware, ValuesOutOfTheirCellsAreRefusedBeforeAnythingIsSent) {
    EXPECT_EQ(ir::ZapiszNastPotencjometru(256, 0).result, HardwareWrite::Refused);
    EXPECT_EQ(ir::ZapiszNastPotencjometru(0, -1).result, HardwareWrite::Refused);
    EXPECT_EQ(ir::ZapiszNastAmplitudy(8388608, 0).result, HardwareWrite::Refused);
    EXPECT_EQ(ir::ZapiszNastGrzalki(0, 256, 0), HardwareWrite::Refused);
    EXPECT_EQ(ir::ZapiszNastGrzalki(1, 0, 327.68), HardwareWrite::Refused);
    EXPECT_TRUE(frames().isEmpty());
    // Mode 2 writes neither the power nor the target: neither is checked.
    EXPECT_EQ(ir::ZapiszNastGrzalki(2, 999, 999), HardwareWrite::Kept);
}

TEST_F(StandAloneHardware, WritesTheSensorDidNotKeepAreNotReportedAsKept) {
    // The simulated module now leaves its cells as they were, so only the comparison with the
    // read-back can show the failure.
    bus.module(0).keepOldValues = true;
    EXPECT_EQ(ir::ZapiszNastPotencjometru(10, 20).result, HardwareWrite::NotKept);
    EXPECT_EQ(ir::ZapiszNastAmplitudy(1000, 1).result, HardwareWrite::NotKept);
    EXPECT_EQ(ir::ZapiszNastGrzalki(0, 50, 0), HardwareWrite::NotKept);
    bus.module(0).keepOldValues = false;
    // A heater read-back left unanswered.
    silence([](const QByteArray& f) { return f.at(0) == 17 && cellOf(f) == 74; });
    EXPECT_EQ(ir::ZapiszNastGrzalki(2, 0, 0), HardwareWrite::NotKept);
    // A potentiometer write left unanswered: no store follows.
    bus.clearReceived();
    // Only the write to byte 1 of cell 71 is lost. A store after it would make a half-written pair
    // permanent. This filter wraps the one set above, so both are in force.
    silence([](const QByteArray& f) { return f.at(0) == 16 && cellOf(f) == 71 && f.at(4) == 1; });
    EXPECT_EQ(ir::ZapiszNastPotencjometru(10, 20).result, HardwareWrite::NotKept);
    EXPECT_TRUE(framesOf(0).isEmpty());
}

// Bits 6 and 7 switch on the pump and the valve when set; bits 1 and 2 mean relays 1 and 2 on when
// clear. 0x42 has bits 1 and 6 set: relay 1 off, relay 2 on, pump on, valve off.
TEST_F(StandAloneHardware, StatusPage0GivesRelaysPumpAndValve) {
    const struct {
        std::uint8_t byte6;
        bool relay1, relay2, pump, valve;
    } cases[] = {
        {0xC0, true, true, true, true}, {0x06, false, false, false, false}, {0x42, false, true, true, false}};
    for (const auto& c : cases) {
        bus.module(0).status[2] = c.byte6;
        EXPECT_EQ(ir::ReadStatusPage0(true), ir::StatusPage0::Read);
        const OutputLinesState& lines = outputLinesState();
        EXPECT_EQ(lines.RelayStates[0], c.relay1) << int(c.byte6);
        EXPECT_EQ(lines.RelayStates[1], c.relay2);
        EXPECT_EQ(lines.PumpState, c.pump);
        EXPECT_EQ(lines.ValveState, c.valve);
    }
}

TEST_F(StandAloneHardware, AnUnansweredStatusPage0LeavesTheStatesAsTheyWere) {
    bus.module(0).status[2] = 0xC0;
    // Puts known true states in place, so that the checks below can tell kept from cleared.
    ir::ReadStatusPage0(true);
    silence([](const QByteArray& f) { return f.at(0) == 9; });
    EXPECT_EQ(ir::ReadStatusPage0(true), ir::StatusPage0::Unanswered);
    EXPECT_TRUE(outputLinesState().RelayStates[0]);
    EXPECT_TRUE(outputLinesState().PumpState);
    // Offline nothing is asked.
    bus.clearReceived();
    // The unanswered request before this one took the link offline, so this call returns without
    // sending.
    EXPECT_EQ(ir::ReadStatusPage0(true), ir::StatusPage0::SkippedWhileOffline);
    EXPECT_TRUE(frames().isEmpty());
}

TEST_F(StandAloneHardware, TheSettingsReadTakesTheSensorsCellsInOrder) {
    // A divider of 0 in the cell must come out as 1.
    bus.module(0).setCell(67, {0, 0, 0, 0});
    const ir::StandAloneIrSettings read = ir::ReadStandAloneSettings();
    QList<int> cells;
    for (const QByteArray& f : framesOf(17))
        cells << cellOf(f);
    // The loop below adds ten cells, 16 apart, from 268 to 412.
    QList<int> expected{1, 66, 256, 60, 264, 67, 68, 65};
    for (int ch = 0; ch <= 9; ++ch)
        expected << 268 + 16 * ch;
    expected << 71 << 72 << 73 << 74;
    EXPECT_EQ(cells, expected);
    EXPECT_EQ(read.ir.divider, 1);
    EXPECT_EQ(read.ir.deltaPpm, 40);
    EXPECT_EQ(read.ir.x20, sim::SimIrModule::ReferenceCh2);
    EXPECT_EQ(read.potBase, 120);
    EXPECT_EQ(read.amplitudeAux, 450000);
    EXPECT_EQ(read.heaterTemperature, 4500);
    EXPECT_EQ(irHardware().IrPotAux, 130);
    EXPECT_EQ(moduleState().AvrTimes[2], 10);
    // No correction cells: the record's correction lines carry 0.
    EXPECT_EQ(irState().IrCo2Correction, 0);
    EXPECT_EQ(irState().IrCh4Correction, 0);
}

// A lost cell leaves its own values empty and does not end the read: the divider, read after cell
// 66, is still there.
TEST_F(StandAloneHardware, UnansweredSettingsCellsHoldNoValue) {
    silence([](const QByteArray& f) { return f.at(0) == 17 && (cellOf(f) == 66 || cellOf(f) == 74); });
    const ir::StandAloneIrSettings read = ir::ReadStandAloneSettings();
    EXPECT_FALSE(read.ir.deltaPpm);
    EXPECT_FALSE(read.heaterMode);
    EXPECT_FALSE(read.heaterTemperature);
    EXPECT_TRUE(read.ir.divider);
}

} // namespace
