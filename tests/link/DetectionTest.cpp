// Detection of one analyser or an RS485 bus, slot modules, VOC sensor, display/recorder and
// analogue-output modules, against the simulated analyser.
#include "DetectionFixture.h"

#include "link/Commands.h"
#include "link/Detection.h"
#include "link/DeviceIdentity.h"

using modMain::NawiazKontakt;

// Gives the tests their suite name, while the simulated bus and the recording hooks come from the
// base class. A test places units on the bus, runs a whole detection or one step of it, and then
// compares three things: the module table and flags in linkState(), the frames the bus received,
// and the message boxes shown. A type of 255 on the bus keeps a unit from answering, and 255 in
// the table marks an empty place.
class Detection : public DetectionFixture {};

TEST_F(Detection, SingleAnalyserAnsweringOnlyAt38400IsFoundAtBaudIndexOne) {
    bus.analyser().baud = 38400;
    NawiazKontakt();

    const LinkState& s = linkState();
    EXPECT_FALSE(s.NoAnswer);
    EXPECT_EQ(s.ModuleTable[0][0][0], 230);
    EXPECT_EQ(s.ModuleTable[0][0][2], 1);
    EXPECT_EQ(s.ModuleVersionText[0][0], "14.3.9");
    EXPECT_EQ(s.ComSettings, "38400,N,8,1");
    EXPECT_EQ(s.ModuleType, 230);
    // Two unanswered tries at 115200, then the answer at 38400.
    const QList<QByteArray> identify = framesWithCommand(9);
    // At least three, not exactly three: once the main unit is found, its slots are asked with the
    // same command 9 and add more frames to this list.
    ASSERT_GE(identify.size(), 3);
    EXPECT_EQ(identify[0], bytes({9, 0, 0, 0, 0, 0, 0, 0}));
    EXPECT_EQ(simLine->baud(), 38400);
    EXPECT_EQ(catalogueRebuilds, 1);
    EXPECT_TRUE(prompts.shown.isEmpty()) << boxTexts().join('|').toStdString();
    // Later commands use the rate found.
    modRozkazy::ReadCell(3);
    EXPECT_FALSE(s.NoAnswer);
}

TEST_F(Detection, Rs485ScanFindsDevicesAt3And7AndKeepsRs485Mode) {
    bus.module(0).type = 255;
    busAnalyser(3);
    busAnalyser(7, 245).baud = 38400;
    // For this type with a first version byte below 8, the first two bytes form one number, low
    // byte first: 7 + 1 * 256 = 263. The third byte follows as the minor part, which gives
    // "263.2".
    bus.analyser(7).modules[0].version[0] = 7;
    bus.analyser(7).modules[0].version[1] = 1;
    bus.analyser(7).modules[0].version[2] = 2;
    linkState().Rs485Mode = true;

    modMain::WykryjOrvixy();

    const LinkState& s = linkState();
    EXPECT_TRUE(s.Rs485Mode);
    EXPECT_FALSE(s.NoAnswer);
    // Every row of the table except the two devices found must still read empty, row 0 included,
    // since the unit at device 0 was silenced above.
    for (int d = 0; d < 16; ++d) {
        if (d == 3 || d == 7)
            continue;
        EXPECT_EQ(s.ModuleTable[d][0][0], 255) << d;
    }
    EXPECT_EQ(s.ModuleTable[3][0][0], 230);
    EXPECT_EQ(s.ModuleTable[3][0][2], 0);
    EXPECT_EQ(s.ModuleTable[7][0][0], 245);
    EXPECT_EQ(s.ModuleTable[7][0][2], 1);
    EXPECT_EQ(s.ModuleVersionText[7][0], "263.2");
    EXPECT_EQ(modMain::CountDevices(), 2);
    // The first device is chosen and the port follows its rate.
    EXPECT_EQ(s.Rs485Address, 3);
    // The bus address is the device number times 16: 3 * 16 = 48 here, and 15 * 16 = 240 for the
    // last device asked.
    EXPECT_EQ(s.DeviceAddress, 48);
    EXPECT_EQ(s.ComSettings, "115200,N,8,1");
    EXPECT_EQ(deviceListRebuilds, 1);
    // Every device 1..15 was asked; device 3 only at the first rate.
    int askedDevice3 = 0;
    // Byte 1 of an identify frame is the address asked, so 48 picks out device 3. A single hit
    // means that an answer ends the tries for that device and the second rate is skipped.
    for (const QByteArray& f : framesWithCommand(9))
        askedDevice3 += std::uint8_t(f.at(1)) == 48 ? 1 : 0;
    EXPECT_EQ(askedDevice3, 1);
    EXPECT_TRUE(framesWithCommand(9).contains(bytes({9, 240, 0, 0, 0, 0, 0, 0})));
    EXPECT_TRUE(prompts.shown.isEmpty()) << boxTexts().join('|').toStdString();
}

TEST_F(Detection, LoneRs485DeviceAt5MovesToDeviceZeroAndLeavesRs485Mode) {
    bus.module(0).type = 255;
    sim::SimAnalyser& a = busAnalyser(5);
    setClock(a.modules[0], 0x00, 0x03, 0x12); // two minutes behind
    // The slot module is there to show that the whole row moves to device 0, and not just the main
    // unit's entry.
    a.modules[1].type = 19;
    a.modules[1].subType = 5;
    a.modules[1].version[0] = 2;
    a.modules[1].version[1] = 7;
    linkState().Rs485Mode = true;
    linkState().Rs485Address = 2; // a stale choice from the settings file

    modMain::WykryjOrvixy();

    const LinkState& s = linkState();
    EXPECT_FALSE(s.Rs485Mode);
    EXPECT_EQ(s.Rs485Address, 0);
    EXPECT_EQ(s.DeviceAddress, 0);
    EXPECT_EQ(s.ModuleTable[0][0][0], 230);
    EXPECT_EQ(s.ModuleTable[0][1][0], 19);
    EXPECT_EQ(s.ModuleTable[0][1][1], 5);
    // The fixture gives bus units version bytes 14 and 0x21. The second holds two parts, one in
    // each half: 2 and 1, hence "14.2.1".
    EXPECT_EQ(s.ModuleVersionText[0][0], "14.2.1");
    EXPECT_EQ(s.ModuleVersionText[0][1], "2.7");
    // All five places of the old row must be emptied. A leftover entry at device 5 would make
    // CountDevices() see a second device.
    for (int p = 0; p < 5; ++p) {
        EXPECT_EQ(s.ModuleTable[5][p], (LinkState::ModuleEntry{255, 255, 255})) << p;
        EXPECT_TRUE(s.ModuleVersionText[5][p].isEmpty()) << p;
    }
    EXPECT_EQ(modMain::CountDevices(), 1);
    // The device now answers as device 0: its clock is read there and offered for setting.
    EXPECT_TRUE(framesWithCommand(17).contains(bytes({17, 0, 0, 0, 3, 0, 0, 0})));
    ASSERT_EQ(prompts.shown.size(), 1);
    EXPECT_EQ(prompts.shown[0].text,
              "The analyser clock differs from the PC clock. Set the analyser clock to the PC time?");
}

TEST_F(Detection, AnalysersAnsweringOverOneAnotherSwitchToRs485AndSaySo) {
    bus.module(0).type = 255;
    // RS485 mode is not switched on first, so detection begins as if for a single analyser. Both
    // units answer that probe, and the overlong reply is what leads to the bus scan.
    busAnalyser(3);
    busAnalyser(7);

    modMain::WykryjOrvixy();

    const LinkState& s = linkState();
    EXPECT_TRUE(s.Rs485Mode);
    EXPECT_EQ(s.ModuleTable[3][0][0], 230);
    EXPECT_EQ(s.ModuleTable[7][0][0], 230);
    EXPECT_EQ(s.ModuleTable[0][0][0], 255);
    ASSERT_EQ(prompts.shown.size(), 1);
    EXPECT_EQ(prompts.shown[0].text,
              "Several analysers answered at once, so RS485 mode was switched on. Choose "
              "the device in the RS485 list.");
    EXPECT_EQ(prompts.shown[0].title, "Orvix II");
    EXPECT_TRUE(s.Rs485ModeToSave) << "the scan confirmed the bus";
}

// "Too many bytes" from noise on a single line is no bus: the scan that follows finds no
// analyser, so the link goes back to single mode and the settings keep single mode.
TEST_F(Detection, NoiseThatOverrunsTheProbeIsNoBus) {
    // Twelve bytes where an answer has eight, which looks at first just like several analysers
    // answering together. Only the scan can tell the two apart.
    bus.script = [](const QByteArray&) { return std::optional(QByteArray(12, '\xC2')); };

    modMain::WykryjOrvixy();

    const LinkState& s = linkState();
    EXPECT_GT(framesWithCommand(9).size(), 2) << "the bus was scanned";
    EXPECT_FALSE(s.Rs485Mode);
    EXPECT_FALSE(s.Rs485ModeToSave);
    EXPECT_EQ(s.DeviceAddress, 0);
    EXPECT_EQ(modMain::CountDevices(), 0);
    EXPECT_TRUE(prompts.shown.isEmpty()) << boxTexts().join('|').toStdString();
}

// Noise of exactly an answer's length with a code that is no identify code is no analyser
// (it used to be detected as "Unknow No: 194" and written back into cell 79).
TEST_F(Detection, NoiseOfAnAnswersLengthIsNoAnalyser) {
    bus.script = [](const QByteArray&) { return std::optional(QByteArray(8, '\xC2')); };
    coreState().ServiceMode = true;

    NawiazKontakt();

    const LinkState& s = linkState();
    EXPECT_TRUE(s.NoAnswer);
    EXPECT_EQ(s.ModuleTable[0][0][0], 255);
    EXPECT_EQ(modMain::CountDevices(), 0);
    // A false detection could write to the analyser's memory, so none of the write commands may
    // appear among the frames.
    for (int write : {16, 18, 19})
        EXPECT_TRUE(framesWithCommand(write).isEmpty()) << "nothing written with command " << write;
    EXPECT_FALSE(s.Rs485Mode);
}

TEST_F(Detection, TheRs485ModeKeptInTheSettingsIsTheUsersOrAConfirmedOne) {
    LinkState& s = linkState();
    // Chosen by the user (or read from the settings): a scan that finds nothing keeps it.
    bus.module(0).type = 255;
    // Both flags on stand for a mode that was chosen, not one that detection switched on by
    // itself. An empty scan keeps the chosen mode, whereas in the noise test above the mode falls
    // back to single.
    s.Rs485Mode = true;
    s.Rs485ModeToSave = true;
    modMain::WykryjOrvixy();
    EXPECT_TRUE(s.Rs485Mode);
    EXPECT_TRUE(s.Rs485ModeToSave);

    // A scan that finds one device leaves RS485 mode, and that is kept.
    busAnalyser(5);
    // Both flags are still on from the first half. The one device found is what turns them off, as
    // a lone device needs no bus mode.
    modMain::WykryjOrvixy();
    EXPECT_FALSE(s.Rs485Mode);
    EXPECT_FALSE(s.Rs485ModeToSave);
}

TEST_F(Detection, SlotModulesAreIdentifiedWithTheirVersionsAndEmptySlotsStayEmpty) {
    SimModule& ir = bus.module(1);
    ir.type = 19;
    ir.subType = 5;
    ir.version[0] = 2;
    ir.version[1] = 7;
    SimModule& temp = bus.module(3);
    temp.type = 48;
    temp.version[0] = 1;
    temp.version[1] = 12;

    NawiazKontakt();

    const LinkState& s = linkState();
    // An entry holds type, subtype and baud index. The last stays 255 for slot modules, because
    // the rate is kept with the main unit in place 0 only.
    EXPECT_EQ(s.ModuleTable[0][1], (LinkState::ModuleEntry{19, 5, 255}));
    EXPECT_EQ(s.ModuleTable[0][2], (LinkState::ModuleEntry{255, 255, 255}));
    EXPECT_EQ(s.ModuleTable[0][3], (LinkState::ModuleEntry{48, 0, 255}));
    EXPECT_EQ(s.ModuleVersionText[0][1], "2.7");
    EXPECT_EQ(s.ModuleVersionText[0][3], "1.12");
    EXPECT_TRUE(s.ModuleVersionText[0][2].isEmpty());
    EXPECT_EQ(s.ModuleVersion[0][3][1], 12);
    // Slots are asked at addresses 1..3 with three tries for the empty one.
    int emptySlotAsked = 0;
    for (const QByteArray& f : framesWithCommand(9))
        emptySlotAsked += f == bytes({9, 2, 0, 0, 0, 0, 0, 0}) ? 1 : 0;
    // The frame compared is the one for address 2, the empty slot. An unanswered slot is given up
    // after three tries, where the main unit gets two at each rate.
    EXPECT_EQ(emptySlotAsked, 3);
}

TEST_F(Detection, GenerationTwoOrOlderMainUnitsGetNoSlotScan) {
    bus.module(0).type = 27; // a stand-alone IR sensor
    // A module is placed in slot 1 so that the empty entry below proves the slot was never asked,
    // and not just that nothing was there.
    bus.module(1).type = 19;
    NawiazKontakt();
    EXPECT_EQ(linkState().ModuleTable[0][0][0], 27);
    EXPECT_EQ(linkState().ModuleTable[0][1][0], 255);
    EXPECT_FALSE(framesWithCommand(9).contains(bytes({9, 1, 0, 0, 0, 0, 0, 0})));
}

TEST_F(Detection, VocSensorIsMarkedWhenCell32StartsWithTwoZeros) {
    struct Case {
        sim::Cell cell32;
        std::uint8_t type;
        std::uint8_t subType;
    };
    // Only the first two bytes decide: {0, 0, 7, 9} marks a sensor whatever follows, while {0, 1,
    // 0, 0} does not. A sensor is entered as type 43, subtype 0 in place 4 of the device's row.
    for (const Case& c :
         {Case{{0, 0, 7, 9}, 43, 0}, Case{{0, 1, 0, 0}, 255, 255}, Case{{1, 0, 0, 0}, 255, 255}}) {
        bus.module(0).setCell(32, c.cell32);
        // The check reads a cell of device 0, so it has to change the target for a while. Starting
        // from 2 shows that the earlier target is put back in each case.
        linkState().DeviceAddress = 2;
        modMain::DetectVocSensor(0);
        EXPECT_EQ(linkState().ModuleTable[0][4][0], c.type);
        EXPECT_EQ(linkState().ModuleTable[0][4][1], c.subType);
        EXPECT_EQ(linkState().DeviceAddress, 2) << "the target is given back";
    }
    bus.faults().silent = true;
    modMain::DetectVocSensor(0);
    EXPECT_EQ(linkState().ModuleTable[0][4][0], 255);
}

TEST_F(Detection, MainUnitVersionTexts) {
    struct Case {
        int type, b2, b3, b4;
        const char* text;
        std::array<std::uint16_t, 3> parts;
    };
    // The cases sit on both sides of the two limits, 13 and 14 for type 230 and 7 and 8 for type
    // 245. In the first, 0x39 splits into 3 and 9 and the last byte, 77, is not used. Other types
    // take the three bytes as they come.
    const Case cases[] = {
        {230, 14, 0x39, 77, "14.3.9", {14, 3, 9}}, // generation III from 14: minor and build packed
        {230, 13, 5, 7, "13.5.7", {13, 5, 7}},
        {245, 7, 1, 2, "263.2", {263, 2, 0}}, // generation II below 8: a 16-bit major
        {245, 8, 1, 2, "8.1.2", {8, 1, 2}},
        {27, 20, 3, 1, "20.3.1", {20, 3, 1}},
        {255, 1, 2, 3, "1.2.3", {1, 2, 3}},
    };
    for (const Case& c : cases) {
        LinkState& s = linkState();
        // Puts an identify answer straight into the link state: the code 9, the type, then three
        // version bytes. StoreCpuVersion works from this stored answer, so no frame has to be
        // exchanged.
        s.Answer = {9, std::uint8_t(c.type), std::uint8_t(c.b2), std::uint8_t(c.b3), std::uint8_t(c.b4), 0, 0,
                    0};
        modMain::StoreCpuVersion(4);
        EXPECT_EQ(s.ModuleVersionText[4][0], c.text) << c.type << " " << c.b2;
        EXPECT_EQ(s.ModuleVersion[4][0], c.parts) << c.text;
    }
}

TEST_F(Detection, ProgramVersionCheckWarnsOnlyWhenTheAnalyserAsksForANewerProgram) {
    struct Case {
        std::uint8_t major;
        sim::Cell cell31;
        bool warned;
    };
    // The parts are compared from the left: 9.9.9 is no reason to warn because its major is lower,
    // however high the rest. The limit lies between 11.1.9 and 11.2.0. The last case asks for
    // 12.0.0 but has a main unit of 13, so its cell is not read.
    for (const Case& c : {Case{14, {11, 2, 0, 0}, true}, Case{14, {11, 1, 9, 0}, false},
                          Case{14, {9, 9, 9, 0}, false}, Case{13, {12, 0, 0, 0}, false}}) {
        prompts.shown.clear();
        bus.clearReceived();
        bus.module(0).setCell(31, c.cell31);
        linkState().ModuleVersion[0][0][0] = c.major;
        modMain::CheckProgramVersion(0);
        // An ASSERT, since the text check below takes the first box shown and would read past an
        // empty list.
        ASSERT_EQ(prompts.shown.size(), c.warned ? 1 : 0) << int(c.cell31[1]);
        if (c.warned) {
            EXPECT_EQ(prompts.shown[0].text, "This analyser needs at least the program version 11.2.0!\n\n"
                                             "Some functions may not work with this version.\n"
                                             "Please install a newer version of the service program.");
        }
        // Main units below 14 are not asked at all.
        EXPECT_EQ(framesWithCommand(17).isEmpty(), c.major < 14);
    }
}

TEST_F(Detection, OnlyTheAnalogueOutputModuleAnswering) {
    bus.module(0).type = 255;
    bus.aoModule().present = true;

    NawiazKontakt();

    const LinkState& s = linkState();
    EXPECT_TRUE(s.AoModuleMode);
    EXPECT_FALSE(s.NoAnswer);
    EXPECT_TRUE(prompts.shown.isEmpty());
    // The probe for this module is five zero bytes, which sets it apart from the eight-byte
    // analyser frames.
    EXPECT_TRUE(frames().contains(bytes({0, 0, 0, 0, 0})));
    // Menus without re-reading an analyser's configuration; the status bar in the module's view.
    ASSERT_FALSE(menuRefreshes.isEmpty());
    EXPECT_FALSE(menuRefreshes.last());
    ASSERT_FALSE(statusBarViews.isEmpty());
    EXPECT_TRUE(statusBarViews.last());
}

TEST_F(Detection, AnalogueOutputModuleAnswerWithNonZeroStatusCountsAsNone) {
    bus.module(0).type = 255;
    // Replies to the five-byte probe alone, with 01 as the second byte. The length is right, so it
    // is the content that must make the probe return 0.
    bus.script = [](const QByteArray& frame) -> std::optional<QByteArray> {
        if (frame.size() == 5)
            return QByteArray::fromHex("0001000000");
        return std::nullopt;
    };
    EXPECT_EQ(modMain::ProbeAoModule(), 0);
    EXPECT_FALSE(linkState().AoModuleMode);
}

TEST_F(Detection, NothingAnsweringSaysSoAndStaysOffline) {
    bus.module(0).type = 255;

    NawiazKontakt();

    const LinkState& s = linkState();
    EXPECT_TRUE(s.NoAnswer);
    EXPECT_FALSE(s.AoModuleMode);
    EXPECT_FALSE(s.ConnectInProgress);
    // The block catalogue depends on an analyser having been found, so a failed detection leaves
    // it as it was.
    EXPECT_EQ(catalogueRebuilds, 0);
    ASSERT_EQ(prompts.shown.size(), 1);
    EXPECT_EQ(prompts.shown[0].text,
              "No device answers. Check the cable, the serial port and the RS485 setting.");
    EXPECT_EQ(prompts.shown[0].title, "Connection");
    // Identify twice at each rate, the display/recorder is not asked, the module probe three times.
    EXPECT_EQ(framesWithCommand(9).size(), 4);
    EXPECT_TRUE(framesWithCommand(13).isEmpty());
    int probes = 0;
    for (const QByteArray& f : frames())
        probes += f == bytes({0, 0, 0, 0, 0}) ? 1 : 0;
    EXPECT_EQ(probes, 3);
    // With no device at all the menus are refreshed with true, while the case of the lone
    // analogue-output module passes false.
    EXPECT_TRUE(menuRefreshes.last());
}

TEST_F(Detection, PortThatCannotBeOpenedIsReportedWithItsReason) {
    simLine->failOpen(QStringLiteral("permission denied"));
    NawiazKontakt();
    ASSERT_EQ(prompts.shown.size(), 1);
    EXPECT_EQ(prompts.shown[0].icon, Prompter::Icon::Error);
    EXPECT_EQ(prompts.shown[0].title, "Port /dev/sim0");
    EXPECT_EQ(prompts.shown[0].text,
              "The serial port cannot be opened.\n\nPort /dev/sim0: permission denied");
    // Detection must stop at the failed opening. Had it gone on, the "No device answers" box would
    // also have been shown and the count of one would not hold.
    EXPECT_TRUE(frames().isEmpty());
}

TEST_F(Detection, NestedConnectionReturnsAtOnce) {
    int nested = 0;
    // Detection disables the main window while it runs, which makes this hook a handy point for
    // calling it again from inside. If the inner call did not return at once, it would disable the
    // window again and raise the count above one.
    detectionHooks().setMainWindowEnabled = [&](bool enabled) {
        if (!enabled) {
            ++nested;
            NawiazKontakt(); // would begin a second detection
        }
    };
    NawiazKontakt();
    EXPECT_EQ(nested, 1);
    EXPECT_EQ(catalogueRebuilds, 1);
}

TEST_F(Detection, SkipDetectionKeepsTheModuleTable) {
    // The first connection fills the table. The received frames are then dropped, so the missing
    // command 9 is judged on the second connection alone.
    NawiazKontakt();
    bus.clearReceived();
    linkState().SkipDetection = true;
    NawiazKontakt();
    EXPECT_TRUE(framesWithCommand(9).isEmpty());
    EXPECT_EQ(linkState().ModuleTable[0][0][0], 230);
    EXPECT_FALSE(linkState().NoAnswer);
}

TEST_F(Detection, DisplayRecorderModuleAndItsTunnel) {
    struct Case {
        bool dkm;
        bool aoBehind;
        bool display;
        bool tunnel;
    };
    // The display flag follows the recorder module alone, while the tunnel flag also needs an
    // analogue-output module behind it. The frames of all three cases pile up, so the checks after
    // the loop look for the two probes anywhere in the run.
    for (const Case& c :
         {Case{false, false, false, false}, Case{true, false, true, false}, Case{true, true, true, true}}) {
        bus.dkm().present = c.dkm;
        bus.aoModule().present = c.aoBehind;
        bus.aoModule().behindDkm = c.aoBehind;
        modMain::DetectDkmModule();
        EXPECT_EQ(linkState().DkmDisplay, c.display) << c.dkm << c.aoBehind;
        EXPECT_EQ(linkState().DkmTunnel, c.tunnel) << c.dkm << c.aoBehind;
    }
    EXPECT_TRUE(frames().contains(bytes({13, 9, 0, 0, 0, 0, 0, 0})));
    EXPECT_TRUE(frames().contains(bytes({14, 9, 0, 0, 0, 0, 0, 0})));
}

TEST_F(Detection, WithADisplayRecorderItsClockIsSetInsteadOfTheAnalysers) {
    bus.dkm().present = true;
    // The analyser is set to 08:00 against 12:05 on the PC, a gap that would bring up the clock
    // question if it were looked at.
    setClock(bus.module(0), 0x00, 0x00, 0x08); // would ask if it were checked
    NawiazKontakt();
    EXPECT_TRUE(linkState().DkmDisplay);
    EXPECT_TRUE(prompts.shown.isEmpty());
    EXPECT_EQ(bus.dkm().clockSets, 1);
    // The clock bytes are packed BCD in the order seconds, minutes, hours, day, month, year. The
    // fixed PC time, 12:05:00 on 1 June 2024, so becomes 00 05 12 01 06 24.
    EXPECT_EQ(bus.dkm().clock, (std::array<std::uint8_t, 6>{0x00, 0x05, 0x12, 0x01, 0x06, 0x24}));
    EXPECT_TRUE(frames().contains(bytes({13, 17, 0, 0, 2, 1, 0, 0})));
    EXPECT_TRUE(framesWithCommand(22).isEmpty());
}
