// Which window serves a module and which calibration window an item opens.
#include "app/ModuleDispatch.h"

#include <gtest/gtest.h>

TEST(ModuleDispatch, WindowsByTypeCode) {
    // Both ends of a range are included, and the rows together cover 0 to 255 without gap or
    // overlap. Moving a code to another window therefore means adjusting its neighbour's range
    // too, including the None rows.
    struct Case {
        int low, high;
        ModuleWindow window;
    } cases[] = {
        {16, 20, ModuleWindow::IrTwoChannel},
        {21, 22, ModuleWindow::IrTwoChannelNewer},
        {25, 30, ModuleWindow::StandAloneIr},
        {32, 47, ModuleWindow::Electrochemical},
        {48, 63, ModuleWindow::Temperature},
        {104, 111, ModuleWindow::AnalogueInputs},
        {112, 127, ModuleWindow::MultiSensor},
        {144, 159, ModuleWindow::CpuGenerationIII},
        {224, 239, ModuleWindow::CpuGenerationIII},
        {240, 254, ModuleWindow::CpuGenerationII},
        {0, 15, ModuleWindow::None},
        {23, 24, ModuleWindow::None},
        {31, 31, ModuleWindow::None},
        {64, 103, ModuleWindow::None},
        {128, 143, ModuleWindow::None},
        {160, 223, ModuleWindow::None},
        {255, 255, ModuleWindow::None},
    };
    // The counter is an int because a std::uint8_t would wrap from 255 to 0 and the last row would
    // never end.
    for (const Case& c : cases)
        for (int t = c.low; t <= c.high; ++t)
            EXPECT_EQ(ModuleWindowFor(std::uint8_t(t)), c.window) << t;
    EXPECT_TRUE(ConfirmsAsCpu(ModuleWindow::StandAloneIr));
    EXPECT_FALSE(ConfirmsAsCpu(ModuleWindow::Electrochemical));
}

// The first argument is the position, 0 being the main unit. The choice is separate from the
// service window: type 31 has none in the table above but gets a two-point calibration in a slot,
// while temperature type 50 has a service window and no calibration.
TEST(ModuleDispatch, CalibrationWindowsBySlotAndType) {
    EXPECT_EQ(CalibrationWindowFor(0, 27), CalibrationWindow::MiniAnalyserTwoPoint);
    EXPECT_EQ(CalibrationWindowFor(0, 230), CalibrationWindow::CpuOnePoint);
    EXPECT_EQ(CalibrationWindowFor(1, 19), CalibrationWindow::SlotTwoPoint);
    EXPECT_EQ(CalibrationWindowFor(2, 31), CalibrationWindow::SlotTwoPoint);
    EXPECT_EQ(CalibrationWindowFor(3, 35), CalibrationWindow::SlotOnePoint);
    EXPECT_EQ(CalibrationWindowFor(2, 50), CalibrationWindow::None);
}
