// Module names, addresses, device counts and the small readers of the main unit.
#include "DetectionFixture.h"

#include "link/DeviceIdentity.h"

// Checks how devices are addressed, named, listed and counted, and how small values are read from
// the main unit. The tests fill the shared link state or the cells of a simulated module, call a
// modMain or modFactory function, and compare its result, the stored device status and the frames
// that reached the bus. Module types and version texts are kept by device, then slot. NoAnswer is
// shared too, and some readers act on it, so those tests set it before they read.
class DeviceIdentity : public DetectionFixture {};

TEST_F(DeviceIdentity, DeviceAddressFollowsSlotAndRs485Device) {
    struct Case {
        bool rs485Mode;
        std::uint8_t rs485Address, slot, address;
    };
    // Without RS485 mode the slot alone is the address, so the stored 7 has no effect. With it,
    // the RS485 device counts sixteen times and the slot is added: 3 * 16 + 1 = 49 and 15 * 16 + 0
    // = 240.
    for (const Case& c : {Case{false, 7, 2, 2}, Case{true, 3, 1, 49}, Case{true, 15, 0, 240}}) {
        LinkState& s = linkState();
        s.Rs485Mode = c.rs485Mode;
        s.Rs485Address = c.rs485Address;
        s.Slot = c.slot;
        EXPECT_EQ(modMain::ComputeDeviceAddress(), c.address);
    }
}

TEST_F(DeviceIdentity, ModuleNames) {
    linkState().ModuleVersionText[0][1] = QStringLiteral("2.7");
    linkState().ModuleVersionText[0][0] = QStringLiteral("14.3.9");
    struct Case {
        int type, subType;
        const char* edition;
        bool withVersion;
        int slot;
        const char* name;
    };
    // The edition decides the brand of a main unit: type 240 is Fluvan under fluvan but Orvix II
    // under velor. The version belongs to the slot asked for, so slot 1 adds 2.7 and slot 0 adds
    // 14.3.9. Type 255 stays at dashes even when a version is wanted, and an unknown type shows
    // its number.
    const Case cases[] = {
        {19, 5, "velor", false, 1, "RizuZA II CO2"},
        {19, 5, "velor", true, 1, "RizuZA II CO2, 2.7"},
        {16, 0, "velor", false, 1, "RizuZA Old ---"},
        {22, 34, "velor", false, 1, "RizuZA II-P"}, // a gas without a suffix
        {200, 0, "velor", false, 1, "Unknow No: 200"},
        {255, 0, "velor", true, 1, "---"},
        {240, 0, "fluvan", false, 0, "Fluvan"},
        {240, 0, "velor", false, 0, "Orvix II"},
        {230, 0, "velor", true, 0, "Orvix III, 14.3.9"},
        {230, 0, "kelda", false, 0, "Kelda II"},
        {245, 0, "harlund", false, 0, "HarlundM"},
        {40, 0, "velor", false, 2, "DodeRiri"},
        {152, 0, "velor", false, 0, "SingleElch"},
    };
    for (const Case& c : cases) {
        appState().Edition = QString::fromLatin1(c.edition);
        EXPECT_EQ(modMain::GetModuleName(c.type, c.subType, 0, c.slot, c.withVersion), c.name) << c.type;
    }
    // Type 27 is named by the pin layout of the sensor.
    deviceStatus().HardwareVariant = 2;
    EXPECT_EQ(modMain::GetModuleName(27, 0, 0, 0, false), "VelIR D");
    deviceStatus().HardwareVariant = 1;
    EXPECT_EQ(modMain::GetModuleName(27, 0, 0, 0, false), "miniOrvix");
}

TEST_F(DeviceIdentity, AnAnalogueInputModuleNameIsRemembered) {
    EXPECT_EQ(modMain::GetModuleName(105, 0, 0, 1, false), "RoroRU");
    EXPECT_TRUE(deviceStatus().RoroRuSeen);
    // Called for its side effect alone: naming another type clears the flag that naming type 105
    // has set.
    modMain::GetModuleName(19, 4, 0, 1, false);
    EXPECT_FALSE(deviceStatus().RoroRuSeen);
}

TEST_F(DeviceIdentity, DeviceListItemsNameTheMainUnitWithItsVersion) {
    LinkState& s = linkState();
    appState().Edition = QStringLiteral("velor");
    s.ModuleTable[3][0] = {230, 0, 0};
    s.ModuleVersionText[3][0] = QStringLiteral("14.3.9");
    s.ModuleTable[12][0] = {19, 5, 0}; // named with its gas, as any module
    s.ModuleVersionText[12][0] = QStringLiteral("2.7");
    s.ModuleTable[7][0] = {0, 0, 0}; // a type of 0 is no device
    s.ModuleVersionText[7][0] = QStringLiteral("1.0.0");
    struct Case {
        std::uint8_t device;
        bool present;
        const char* text;
    };
    for (const Case& c : {Case{3, true, "3. Orvix III, 14.3.9"}, Case{12, true, "12. RizuZA II CO2, 2.7"},
                          Case{7, false, "7. ---"}, Case{15, false, "15. ---"}}) {
        EXPECT_EQ(modMain::IsDevicePresent(c.device), c.present) << int(c.device);
        EXPECT_EQ(modMain::DeviceListText(c.device), c.text);
    }
}

TEST_F(DeviceIdentity, CountingAndPickingDevices) {
    LinkState& s = linkState();
    EXPECT_EQ(modMain::CountDevices(), 0);
    s.ModuleTable[0][0][0] = 230;
    EXPECT_EQ(modMain::CountDevices(), 1);
    s.Rs485Mode = true;
    EXPECT_EQ(modMain::CountDevices(), 0) << "device 0 is no RS485 device";
    s.ModuleTable[4][0][0] = 230;
    s.ModuleTable[9][0][0] = 245;
    s.ModuleTable[11][0][0] = 0; // a type of 0 is no device
    EXPECT_EQ(modMain::CountDevices(), 2);
    s.Rs485Address = 9;
    EXPECT_EQ(modMain::PickRs485Address(), 9);
    // No device has address 5, so one that is present is picked instead, here 4. Address 9 above
    // was in use and stayed.
    s.Rs485Address = 5;
    EXPECT_EQ(modMain::PickRs485Address(), 4);
    EXPECT_TRUE(modMain::IsSensorModule(0, 0) == false);
    s.ModuleTable[4][2][0] = 33;
    EXPECT_TRUE(modMain::IsSensorModule(4, 2));
}

TEST_F(DeviceIdentity, SerialNumberIsEightDigits) {
    // With this flag set, as in the last part of the test, the reader gives dashes and sends
    // nothing.
    linkState().NoAnswer = false;
    bus.module(0).setCellValue(3, 123);
    EXPECT_EQ(modMain::ReadSerialNumber(), "00000123");
    EXPECT_EQ(framesWithCommand(17).size(), 1);

    bus.clearReceived();
    bus.module(0).setCellValue(3, 4000000000u);
    EXPECT_EQ(modMain::ReadSerialNumber(), "4000000000");
    // One read was enough for 123, but this ten-digit number took eleven: the cell is read again
    // before so large a value is shown, uncut, in spite of the eight-digit width.
    EXPECT_EQ(framesWithCommand(17).size(), 11);

    bus.clearReceived();
    linkState().NoAnswer = true;
    EXPECT_EQ(modMain::ReadSerialNumber(), "---");
    EXPECT_TRUE(frames().isEmpty());
}

TEST_F(DeviceIdentity, CpuConfigAndStatusPage) {
    LinkState& s = linkState();
    const DeviceStatusState& status = deviceStatus();
    s.NoAnswer = false;
    bus.module(0).setCell(0, {4, 2, 0, 0});
    modMain::ReadCpuConfig();
    EXPECT_EQ(status.CpuWorkMode, 4);
    EXPECT_EQ(status.HardwareVariant, 2);
    s.NoAnswer = true;
    // Without an answer the work mode becomes 255, but the hardware variant keeps its 2, on which
    // the name of type 27 depends.
    modMain::ReadCpuConfig();
    EXPECT_EQ(status.CpuWorkMode, 255);
    EXPECT_EQ(status.HardwareVariant, 2);

    s.NoAnswer = false;
    bus.module(0).statusPage1[0] = 11;
    bus.module(0).statusPage1[1] = 22;
    bus.module(0).statusPage1[2] = 33;
    bus.module(0).statusPage1[3] = 44;
    modMain::ReadDeviceStatus(true);
    EXPECT_EQ(frames().last(), bytes({9, 0, 1, 0, 0, 0, 0, 0}));
    EXPECT_EQ((std::array<int, 4>{status.StatusPotBase, status.StatusPotAux, status.StatusHeater,
                                  status.StatusHealth}),
              (std::array<int, 4>{11, 22, 33, 44}));
}

TEST_F(DeviceIdentity, ConfigurationByteInBothLayouts) {
    LinkState& s = linkState();
    DeviceStatusState& status = deviceStatus();
    SimModule& cpu = bus.module(0);
    cpu.setCell(0, {0, 0, 0, 0b0000'0110});
    cpu.setCell(1, {0, 0, 0, 0b0000'1001});

    // With this version the bits are the last byte of cell 0: 0b110 is 6, which sets bits 1 and 2.
    // Writing sends it back with command 16 as cell 0, byte 3, value 6.
    s.ModuleVersionText[0][0] = QStringLiteral("10.3.5");
    modMain::ReadConfigBits();
    EXPECT_EQ(status.ConfigBits, (std::array<std::uint8_t, 8>{0, 1, 1, 0, 0, 0, 0, 0}));
    modMain::WriteConfigBits();
    EXPECT_EQ(framesWithCommand(16), (QList<QByteArray>{bytes({16, 0, 0, 0, 3, 6, 0, 0})}));

    // Older firmware: the byte lives in cell 1, bit 0 alone in cell 0.
    bus.clearReceived();
    s.ModuleVersionText[0][0] = QStringLiteral("10.3.4");
    modMain::ReadConfigBits();
    // Cell 1 holds 0b1001, yet bit 0 reads as 0, since it is taken from cell 0, whose byte 0b110
    // has it clear.
    EXPECT_EQ(status.ConfigBits, (std::array<std::uint8_t, 8>{0, 0, 0, 1, 0, 0, 0, 0}));
    status.ConfigBits[0] = 1;
    modMain::WriteConfigBits();
    // Bits 3 and 0 make 8 + 1 = 9 for cell 1, and bit 0 goes a second time, by itself, to cell 0
    // as 1.
    EXPECT_EQ(framesWithCommand(16),
              (QList<QByteArray>{bytes({16, 0, 1, 0, 3, 9, 0, 0}), bytes({16, 0, 0, 0, 3, 1, 0, 0})}));

    // A read that went unanswered keeps the bits, so that 255s are never written back.
    bus.faults().silent = true;
    modMain::ReadConfigBits();
    EXPECT_EQ(status.ConfigBits, (std::array<std::uint8_t, 8>{1, 0, 0, 1, 0, 0, 0, 0}));
}

TEST_F(DeviceIdentity, CopyChannelGasTypeWritesCell79OnlyAfterBothReads) {
    LinkState& s = linkState();
    s.Slot = 1;
    modMain::ComputeDeviceAddress();
    SimModule& ir = bus.module(1);
    ir.type = 19;
    ir.setCell(256, {5, 9, 9, 9});
    ir.setCell(79, {0, 7, 8, 9});

    modFactory::CopyChannelGasType();
    EXPECT_EQ(deviceStatus().IrGasType, 5);
    // Command 19 carries all four bytes of the cell, so 7, 8 and 9 must first be read from cell 79
    // to survive; the 5 comes from cell 256.
    EXPECT_EQ(framesWithCommand(19), (QList<QByteArray>{bytes({19, 1, 79, 0, 5, 7, 8, 9})}));
    EXPECT_EQ(ir.cell(79), (sim::Cell{5, 7, 8, 9}));

    for (int silentCell : {256, 79}) {
        bus.clearReceived();
        bus.script = [silentCell](const QByteArray& frame) -> std::optional<QByteArray> {
            // A cell number travels low byte first, so 256 is matched as 0 and 1, and 79 as 79 and
            // 0. The empty array stands for silence, while nullopt leaves the answer to the
            // simulator.
            if (std::uint8_t(frame.at(0)) == 17 && std::uint8_t(frame.at(2)) == (silentCell & 0xFF) &&
                std::uint8_t(frame.at(3)) == (silentCell >> 8))
                return QByteArray();
            return std::nullopt;
        };
        modFactory::CopyChannelGasType();
        EXPECT_TRUE(framesWithCommand(19).isEmpty()) << silentCell;
    }
    EXPECT_EQ(ir.cell(79), (sim::Cell{5, 7, 8, 9}));
}

TEST_F(DeviceIdentity, ModuleConfirmation) {
    LinkState& s = linkState();
    s.ModuleTable[0][1] = {19, 5, 255};
    s.ModuleVersionText[0][1] = QStringLiteral("2.7");
    bus.module(1).type = 19;
    s.Slot = 1;
    EXPECT_TRUE(modMain::CheckModuleType(19));
    EXPECT_TRUE(prompts.shown.isEmpty());
    EXPECT_FALSE(coreState().Busy);

    bus.module(1).type = 33; // the module was exchanged since detection
    EXPECT_FALSE(modMain::CheckModuleType(19));
    ASSERT_EQ(prompts.shown.size(), 1);
    EXPECT_EQ(prompts.shown[0].text,
              "The module in this slot is not the one detected. Expected: RizuZA II CO2, 2.7");

    prompts.shown.clear();
    bus.module(2).type = 255;
    s.Slot = 2;
    EXPECT_FALSE(modMain::CheckModuleType(19)) << "an empty slot";
    EXPECT_TRUE(prompts.shown.isEmpty());

    // Starting from slot 2 shows that the check of the main unit itself moves the selection to
    // slot 0 and leaves it there.
    s.Slot = 2;
    EXPECT_TRUE(modMain::CheckCpuModule());
    EXPECT_EQ(s.Slot, 0);
    EXPECT_EQ(menuRefreshes, (QList<bool>{true, true, true, true, true, true, true, true}));
}
