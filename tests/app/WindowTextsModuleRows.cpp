// Rows of the window-text table: the module and calibration windows per slot kind and main unit,
// opened through the program's dispatch, and the dialogs their buttons open.
#include "app/WindowTexts.h"

#include "SimChannelCommands.h"
#include "blocks/ChannelBlockCodec.h"

namespace windowtextrows {
namespace {

// The CPU's channel switched off, so that ticking its switch opens the dialog that picks its
// sensor.
std::function<void(F&)> cpuChannelOff(int channel) {
    // The channel is captured by value because the closure is built with the table and runs much
    // later, when the row's test arranges its analyser. The index is also the suffix of the switch
    // the row clicks: cpuChannelOff(6) goes with Check1_6.
    return [channel](F& f) {
        // Module 0 is the main unit, whose channels these are; the slot modules stay as the demo
        // analyser has them.
        sim::SimModule& cpu = f.bus.module(0);
        // The cell is copied, changed and written back whole, so that only its first byte differs
        // and the rest of the channel's description stays valid for the window that reads it.
        sim::Cell descriptor = cpu.cell(sim::blockCell(channel, 0));
        // A channel left on would be switched off by the click, and the sensor dialog the row
        // waits for would not come up.
        descriptor[0] = channelblock::ChannelOff;
        // Written before the row opens the CPU window, so the switch is already clear when that
        // window loads.
        cpu.setCell(sim::blockCell(channel, 0), descriptor);
    };
}

// `orvix-sim --slots multi,temp,ir-newer`, `--slots ain,none,none`, `--slots ir-ch4,none,none`.
const sim::DemoSlots MultiTempNewer{SlotKind::MultiSensor, SlotKind::Temperature, SlotKind::IrNewer};
// The three kinds stand for slots 1 to 3 in order, so the row using this set opens mnuSlot1; the
// other two slots are empty.
const sim::DemoSlots InputsOnly{SlotKind::AnalogueInputs, SlotKind::None, SlotKind::None};
// This kind shares frmRizuZA2ch with the Ir and IrCo kinds of the demo analyser, while IrNewer has
// a window of its own, frmRizuZA2ch_lumen.
const sim::DemoSlots Ch4Only{SlotKind::IrCh4, SlotKind::None, SlotKind::None};

// A row without an arrangement keeps the demo analyser; demo() and standAlone() connect another
// one before the menu item is triggered. The same item then leads to different windows: mnuCPU
// gives frmOrvixCPU_3 on 230, frmOrvixCPU on 245 and frmMiniOrvixRizuZA on 25, 27 and 28. With a
// path, the window named is the one behind the last button: CpuGen2PressureCalibration connects
// 245 with the second option set, opens mnuCPU, clicks cmdKal_0 and reads frmPressCal. The slot
// sets are copied into the closures as this table is built, so they must be defined above it.
const WindowTextsCase moduleRows[] = {
    // The demo analyser: generation III CPU 230, IR, electrochemical, IR measuring CO.
    {"CpuGen3", nullptr, item("mnuCPU"), "frmOrvixCPU_3"},
    {"CpuGen3Averaging", nullptr, item("mnuCPU"), "diaAVRTime", {"Command11"}},
    {"CpuGen3Serial", nullptr, item("mnuCPU"), "diaSerial", {"Command16"}},
    {"CpuGen3Thermocouple", nullptr, item("mnuCPU"), "frmTypTermopary", {"Command12"}},
    {"CpuGen3GasType", nullptr, item("mnuCPU"), "diaTypElchCPU", {"CmdTypGazu_2"}},
    {"CpuGen3TemperatureSensor", cpuChannelOff(0), item("mnuCPU"), "diaSensorTemp", {"Check1_0"}},
    {"CpuGen3PressureSensor", cpuChannelOff(6), item("mnuCPU"), "diaSensorPress", {"Check1_6"}},
    {"CpuOnePoint", nullptr, item("mnuCalib2IRCPU"), "frm1PointCalibration_CPU"},
    {"IrSlot", nullptr, item("mnuSlot1"), "frmRizuZA2ch"},
    {"IrSlotAveraging", nullptr, item("mnuSlot1"), "diaAVRTime", {"Command12"}},
    {"IrSlotSerial", nullptr, item("mnuSlot1"), "diaSerial", {"Command16"}},
    {"IrSlotGasType", nullptr, item("mnuSlot1"), "diaTypIR", {"Command9"}},
    {"IrSlotRange", nullptr, item("mnuSlot1"), "diaZakresIR", {"Command6"}},
    {"IrSlotDivider", nullptr, item("mnuSlot1"), "diaDividerIR", {"Command10"}},
    {"IrSlotZeroShift", nullptr, item("mnuSlot1"), "diaZeroShiftIR", {"Command17"}},
    {"IrSlotNtc", nullptr, item("mnuSlot1"), "diaRizuZANTCCalib", {"Command19"}},
    {"IrSlotDrift", nullptr, item("mnuSlot1"), "diaDryftTermiczny", {"Command20"}},
    {"IrSlotChart", nullptr, item("mnuSlot1"), "frmRaport", {"Command18"}},
    {"IrSlotCo", nullptr, item("mnuSlot3"), "frmRizuZA2ch"},
    {"IrTwoPoint", nullptr, item("mnuCalib2IR1"), "frm2PointCalibration"},
    {"IrTwoPointChart", nullptr, item("mnuCalib2IR1"), "frmRaport", {"Command1"}},
    {"Elch", nullptr, item("mnuSlot2"), "frmDodeRiri"},
    {"ElchAveraging", nullptr, item("mnuSlot2"), "diaAVRTime", {"Command2"}},
    {"ElchSerial", nullptr, item("mnuSlot2"), "frmSerialIR", {"Command16"}},
    {"ElchGasType", nullptr, item("mnuSlot2"), "diaTypElch", {"CmdTypGazu_0"}},
    {"ElchOnePoint", nullptr, item("mnuCalib2IR2"), "frm1PointCalibration"},
    // --slots ir-ch4,none,none
    {"IrSlotCh4", demo(230, Ch4Only), item("mnuSlot1"), "frmRizuZA2ch"},
    // --slots multi,temp,ir-newer
    {"MultiSensor", demo(230, MultiTempNewer), item("mnuSlot1"), "frmZuveVodav"},
    {"MultiSensorAveraging", demo(230, MultiTempNewer), item("mnuSlot1"), "diaAVRTime", {"Command5"}},
    {"MultiSensorGasType", demo(230, MultiTempNewer), item("mnuSlot1"), "diaTypMulti", {"CmdTypGazu_6"}},
    {"MultiSensorSerial", demo(230, MultiTempNewer), item("mnuSlot1"), "diaSerial", {"Command16"}},
    {"Temperature", demo(230, MultiTempNewer), item("mnuSlot2"), "frmRuveRaza"},
    {"TemperatureAveraging", demo(230, MultiTempNewer), item("mnuSlot2"), "diaAVRTime", {"Command5"}},
    {"TemperatureSerial", demo(230, MultiTempNewer), item("mnuSlot2"), "frmSerialIR", {"Command16"}},
    {"NewerIr", demo(230, MultiTempNewer), item("mnuSlot3"), "frmRizuZA2ch_lumen"},
    {"NewerIrAveraging", demo(230, MultiTempNewer), item("mnuSlot3"), "frmAVRTimeIR", {"Command12"}},
    {"NewerIrSerial", demo(230, MultiTempNewer), item("mnuSlot3"), "frmSerialIR", {"Command16"}},
    {"NewerIrGasType", demo(230, MultiTempNewer), item("mnuSlot3"), "frmTypIR", {"Command9"}},
    {"NewerIrRange", demo(230, MultiTempNewer), item("mnuSlot3"), "frmZakresIR", {"Command6"}},
    {"NewerIrDivider", demo(230, MultiTempNewer), item("mnuSlot3"), "FrmDividerIR", {"Command10"}},
    {"NewerIrZeroShift", demo(230, MultiTempNewer), item("mnuSlot3"), "frmZeroShift", {"Command17"}},
    {"NewerIrNtc", demo(230, MultiTempNewer), item("mnuSlot3"), "frmRizuZANTCCalib", {"Command19"}},
    {"NewerIrPressure", demo(230, MultiTempNewer), item("mnuSlot3"), "frmPressAtm", {"Command28"}},
    {"NewerIrChart", demo(230, MultiTempNewer), item("mnuSlot3"), "frmRaport", {"Command18"}},
    {"NewerIrTwoPoint", demo(230, MultiTempNewer), item("mnuCalib2IR3"), "frm2PointCalibration"},
    // --cpu-type 245 (and --cpu2-apress)
    {"CpuGen2", demo(245, DemoSlots), item("mnuCPU"), "frmOrvixCPU"},
    {"CpuGen2Averaging", demo(245, DemoSlots), item("mnuCPU"), "diaAVRTime", {"Command11"}},
    {"CpuGen2Serial", demo(245, DemoSlots), item("mnuCPU"), "diaSerial", {"Command16"}},
    {"CpuGen2DecimalPoint", demo(245, DemoSlots), item("mnuCPU"), "diaChannelParam", {"Command2_0"}},
    {"CpuGen2OnePoint", demo(245, DemoSlots), item("mnuCalib2IRCPU"), "frm1PointCalibration_CPU"},
    {"CpuGen2PressureCalibration",
     demo(245, DemoSlots, {false, true}),
     item("mnuCPU"),
     "frmPressCal",
     {"cmdKal_0"}},
    // --main-type 27 and 28: a stand-alone IR sensor as the main unit.
    {"MiniAnalyser27", standAlone(27), item("mnuCPU"), "frmMiniOrvixRizuZA"},
    {"MiniAnalyser27Range", standAlone(27), item("mnuCPU"), "diaZakresIR", {"Command6"}},
    {"MiniAnalyser27Divider", standAlone(27), item("mnuCPU"), "diaDividerIR", {"Command10"}},
    {"MiniAnalyser27ZeroShift", standAlone(27), item("mnuCPU"), "diaZeroShiftIR", {"Command17"}},
    {"MiniAnalyser27GasType", standAlone(27), item("mnuCPU"), "diaTypIR", {"Command9"}},
    {"MiniAnalyser27Serial", standAlone(27), item("mnuCPU"), "diaSerial", {"Command16"}},
    {"MiniAnalyser27Chart", standAlone(27), item("mnuCPU"), "frmRaport", {"Command18"}},
    {"MiniAnalyser27TwoPoint", standAlone(27), item("mnuCalib2IRCPU"), "frm2PointCalibration_miniOrvix"},
    {"StandAlone28", standAlone(28), item("mnuCPU"), "frmMiniOrvixRizuZA"},
    {"MiniAnalyser27Ntc", standAlone(27), item("mnuCPU"), "diaRizuZANTCCalib", {"Command19"}},
    {"MiniAnalyser27Drift", standAlone(27), item("mnuCPU"), "diaDryftTermiczny", {"Command20"}},
    {"StandAlone28Ntc", standAlone(28), item("mnuCPU"), "diaRizuZANTCCalib", {"Command13_4"}},
    {"StandAlone28Pressure", standAlone(28), item("mnuCPU"), "frmPressCal", {"Command23"}},
    {"StandAlone28Drift", standAlone(28), item("mnuCPU"), "diaDryftTermiczny", {"Command8"}},
    {"StandAlone25", standAlone(25), item("mnuCPU"), "frmMiniOrvixRizuZA"},
    // --slots ain,none,none
    {"AnalogueInputs", demo(230, InputsOnly), item("mnuSlot1"), "frmAnaInUser"},
};

// The row's name becomes the last part of the test's name, so it must be unique within this table
// and hold only letters, digits or underscores; GoogleTest stops the program on a duplicate or an
// invalid one. The prefix Modules keeps these tests apart from the Menus group on the same
// fixture, so a name may occur in both. The same window may be read in several rows, as diaSerial
// is, since each reaches it from another module or main unit; a new row therefore needs a name
// that tells the route and not just the window.
INSTANTIATE_TEST_SUITE_P(Modules, WindowTexts, ::testing::ValuesIn(moduleRows), WindowTextsName);

} // namespace
} // namespace windowtextrows
