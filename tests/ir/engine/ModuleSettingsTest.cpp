// The settings reader of the two-channel IR window: the cells in their order, what an
// unanswered cell leaves, and the texts the window makes of the zero shift, zero gas and unit.
#include "ir/engine/IrDeviceFixture.h"

#include "common/DecimalPoint.h"
#include "ir/engine/IrModuleSettings.h"
#include "modules/base/ModuleState.h"

namespace {

class ModuleSettings : public IrDeviceFixture {
protected:
    void SetUp() override {
        IrDeviceFixture::SetUp();
        resetModuleState();
        SimModule& module = bus.module(1);
        // Two words share this cell: 5 in bytes 0 and 1 is read as IrRounder, 10 in bytes 2 and 3
        // as IrRounder1.
        module.setCell(16, {5, 0, 10, 0});
        module.setCell(17, {0x10, 0x27, 0, 0}); // 10000
        module.setCell(19, {7, 0, 0, 0});
        module.setCell(60, {100, 0, 0, 0});
        // The averaging times lie 16 cells apart from cell 268, so index 9 is cell 412.
        module.setCell(268 + 16 * 9, {30, 0, 0, 0});
    }
    // Undone in the reverse order of SetUp, the module state before the fixture beneath it.
    void TearDown() override {
        resetModuleState();
        IrDeviceFixture::TearDown();
    }

    QList<int> cellsRead() const {
        QList<int> cells;
        // The casts keep a byte above 127 from turning negative where char is signed. Low byte
        // first: bytes 0 and 1 give cell 256.
        for (const QByteArray& f : framesOf(17))
            cells << (std::uint8_t(f.at(2)) | std::uint8_t(f.at(3)) << 8);
        return cells;
    }
};

TEST_F(ModuleSettings, EveryCellIsReadInItsOrderIntoTheIrStateAndTheAveragingTimes) {
    // Clears the step and X20 that the fixture put into the state, so the values checked below
    // must come from the module.
    resetIrState();
    const ir::IrModuleSettings read = ir::CzytajNastawyIR();
    QList<int> expected{1, 14, 256, 60, 264, 15, 16, 17, 18, 19, 61};
    for (int ch = 0; ch < 10; ++ch)
        expected << 268 + 16 * ch;
    EXPECT_EQ(cellsRead(), expected);
    // As many frames as cells: the reader sends nothing but these reads and repeats none of them.
    EXPECT_EQ(frames().size(), expected.size());

    const IrState& s = irState();
    EXPECT_EQ(s.IrCalibrationDate, QDate(2024, 3, 15));
    EXPECT_EQ(s.IrDeltaPpm, 40);
    EXPECT_EQ(deviceStatus().IrGasType, 5);
    EXPECT_EQ(s.IrUnit, 0);
    EXPECT_EQ(s.IrDecimals, 0);
    EXPECT_EQ(s.IrZeroShift, 100);
    EXPECT_EQ(s.IrRounder, 5);
    EXPECT_EQ(s.IrRounder1, 10);
    EXPECT_EQ(s.IrCo2Correction, 10000);
    EXPECT_EQ(s.IrO2Correction, 7);
    EXPECT_EQ(s.IrX20, sim::SimIrModule::ReferenceCh2);
    EXPECT_EQ(read.o2Correction, 7);
    const ModuleState& m = moduleState();
    EXPECT_EQ(m.AvrTimes[0], 10);
    EXPECT_EQ(m.AvrTimes[1], 10);
    EXPECT_EQ(m.AvrTimes[9], 30);
    // A time read as 0 is a value and differs from the empty entry an unanswered cell leaves.
    EXPECT_EQ(m.AvrTimes[2], 0);
}

TEST_F(ModuleSettings, AnUnansweredCellIsNoValueAndTheReadsGoOn) {
    bus.module(1).setCell(15, {0, 0, 0, 0}); // a divider of 0 is taken as 1
    // Cell 268 + 16 is the averaging time of index 1; the others are the step, the descriptor and
    // the zero shift.
    silence([](const QByteArray& f) {
        return isFrame(f, 17, 14) || isFrame(f, 17, 256) || isFrame(f, 17, 60) || isFrame(f, 17, 268 + 16);
    });
    const ir::IrModuleSettings read = ir::CzytajNastawyIR();
    EXPECT_FALSE(read.deltaPpm);
    EXPECT_FALSE(read.descriptor);
    EXPECT_FALSE(read.zeroShift);
    EXPECT_EQ(read.divider, 1);
    EXPECT_EQ(read.co2Correction, 10000);
    EXPECT_EQ(read.x20, sim::SimIrModule::ReferenceCh2);
    // Nothing of a missing answer's 255s stands for a value.
    const IrState& s = irState();
    // The fixture had set 40, so a missing answer overwrites the state with 0 and does not keep
    // the older step.
    EXPECT_EQ(s.IrDeltaPpm, 0);
    EXPECT_EQ(s.IrZeroShift, 0);
    // Unit and gas type fall back to 255 and not to 0, because 0 is the code of ppm.
    EXPECT_EQ(s.IrUnit, 255);
    EXPECT_EQ(deviceStatus().IrGasType, 255);
    EXPECT_EQ(moduleState().AvrTimes[1], std::nullopt);
    // This cell comes after all the silent ones, which shows that the reads went on to the end.
    EXPECT_EQ(moduleState().AvrTimes[9], 30);
    EXPECT_EQ(ir::UnitText(read.descriptor ? std::optional(read.descriptor->unit) : std::nullopt), "---");
}

TEST(ModuleSettingsTexts, ZeroShiftInPpmUnitAndZeroGas) {
    EXPECT_EQ(ir::ZeroShiftPpmText(100, 40), "(" + dec("28.6") + "ppm)");
    EXPECT_EQ(ir::ZeroShiftPpmText(0, 40), "(" + dec("0.0") + "ppm)");
    // No division by zero, and nothing shown of a setting that was not read.
    EXPECT_EQ(ir::ZeroShiftPpmText(0, 0), "---");
    EXPECT_EQ(ir::ZeroShiftPpmText(std::nullopt, 40), "---");
    EXPECT_EQ(ir::ZeroShiftPpmText(100, std::nullopt), "---");

    const std::pair<std::optional<std::uint8_t>, const char*> units[] = {
        {0, "ppm"}, {1, "%"}, {7, "???"}, {std::nullopt, "---"}};
    for (const auto& [unit, text] : units)
        EXPECT_EQ(ir::UnitText(unit), text);

    using D = ir::IrModuleSettings::Descriptor;
    // The descriptor holds gas, unit and decimals in that order. With the flag set, the decimals
    // scale the value: 125 with code 1 is 12.5. Without it the value is in ppm and the decimals
    // are ignored: 125 ppm shows as 0.0125 for % and as 125 for ppm. An unknown unit gives ---.
    EXPECT_EQ(ir::ZeroGasText(125, D{5, 0, 1}, true), dec("12.5")); // result units
    EXPECT_EQ(ir::ZeroGasText(125, D{5, 1, 2}, false), dec("0.0125"));
    EXPECT_EQ(ir::ZeroGasText(125, D{5, 0, 2}, false), "125");
    EXPECT_EQ(ir::ZeroGasText(125, D{5, 7, 0}, false), "---");
}

} // namespace
