/*
 * Builds simulated analysers and checks the table of measurement blocks that a catalogue rebuild
 * makes of them. A test fits modules by slot, type and firmware version, gives their channels
 * types and ranges, calls rebuild() and then reads block(n), the recorded bus frames and the
 * recorded prompts. The tests work on global link, core and block state, so settings such as
 * ServiceMode have to be in place before rebuild(). Where one test runs several analysers in a
 * loop, it calls resetLinkState() and SetUp() again before fitting the next one.
 */
#include "blocks/CatalogueFixture.h"

#include "blocks/BlockReaders.h"
#include "core/CoreState.h"

namespace {

class Catalogue : public CatalogueFixture {};

TEST_F(Catalogue, CoFromTheCpuAndASlotModuleIsReportedOnceAndKeepsTheCpuFirmware) {
    SimModule& cpu = fitModule(0, 240, {3, 1, 7});
    setChannel(cpu, 2, 9, 2000);
    SimModule& elch = fitModule(2, 33, {20, 4, 0});
    setChannel(elch, 0, 9, 1000);
    coreState().ServiceMode = true;

    rebuild();

    const BlockInfo& co = block(3);
    EXPECT_TRUE(co.Active);
    EXPECT_EQ(co.Group, 2);
    EXPECT_EQ(co.SourceCount, 2);
    // Sources is a text list with one "module_channel" entry per supplier, a comma after each and
    // the main unit first. Both modules report type 9, so block 3 gets two entries and SourceCount
    // 2.
    EXPECT_EQ(co.Sources, "CPU_2,DodeRiri_0,");
    // The slot module's firmware must not become the CPU's.
    EXPECT_EQ(co.FirmwareVersion, "259.07");
    EXPECT_EQ(modBlock::GetCpuFirmwareVersion(), "259.07");
    EXPECT_EQ(co.ShortName, "CO");

    // The count is asserted, not just expected, because shown[0] must not be read from an empty
    // list.
    ASSERT_EQ(prompts.shown.size(), 1);
    EXPECT_EQ(prompts.shown[0].icon, Prompter::Icon::Information);
    EXPECT_TRUE(prompts.shown[0].title.isEmpty());
    EXPECT_EQ(prompts.shown[0].text,
              "Measurement blocks supplied by more than one module channel:"
              "\r\n\r\nBlock: CO\r\nModule: CPU, channel: 2\r\n"
              "Module: DodeRiri, channel: 0\r\n\r\n"
              "The analyser uses one source per block; check the module configuration.");

    // The electrochemical module: identify, channels 0..6, the range of channel 0 after its type.
    QList<QByteArray> expected = {bytes({9, 2, 0, 0, 0, 0, 0, 0}), bytes({17, 2, 0, 1, 0, 0, 0, 0}),
                                  bytes({17, 2, 1, 1, 0, 0, 0, 0})};
    // Channel n starts at cell 256 + 16 x n, sent low byte first: channel 6 is 352 = 0x160, so its
    // frame carries 96 and 1. Channel 0 is in use, so its range cell 257 is read too; the channels
    // not set up here cost one read.
    for (int ch = 1; ch <= 6; ++ch)
        expected << bytes({17, 2, 16 * ch, 1, 0, 0, 0, 0});
    EXPECT_EQ(framesTo(2), expected);
    // Only the mg variant follows without O2.
    EXPECT_TRUE(block(28).Active);
    EXPECT_EQ(block(28).Sources, "Depends_3,");
    EXPECT_FALSE(block(52).Active);
}

TEST_F(Catalogue, OxygenWithoutCo2DerivesCo2AndTheCombustionValues) {
    SimModule& cpu = fitModule(0, 230, {14, 57, 0});
    setChannel(cpu, 0, 21, 1200); // Tgas
    setChannel(cpu, 1, 20, 600);  // Tamb
    setChannel(cpu, 4, 1, 2500);  // O2
    setChannel(cpu, 2, 9, 2000);  // CO

    rebuild();

    EXPECT_EQ(block(0).Sources, "CPU_4,");
    EXPECT_EQ(block(0).Divider, 100);
    // No channel measures CO2 here. Block 1 exists because O2 does, and "Depends_0" names block 0
    // as its origin.
    const BlockInfo& co2 = block(1);
    EXPECT_TRUE(co2.Active);
    EXPECT_EQ(co2.Group, 1);
    EXPECT_EQ(co2.SourceCount, 1);
    EXPECT_EQ(co2.Sources, "Depends_0,");
    EXPECT_EQ(co2.RangeMax, 100);
    for (int derived : {24, 21, 23}) {
        EXPECT_TRUE(block(derived).Active) << derived;
        EXPECT_EQ(block(derived).Group, 3) << derived;
    }
    // With O2 the toxic gases get their mg and rel variants.
    EXPECT_EQ(block(28).Group, 6);
    // The variants sit at fixed distances from their gas: CO is block 3, its mg variant 3 + 25 =
    // 28 and its rel variant 3 + 49 = 52. CH4 follows the same pattern with 2, 27 and 51.
    EXPECT_EQ(block(52).Group, 8);
    EXPECT_EQ(block(52).Sources, "Depends_3,");
    EXPECT_EQ(block(52).SourceCount, 1);
}

TEST_F(Catalogue, AnIrModuleSuppliesCo2ButNoBlockTheCpuAlreadyHas) {
    SimModule& cpu = fitModule(0, 240, {10, 3, 4});
    setChannel(cpu, 0, 9, 2000); // CO
    SimModule& co2 = fitModule(1, 19, {2, 7, 0});
    setIrGas(co2, 5, 80, 10);
    SimModule& co = fitModule(2, 19, {2, 7, 0});
    setIrGas(co, 4, 40);

    rebuild();

    EXPECT_EQ(block(1).Sources, "RizuZA_0,");
    EXPECT_EQ(block(1).Group, 1);
    EXPECT_EQ(block(1).FirmwareVersion, "2.7");
    EXPECT_EQ(block(1).Divider, 10);
    EXPECT_TRUE(block(24).Active);
    // The main unit's CO wins over the IR module's and the count stays 1, whereas a DodeRiri
    // channel for the same gas is added as a second source.
    EXPECT_EQ(block(3).Sources, "CPU_0,");
    EXPECT_EQ(block(3).SourceCount, 1);
    // After identification come cell 256, which holds the gas, and then cells 14 and 15. The lists
    // are compared in order, so a changed read sequence fails here too.
    EXPECT_EQ(framesTo(1),
              (QList<QByteArray>{bytes({9, 1, 0, 0, 0, 0, 0, 0}), bytes({17, 1, 0, 1, 0, 0, 0, 0}),
                                 bytes({17, 1, 14, 0, 0, 0, 0, 0}), bytes({17, 1, 15, 0, 0, 0, 0, 0})}));
    // The second IR module's gas is read, its range is not.
    EXPECT_EQ(framesTo(2).size(), 2);
}

TEST_F(Catalogue, FirmwareTextsByKindOfMainUnit) {
    // Type 240 appears twice because its text depends on the version bytes: {3, 1, 7} becomes 3 +
    // 1 x 256 = 259 and then 7 padded to two digits, while {10, 3, 4} is simply joined with dots.
    struct Case {
        int type;
        std::array<int, 3> version;
        int channel;
        int channelType;
        const char* firmware;
    } cases[] = {
        {240, {3, 1, 7}, 1, 1, "259.07"},    {240, {10, 3, 4}, 1, 1, "10.3.4"},
        {230, {14, 57, 0}, 4, 1, "14.57.0"}, {27, {1, 2, 3}, 0, 5, "1.2.3"},
        {150, {9, 1, 0}, 4, 1, "9.1.0"},     {152, {8, 0, 12}, 0, 1, "8.0.12"},
    };
    for (const Case& c : cases) {
        resetLinkState();
        SetUp();
        SimModule& main = fitModule(0, c.type, c.version);
        setChannel(main, c.channel, c.channelType);
        rebuild();
        EXPECT_EQ(modBlock::GetCpuFirmwareVersion(), c.firmware) << c.type;
    }
    // Link state is left as it is. Clearing the block state alone takes the version back to 0.0.0,
    // so the text is kept with the blocks and not with the link.
    resetBlockState();
    EXPECT_EQ(modBlock::GetCpuFirmwareVersion(), "0.0.0");
}

TEST_F(Catalogue, TheStandaloneSensorNamesItsGasBlockAndItsRangeCode) {
    SimModule& mini = fitModule(0, 27, {1, 2, 3});
    setChannel(mini, 0, 34, 0, 0, 1);     // CHF3, ppm, one decimal
    // The code is stored low byte first, 0xE8 + 0x03 x 256 = 1000, and ends up in IrDeltaPpm.
    mini.setCell(66, {0xE8, 0x03, 0, 0}); // range code 1000
    mini.setCell(67, {100, 0, 0, 0});

    rebuild();

    EXPECT_EQ(block(13).Sources, "CPU_Mini_0,");
    // Block 13 has no fixed gas: it takes its name from the channel type, here 34 for CHF3, and
    // block 38 adds the mg suffix to the same name.
    EXPECT_EQ(block(13).ShortName, "CHF3");
    EXPECT_EQ(block(38).ShortName, "CHF3mg");
    EXPECT_EQ(block(13).Decimals, 1);
    EXPECT_EQ(block(13).Divider, 100);
    EXPECT_EQ(blockState().IrDeltaPpm, 1000);
    // The cell is read twice before it is used; no descriptors on this main unit.
    EXPECT_EQ(cellFrames(17, 256).size(), 2);
}

TEST_F(Catalogue, DescriptorsPackedFromFirmware1034OrOnType152) {
    // Byte 2 of a descriptor has two layouts. On type 230 with 10.3.3 it is the decimals alone and
    // the unit is 0; with 10.3.4 it packs both, so 0x1A = 26 = 3 x 8 + 2 gives unit 3 and two
    // decimals.
    struct Case {
        int type;
        std::array<int, 3> version;
        int byte2;
        int decimals;
        int unit;
    } cases[] = {
        {230, {10, 3, 2}, 2, 0, 0},    // old firmware shows ppm whole
        {230, {10, 3, 3}, 2, 2, 0},    // plain descriptor, decimals kept
        {230, {10, 3, 3}, 9, 0, 0},    // more than five decimals count as none
        {230, {10, 3, 4}, 0x1A, 2, 3}, // unit x 8 + decimals
        {230, {10, 3, 4}, 0x02, 2, 0},
    };
    for (const Case& c : cases) {
        resetLinkState();
        SetUp();
        SimModule& cpu = fitModule(0, c.type, c.version);
        setChannel(cpu, 3, 10); // NO on the CPU's channel 3
        setDescriptor(cpu, 4, c.byte2, 77);
        rebuild();
        EXPECT_EQ(block(4).Decimals, c.decimals) << c.byte2 << " on " << c.version[2];
        EXPECT_EQ(block(4).Unit, c.unit) << c.byte2 << " on " << c.version[2];
        EXPECT_EQ(block(4).DescriptorByte, 77);
    }

    resetLinkState();
    SetUp();
    // Type 152 uses the packed layout although 8.0.12 is below 10.3.4: 0x0A is 1 x 8 + 2 and 0x0B
    // is 1 x 8 + 3.
    SimModule& single = fitModule(0, 152, {8, 0, 12});
    setChannel(single, 0, 1);
    setDescriptor(single, 0, 0x0A);
    setDescriptor(single, 50, 0x0B); // inactive blocks are overwritten too
    rebuild();
    EXPECT_EQ(block(0).Decimals, 2);
    EXPECT_EQ(block(0).Unit, 1);
    EXPECT_EQ(block(50).Decimals, 3);
    EXPECT_EQ(block(50).Unit, 1);
}

TEST_F(Catalogue, AnUnansweredDescriptorEndsTheDescriptorStep) {
    SimModule& cpu = fitModule(0, 230, {10, 3, 4});
    setChannel(cpu, 4, 1);
    for (int b = 0; b < 64; ++b)
        setDescriptor(cpu, b, 0x0A);
    // An empty array leaves the frame unanswered, while nullopt lets the simulated modules answer
    // as usual. The frame held back asks cell 20 for index 5, the descriptor of block 5.
    bus.script = [](const QByteArray& f) -> std::optional<QByteArray> {
        if (f.at(0) == 17 && f.at(2) == 20 && f.at(3) == 0 && f.at(4) == 5)
            return QByteArray();
        return std::nullopt;
    };
    rebuild();
    EXPECT_EQ(block(4).Decimals, 2);
    // Block 5 has no descriptor and shows 255. Block 6 shows it too, although its descriptor could
    // be read, because the step stops at the first silence instead of going on to the next block.
    EXPECT_EQ(block(5).Decimals, 255);
    EXPECT_EQ(block(6).Decimals, 255);
}

TEST_F(Catalogue, AnUnansweredReReadOfChannel6EntersNoBlock) {
    struct Case {
        int channelType;
        bool reReadAnswered;
        int enteredBlock; // -1: none
    } cases[] = {
        {18, true, 16},  // pressure
        {133, true, 14}, // pump flow
        {22, true, 19},  // T3
        {18, false, -1}, // first read answered, the one used lost
        {133, false, -1},
    };
    for (const Case& c : cases) {
        resetLinkState();
        SetUp();
        SimModule& cpu = fitModule(0, 230, {14, 57, 0});
        setChannel(cpu, 6, c.channelType);
        // Counts the reads of channel 6's descriptor, cell 0x60 + 1 x 256 = 352. The first is
        // answered and later ones are not, so the channel looks occupied at first but the read
        // that decides its block is lost.
        int channel6Reads = 0;
        if (!c.reReadAnswered)
            bus.script = [&channel6Reads](const QByteArray& f) -> std::optional<QByteArray> {
                const bool channel6 =
                    f.at(0) == 17 && std::uint8_t(f.at(2)) == 0x60 && f.at(3) == 1 && f.at(4) == 0;
                if (channel6 && ++channel6Reads > 1)
                    return QByteArray();
                return std::nullopt;
            };
        rebuild();
        // Block 26 is the target of none of the cases. It is checked along with the others so that
        // a lost read cannot end up there unnoticed.
        for (int b : {14, 16, 19, 26})
            EXPECT_EQ(block(b).Active, b == c.enteredBlock) << c.channelType << " block " << b;
        EXPECT_EQ(block(26).SourceCount, 0) << c.channelType;
        if (c.enteredBlock >= 0)
            EXPECT_EQ(block(c.enteredBlock).Sources, "CPU_6,") << c.channelType;
        else // nothing entered, so no range read either
            EXPECT_TRUE(cellFrames(17, 257 + 16 * 6).isEmpty()) << c.channelType;
    }
}

TEST_F(Catalogue, OxygenRangeFollowsCell70) {
    // The code in cell 70 picks the O2 maximum, and the channel's own 2500 does not show up in it.
    // The unlisted code 7 gives the same 250000 as code 1, but an unanswered cell (nullopt) gives
    // the same 1000000 as code 3.
    struct Case {
        std::optional<int> cell70;
        float maximum;
    } cases[] = {{0, 209500}, {1, 250000}, {2, 500000}, {3, 1000000}, {7, 250000}, {std::nullopt, 1000000}};
    for (const Case& c : cases) {
        resetLinkState();
        SetUp();
        SimModule& cpu = fitModule(0, 240, {10, 3, 4});
        setChannel(cpu, 1, 1, 2500);
        if (c.cell70)
            cpu.setCell(70, {std::uint8_t(*c.cell70), 0, 0, 0});
        else
            bus.script = [](const QByteArray& f) -> std::optional<QByteArray> {
                if (f.at(0) == 17 && f.at(2) == 70 && f.at(3) == 0)
                    return QByteArray();
                return std::nullopt;
            };
        rebuild();
        EXPECT_EQ(block(0).RangeMin, 0);
        EXPECT_EQ(block(0).RangeMax, c.maximum) << c.cell70.value_or(-1);
    }
}

TEST_F(Catalogue, NoxRangeFromNoAndNo2) {
    // NO reaches 1000 in both cases. Alone it gives NOx a maximum of 1200; with NO2 up to 500 the
    // maximum is the sum, 1500. The block depends on NO either way, so its source stays
    // "Depends_0".
    struct Case {
        bool no2;
        float nox;
    } cases[] = {{false, 1200}, {true, 1500}};
    for (const Case& c : cases) {
        resetLinkState();
        SetUp();
        SimModule& cpu = fitModule(0, 240, {10, 3, 4});
        setChannel(cpu, 0, 10, 1000);
        if (c.no2)
            setChannel(cpu, 2, 11, 500);
        rebuild();
        EXPECT_TRUE(block(6).Active);
        EXPECT_EQ(block(6).Sources, "Depends_0,");
        EXPECT_EQ(block(6).RangeMin, 0);
        EXPECT_EQ(block(6).RangeMax, c.nox) << c.no2;
    }
}

TEST_F(Catalogue, UnsetRangesFallBackAndAreListedInServiceMode) {
    SimModule& cpu = fitModule(0, 240, {10, 3, 4});
    // A stored maximum of 32767 counts as not set. CO then gets 20000, and in service mode the
    // channel is listed in a warning.
    setChannel(cpu, 0, 9, 32767);
    coreState().ServiceMode = true;
    rebuild();
    EXPECT_EQ(block(3).RangeMax, 20000);
    ASSERT_EQ(prompts.shown.size(), 1);
    EXPECT_EQ(prompts.shown[0].icon, Prompter::Icon::Warning);
    EXPECT_EQ(prompts.shown[0].title, "Warning");
    EXPECT_TRUE(prompts.shown[0].text.contains("Channel: (3) CO (CPU_0)\r\n"))
        << prompts.shown[0].text.toStdString();

    // Outside service mode the same catalogue says nothing.
    coreState().ServiceMode = false;
    // Recorded prompts stay in the list across rebuilds, so it has to be emptied before the second
    // one can be judged.
    prompts.shown.clear();
    rebuild();
    EXPECT_TRUE(prompts.shown.isEmpty());
}

TEST_F(Catalogue, APercentBlockKeepsARangeAbove25000) {
    // In the packed descriptor 0x00 is unit 0, ppm, and 0x08 is unit 1, percent, both without
    // decimals. The same 50000 is kept in percent but replaced by 20000 in ppm.
    for (int unitByte : {0x00, 0x08}) {
        resetLinkState();
        SetUp();
        SimModule& cpu = fitModule(0, 240, {10, 3, 4});
        setChannel(cpu, 1, 1);
        SimModule& ir = fitModule(1, 19, {2, 7, 0});
        setIrGas(ir, 4, 200); // CO, 50000
        // The gas comes from the IR module, yet the unit is set on the main unit, whose
        // descriptors also cover blocks that other modules feed.
        setDescriptor(cpu, 3, unitByte);
        rebuild();
        EXPECT_EQ(block(3).RangeMax, unitByte == 0x08 ? 50000 : 20000) << unitByte;
    }
}

TEST_F(Catalogue, ACh4RangeAbove20000MakesCh4AComponent) {
    SimModule& cpu = fitModule(0, 240, {10, 3, 4});
    setChannel(cpu, 1, 1);
    SimModule& ir = fitModule(1, 19, {2, 7, 0});
    setIrGas(ir, 6, 200); // CH4 50000
    rebuild();
    // A range of 50000 puts CH4 into group 1, where CO2 is too, and leaves its mg and rel variants
    // 27 and 51 inactive although channel 1 supplies O2.
    EXPECT_EQ(block(2).Group, 1);
    EXPECT_FALSE(block(27).Active);
    EXPECT_FALSE(block(51).Active);
}

TEST_F(Catalogue, ChannelsWithoutABlockAreSkippedAndNeverFillTheNoneEntry) {
    SimModule& cpu = fitModule(0, 230, {14, 57, 0});
    // The block depends on the channel as well as the type: 18 on channel 6 is a pressure and
    // enters block 16, while on channel 2 it has no block.
    setChannel(cpu, 2, 18); // DiffPress: a name without a block
    setChannel(cpu, 3, 77); // no name at all
    SimModule& multi = fitModule(1, 112, {3, 1, 0});
    setChannel(multi, 0, 129); // Tcomp
    setChannel(multi, 2, 20);  // Tamb
    coreState().ServiceMode = true;

    rebuild();

    // Entry 255 stands for "no block". If a skipped channel wrote to it, it would turn active and
    // collect sources as a real block does.
    EXPECT_FALSE(block(255).Active);
    EXPECT_EQ(block(255).SourceCount, 0);
    EXPECT_TRUE(block(255).Sources.isEmpty());
    EXPECT_EQ(block(255).ShortName, "---");
    EXPECT_EQ(block(17).Sources, "ZuveVodav_2,");
    QStringList texts;
    for (const auto& shown : prompts.shown) {
        EXPECT_EQ(shown.icon, Prompter::Icon::Error);
        EXPECT_EQ(shown.title, "Measurement blocks");
        texts << shown.text;
    }
    const QString tail = QStringLiteral("the gas or quantity of this channel is unknown; the channel is not "
                                        "offered as a measurement block.");
    // The prompts come in scan order: channels 2 and 3 of the main unit, then channel 0 of the
    // module. The scan goes on after an error, which is how channel 2 of the module still reaches
    // block 17.
    EXPECT_EQ(texts, (QStringList{"CheckBlockCPU: " + tail, "CheckBlockCPU: " + tail,
                                  "CheckBlockZuveVodav(ch:0): " + tail}));
}

TEST_F(Catalogue, OnRs485TheSelectedDeviceFeedsTheTable) {
    LinkState& s = linkState();
    s.Rs485Mode = true;
    s.Rs485Address = 2;
    // The address is device x 16 + slot, so device 2 is 0x20 and its slot 1 is 0x21. It is derived
    // from the mode and address set above and has to be computed after them.
    modMain::ComputeDeviceAddress();
    fitModule(0, 240, {10, 3, 4}, 0);
    setChannel(fitModule(1, 33, {20, 5, 0}, 0), 0, 9);
    fitModule(0, 240, {10, 3, 4}, 2);
    // The devices differ in gas, CO on device 0 and NO on device 2, so blocks 3 and 4 tell which
    // of them was read.
    setChannel(fitModule(1, 33, {20, 5, 0}, 2), 0, 10);

    rebuild();

    EXPECT_FALSE(block(3).Active);
    EXPECT_EQ(block(4).Sources, "DodeRiri_0,");
    EXPECT_TRUE(framesTo(0x01).isEmpty());
    EXPECT_FALSE(framesTo(0x21).isEmpty());
    EXPECT_EQ(s.DeviceAddress, 0x20);
}

TEST_F(Catalogue, AnalogueInputsNamedByTheirKindAndASilentModuleShowsAll) {
    fitModule(0, 240, {10, 3, 4});
    SimModule& inputs = fitModule(3, 104, {1, 0, 0});
    // Byte 0 switches an input on and byte 1 makes it current (1) or voltage (0). Cell 272 = 256 +
    // 16 belongs to input 1, and input n fills block 39 + n.
    inputs.setCell(256, {1, 1, 0, 0});
    inputs.setCell(272, {1, 0, 0, 0});
    rebuild();
    EXPECT_EQ(block(39).ShortName, "I_0");
    EXPECT_EQ(block(40).ShortName, "U_1");
    EXPECT_EQ(block(40).Group, 9);
    EXPECT_EQ(block(40).Sources, "RoroRU_1,");
    EXPECT_FALSE(block(41).Active);

    // A module that does not answer reads 255 in every byte: all eight inputs, as voltages.
    inputs.type = 255;
    rebuild();
    for (int ch = 0; ch < 8; ++ch) {
        EXPECT_TRUE(block(39 + ch).Active) << ch;
        EXPECT_EQ(block(39 + ch).ShortName, "U_" + QString::number(ch));
    }
}

TEST_F(Catalogue, TheVocSensorEntersBlock13) {
    SimModule& cpu = fitModule(0, 230, {14, 57, 0});
    // The sensor is entered straight into the module table, without fitModule() and so without
    // version bytes, which is why its firmware text is bare dots.
    linkState().ModuleTable[0][4] = {43, 0, 255};
    cpu.setCell(32, {0, 0, 0, 0});
    rebuild();
    EXPECT_EQ(block(13).Sources, "VOC_module,");
    EXPECT_EQ(block(13).ShortName, "VOC");
    EXPECT_EQ(block(13).Group, 1);
    EXPECT_EQ(block(13).FirmwareVersion, "...");
    EXPECT_EQ(block(13).RangeMax, 20000);
}

TEST_F(Catalogue, TheRebuildRestoresTheSlotAndTheTensRuleFollowsTheCpuFirmware) {
    // The first pair spells out its type because the second, in bare braces, takes its type from
    // it.
    for (const auto& [version, text] : {std::pair{std::array<int, 3>{10, 3, 2}, "50"}, {{10, 3, 4}, "5"}}) {
        resetLinkState();
        SetUp();
        SimModule& cpu = fitModule(0, 230, version);
        setChannel(cpu, 4, 1);
        fitModule(2, 33, {20, 5, 0});
        // A slot other than 0 is selected before the rebuild, so that a rebuild which left the
        // link on the main unit would be noticed.
        linkState().Slot = 2;
        modMain::ComputeDeviceAddress();
        rebuild();
        EXPECT_EQ(linkState().Slot, 2);
        EXPECT_EQ(linkState().DeviceAddress, 2);
        // The tens rule is checked with the main unit selected. Code 255 turns 5 into "50" under
        // firmware 10.3.2 and leaves it "5" under 10.3.4.
        linkState().Slot = 0;
        modMain::ComputeDeviceAddress();
        EXPECT_EQ(modMain::FormatByDecimalPoint(5, 255), text);
    }
    EXPECT_TRUE(modBlock::HasModuleSlots());
    EXPECT_EQ(linkState().ModuleType, 230);
}

TEST_F(Catalogue, OfflineRebuildKeepsOnlyNamesAndCpuSteps) {
    SimModule& cpu = fitModule(0, 240, {10, 3, 4});
    setChannel(cpu, 0, 9);
    linkState().ModuleType = 240;
    bus.clearReceived();
    // The argument true asks for the offline form. It is called directly, with the main unit's
    // type set by hand and the frame list emptied, so that the cell check below sees just this
    // call.
    modBlock::CheckBlockAvaliable(true);
    EXPECT_FALSE(block(3).Active);
    // Name and group are filled in without asking the device; Active stays false because no
    // channel was read.
    EXPECT_EQ(block(3).ShortName, "CO");
    EXPECT_EQ(block(3).Group, 2);
    EXPECT_TRUE(cellFrames(17, 256).isEmpty());
}

} // namespace
