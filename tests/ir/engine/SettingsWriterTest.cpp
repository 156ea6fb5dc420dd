// The settings writer under the IR parameter dialogs against the simulated modules: exact frames
// of write, store and read-back, the cells by module type, and what an unanswered or different
// read-back leaves in the IR state.
#include "ir/engine/IrDeviceFixture.h"
#include "ir/engine/IrSettingsWriter.h"

#include "core/CoreState.h"
#include "link/DetectionHooks.h"
#include "link/WindowSession.h"

namespace {

using ir::IrSetting;

class SettingsWriter : public IrDeviceFixture {
protected:
    void SetUp() override {
        IrDeviceFixture::SetUp();
        // A slot module type whose step, divider and rounders are in cells 14 to 16. Set after the
        // fixture, which prepares the link state first.
        linkState().ModuleType = 19;
    }
    // A write of one byte or word of a cell of the device addressed: [16 or 18, address, ...].
    static QByteArray part(int command, int address, int cell, int index, int low, int high = 0) {
        // Low byte of the cell first: cell 264 is sent as 8 and 1. Command 16 uses just the low
        // value byte, so high stays 0 there.
        return bytes({command, address, cell % 256, cell / 256, index, low, high, 0});
    }
};

TEST_F(SettingsWriter, WritesStoresAndReadsBackEachSettingOfASlotModule) {
    struct Case {
        IrSetting setting;
        std::int32_t value;
        QList<QByteArray> frames;
    };
    const QByteArray store = bytes({0, 1, 0, 0, 0, 0, 0, 0});
    // Values go out low byte first: 1000 is 0xE8 + 3 * 256 and 4000 is 0xA0 + 15 * 256. 32768 no
    // longer fits a signed word, so the read-back has to be taken as unsigned. The store frame
    // stands between write and read-back, except for the zero shift and the zero gas, which have
    // none.
    const Case cases[] = {
        {IrSetting::Divider, 1000, {part(18, 1, 15, 0, 0xE8, 0x03), store, cellRead(15)}},
        {IrSetting::Rounder1, 50, {part(18, 1, 16, 2, 50), store, cellRead(16)}},
        {IrSetting::DeltaPpm, 4000, {part(18, 1, 14, 0, 0xA0, 0x0F), store, cellRead(14)}},
        {IrSetting::GasType, 33, {part(16, 1, 256, 0, 33), store, cellRead(256)}},
        {IrSetting::Decimals, 255, {part(16, 1, 256, 3, 255), store, cellRead(256)}},
        {IrSetting::ZeroShift, 4000, {part(18, 1, 60, 0, 0xA0, 0x0F), cellRead(60)}},
        {IrSetting::ZeroGas, 32768, {part(18, 1, 264, 0, 0, 0x80), cellRead(264)}},
    };
    for (const Case& c : cases) {
        // Drops the frames of the case before, as the whole list is compared below.
        bus.clearReceived();
        EXPECT_EQ(ir::WriteIrSetting(c.setting, c.value), c.value) << int(c.setting);
        EXPECT_EQ(frames(), c.frames) << int(c.setting);
        EXPECT_EQ(ir::IrSettingValue(c.setting), c.value) << int(c.setting);
    }
    // Writing Rounder1 as a word at byte 2 left the other rounder in the same cell at 1.
    EXPECT_EQ(bus.module(1).cell(16), (sim::Cell{1, 0, 50, 0}));
    EXPECT_FALSE(coreState().Busy);
}

TEST_F(SettingsWriter, TheStandAloneSensorKeepsItsRangeDividerAndRoundersIn66To68) {
    bus.module(0) = sim::SimModule{};
    sim::SimIrModule::install(bus.module(0), sim::IrFirmware::Newer, sim::IrModuleKind::StandAlone);
    linkState().Slot = 0;
    linkState().ModuleType = 27;
    // The address follows from the slot, so it is computed again after the slot has changed to 0.
    modMain::ComputeDeviceAddress();
    bus.clearReceived();
    EXPECT_EQ(ir::WriteIrSetting(IrSetting::Divider, 10), 10);
    EXPECT_EQ(ir::WriteIrSetting(IrSetting::Rounder, 5), 5);
    EXPECT_EQ(ir::WriteIrSetting(IrSetting::DeltaPpm, 80), 80);
    // The first three frames belong to the divider: write, store and read-back, all to address 0.
    EXPECT_EQ(frames().mid(0, 3), (QList<QByteArray>{part(18, 0, 67, 0, 10), bytes({0, 0, 0, 0, 0, 0, 0, 0}),
                                                     bytes({17, 0, 67, 0, 0, 0, 0, 0})}));
    EXPECT_EQ(bus.module(0).cell(66), (sim::Cell{80, 0, 0, 0}));
    // The 1 in the upper word is untouched by the write of the lower rounder.
    EXPECT_EQ(bus.module(0).cell(68), (sim::Cell{5, 0, 1, 0}));
    EXPECT_EQ(irState().IrDeltaPpm, 80);
}

TEST_F(SettingsWriter, AReadBackThatDiffersGoesIntoTheStateAndAnUnansweredOneLeavesIt) {
    // 7 is neither the module's 1 nor the 100 written, so the value found afterwards tells where
    // it came from.
    irState().IrDivider = 7;
    bus.module(1).keepOldValues = true;
    // The caller gets what the module really holds and not what was asked for.
    EXPECT_EQ(ir::WriteIrSetting(IrSetting::Divider, 100), 1);
    EXPECT_EQ(irState().IrDivider, 1);

    bus.module(1).keepOldValues = false;
    irState().IrDivider = 7;
    silence([](const QByteArray& f) { return isFrame(f, 17, 15); });
    bus.clearReceived();
    // No value even though the write itself was answered: without a read-back the new setting is
    // not confirmed.
    EXPECT_EQ(ir::WriteIrSetting(IrSetting::Divider, 100), std::nullopt);
    EXPECT_EQ(irState().IrDivider, 7);
    EXPECT_FALSE(coreState().Busy);

    // A write left unanswered is neither stored nor read back.
    silence([](const QByteArray& f) { return std::uint8_t(f.at(0)) == 18; });
    bus.clearReceived();
    EXPECT_EQ(ir::WriteIrSetting(IrSetting::Rounder, 2), std::nullopt);
    EXPECT_TRUE(framesOf(0).isEmpty());
    EXPECT_TRUE(framesOf(17).isEmpty());
}

TEST_F(SettingsWriter, AValueThatDoesNotFitItsByteOrWordSendsNothing) {
    bus.clearReceived();
    // A byte ends at 255 and a word at 65535; 256 or 65536 cut to size would be sent as 0, so the
    // check comes before the first frame.
    EXPECT_EQ(ir::WriteIrSetting(IrSetting::GasType, 256), std::nullopt);
    EXPECT_EQ(ir::WriteIrSetting(IrSetting::ZeroGas, 65536), std::nullopt);
    EXPECT_EQ(ir::WriteIrSetting(IrSetting::ZeroShift, -1), std::nullopt);
    EXPECT_TRUE(frames().isEmpty());
}

TEST_F(SettingsWriter, BusyAndTheMenusFollowEachSave) {
    QList<bool> busyAtRefresh;
    // Captures a local list by reference, so the hook is reset below before the list goes out of
    // scope.
    detectionHooks().refreshMenus = [&](bool) { busyAtRefresh << coreState().Busy; };
    ir::WriteIrSetting(IrSetting::Rounder, 2);
    resetDetectionHooks();
    // The menus are refreshed twice per save, once after Busy is set and once after it is cleared;
    // without the second call they would keep their busy look.
    EXPECT_EQ(busyAtRefresh, (QList<bool>{true, false}));
}

} // namespace
