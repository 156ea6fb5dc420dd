/*
 * Rebuilds the block catalogue against a simulated main unit and checks how the mask in its cell
 * 68 becomes the Auxiliary marks of the blocks. A test fits the unit, sets its cells and calls
 * rebuild(), then looks at both ends: the frames the bus received and the entries in the block
 * table. rebuild() empties the record of frames first, so the writes found belong to that rebuild
 * alone.
 */
#include "blocks/CatalogueFixture.h"

namespace {

// The auxiliary mask in CPU cell 68 and its correction against the displays on older firmware.
class AuxiliaryFlags : public CatalogueFixture {};

TEST_F(AuxiliaryFlags, OlderFirmwareClearsTheBitsOfGasesShownOnlyOnDisplaysThatAreOff) {
    struct Case {
        const char* what;
        int mainType;
        std::array<int, 3> version;
        int displayFlags;
        int display0;
        bool silenceCell63;
        std::optional<std::pair<int, int>> written; // bytes 0 and 1 written to cell 68
        bool coAuxiliary;
    } cases[] = {
        {"COmg on display 0", 230, {10, 3, 4}, 0x00, 28, false, std::pair{0xF7, 0xFF}, true},
        {"firmware 10.3.5 leaves the mask", 230, {10, 3, 5}, 0x00, 28, false, std::nullopt, false},
        {"display 0 on", 230, {10, 3, 4}, 0x01, 28, false, std::pair{0xFF, 0xFF}, false},
        {"NO2rel clears NO2", 230, {10, 3, 4}, 0x00, 54, false, std::pair{0xDF, 0xFF}, false},
        {"NO follows NOx", 230, {10, 3, 4}, 0x00, 6, false, std::pair{0xAF, 0xFF}, false},
        {"HCl in the high byte", 230, {10, 3, 4}, 0x00, 12, false, std::pair{0xFF, 0xEF}, false},
        {"a source above 63 is none", 230, {10, 3, 4}, 0x00, 200, false, std::pair{0xFF, 0xFF}, false},
        {"every display on", 230, {10, 3, 4}, 0xFF, 28, false, std::nullopt, false},
        {"not a CPU", 27, {1, 2, 3}, 0x00, 28, false, std::nullopt, false},
        {"display sources unanswered", 230, {10, 3, 4}, 0x00, 28, true, std::nullopt, false},
    };
    for (const Case& c : cases) {
        // All rows share one test body, so the state is reset and the fixture set up again to keep
        // one row's catalogue out of the next.
        resetLinkState();
        SetUp();
        SimModule& cpu = fitModule(0, c.mainType, c.version);
        setChannel(cpu, c.mainType == 27 ? 0 : 4, c.mainType == 27 ? 5 : 1); // a block from the main unit
        cpu.setCell(0, {165, 0, std::uint8_t(c.displayFlags), 0});
        // The other bytes hold 255, which shows nothing, so the bits cleared come from display 0
        // alone.
        cpu.setCell(62, {std::uint8_t(c.display0), 255, 255, 255});
        if (c.silenceCell63)
            bus.script = [](const QByteArray& f) -> std::optional<QByteArray> {
                if (f.at(0) == 17 && f.at(2) == 63 && f.at(3) == 0 && f.at(4) == 0)
                    return QByteArray();
                return std::nullopt;
            };

        rebuild();

        const QList<QByteArray> writes = cellFrames(16, 68);
        if (c.written) {
            // The correction goes out as two one-byte writes, low byte first, even if the mask
            // stays 0xFF 0xFF. Display 0 showing COmg (28) counts for CO, block 3: 0xFF without
            // bit 3 is 0xF7. HCl is block 12, so bit 4 of the high byte goes: 0xEF.
            EXPECT_EQ(writes, (QList<QByteArray>{bytes({16, 0, 68, 0, 0, c.written->first, 0, 0}),
                                                 bytes({16, 0, 68, 0, 1, c.written->second, 0, 0})}))
                << c.what;
        } else {
            EXPECT_TRUE(writes.isEmpty()) << c.what;
            EXPECT_EQ(cpu.cell(68)[0], 0xFF) << c.what;
        }
        EXPECT_EQ(block(3).Auxiliary, c.coAuxiliary) << c.what;
        EXPECT_EQ(block(28).Auxiliary, c.coAuxiliary) << c.what; // the mg variant follows its gas
        EXPECT_FALSE(block(0).Auxiliary) << c.what;
        // No store command follows the correction.
        EXPECT_EQ(cpu.storeCount, 0) << c.what;
    }
}

TEST_F(AuxiliaryFlags, ClearBitsOfTheMaskMarkTheirBlocks) {
    // Firmware 10.3.5 gets no correction, so the mask set below reaches the blocks as it stands.
    SimModule& cpu = fitModule(0, 230, {10, 3, 5});
    setChannel(cpu, 4, 1);
    cpu.setCell(68, {0xF6, 0xDF, 0, 0}); // bits 0, 3 and 13 clear
    rebuild();
    // Bit n of the high byte belongs to block 8 + n: 0xDF lacks bit 5, hence block 13.
    for (int b = 0; b < 14; ++b)
        EXPECT_EQ(block(b).Auxiliary, b == 0 || b == 3 || b == 13) << b;
    EXPECT_FALSE(block(41).Auxiliary);
}

TEST_F(AuxiliaryFlags, NothingIsReadWhenTheLastCommandWentUnanswered) {
    modBlock::CheckBlockAvaliable(true); // offline, NoAnswer as the link left it: set
    EXPECT_TRUE(cellFrames(17, 68).isEmpty());
    for (int b = 0; b < 14; ++b)
        EXPECT_FALSE(block(b).Auxiliary);
}

} // namespace
