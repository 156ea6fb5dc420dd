// Reading and writing the display sources (cells 62 and 63) against the simulated main unit.
#include "blocks/CatalogueFixture.h"

#include "SimMainSettings.h"
#include "blocks/DisplaySourceCells.h"
#include "blocks/OutputsState.h"

#include <set>

namespace {

using displays::SourceWrite;

// Fits a main unit whose cells 62 and 63 hold four display sources each, which together make one
// row of eight. The base SetUp() runs first because fitting the unit needs its bus, and the base
// TearDown() runs last.
class DisplaySourceCells : public CatalogueFixture {
protected:
    void SetUp() override {
        CatalogueFixture::SetUp();
        resetOutputsState();
        SimModule& cpu = fitModule(0, 230, {14, 2, 3});
        cpu.setCell(62, {3, 4, 14, 255});
        cpu.setCell(63, {7, 255, 255, 9});
        linkState().NoAnswer = false;
        // The frame list starts empty, so a test can compare it whole with what its own calls
        // sent.
        bus.clearReceived();
    }
    void TearDown() override {
        resetOutputsState();
        CatalogueFixture::TearDown();
    }

    static auto& rows() { return outputsState().DisplaySources; }
    // The bytes of cell 62 followed by those of cell 63, as set up above.
    static constexpr std::array<std::uint8_t, 8> Read{3, 4, 14, 255, 7, 255, 255, 9};
};

TEST_F(DisplaySourceCells, ReadFillsBothRowsFromCells62And63) {
    EXPECT_TRUE(displays::OdczytajDispSource());
    EXPECT_EQ(frames(),
              (QList<QByteArray>{bytes({17, 0, 62, 0, 0, 0, 0, 0}), bytes({17, 0, 63, 0, 0, 0, 0, 0})}));
    EXPECT_EQ(rows()[OutputsState::Edited], Read);
    EXPECT_EQ(rows()[OutputsState::AsRead], Read);
    EXPECT_TRUE(displays::SourcesReadWhole());
}

// An unanswered cell used to become 255s that the next save wrote back, wiping the sources.
TEST_F(DisplaySourceCells, IncompleteReadIsReportedAndRefusesTheWrite) {
    struct Case {
        int unansweredCell;
        std::array<std::uint8_t, 8> rows;
    };
    // The unanswered cell leaves 255 in its own half of the row, while the other half still shows
    // what was read. 255 also occurs as a stored byte, so the row alone cannot tell that the read
    // failed.
    const Case cases[] = {
        {62, {255, 255, 255, 255, 7, 255, 255, 9}},
        {63, {3, 4, 14, 255, 255, 255, 255, 255}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.unansweredCell);
        bus.script = sim::leaveUnanswered(17, c.unansweredCell);
        EXPECT_FALSE(displays::OdczytajDispSource());
        EXPECT_EQ(rows()[OutputsState::Edited], c.rows);
        EXPECT_EQ(rows()[OutputsState::AsRead], c.rows);
        EXPECT_FALSE(framesOf(17).isEmpty());
        bus.clearReceived();
        // The write is refused as a whole: no frame with command 19 goes out, not even for the
        // cell that was read.
        EXPECT_EQ(displays::ZapiszZrodlaWyswietlaczy(), SourceWrite::NotRead);
        EXPECT_TRUE(framesOf(19).isEmpty());
        bus.script = {};
    }
}

TEST_F(DisplaySourceCells, WriteBeforeAnyReadSendsNothing) {
    // The edited row is filled by hand, which does not count as a read.
    rows()[OutputsState::Edited].fill(5);
    EXPECT_EQ(displays::ZapiszZrodlaWyswietlaczy(), SourceWrite::NotRead);
    EXPECT_TRUE(frames().isEmpty());
}

TEST_F(DisplaySourceCells, WriteSendsTheEditedRowWholeAndTheReadShowsIt) {
    ASSERT_TRUE(displays::OdczytajDispSource());
    // The first four bytes go to cell 62 and the last four to 63, and 255 is sent like the other
    // values.
    rows()[OutputsState::Edited] = {0, 1, 2, 3, 4, 5, 6, 255};
    bus.clearReceived();
    EXPECT_EQ(displays::ZapiszZrodlaWyswietlaczy(), SourceWrite::Written);
    EXPECT_EQ(frames(),
              (QList<QByteArray>{bytes({19, 0, 62, 0, 0, 1, 2, 3}), bytes({19, 0, 63, 0, 4, 5, 6, 255})}));
    // The write leaves the read row alone: the caller reads again.
    EXPECT_EQ(rows()[OutputsState::AsRead], Read);
    ASSERT_TRUE(displays::OdczytajDispSource());
    EXPECT_EQ(rows()[OutputsState::AsRead], (std::array<std::uint8_t, 8>{0, 1, 2, 3, 4, 5, 6, 255}));
}

TEST_F(DisplaySourceCells, UnansweredWriteIsReportedAndStopsThere) {
    struct Case {
        int unansweredCell;
        std::set<int> cellsSent;
    };
    for (const Case& c : {Case{62, {62}}, Case{63, {62, 63}}}) {
        SCOPED_TRACE(c.unansweredCell);
        // A complete read has to come first, or the write would be refused as NotRead before
        // reaching the silent cell. The script holds back command 19 and leaves reads alone.
        ASSERT_TRUE(displays::OdczytajDispSource());
        bus.script = sim::leaveUnanswered(19, c.unansweredCell);
        bus.clearReceived();
        EXPECT_EQ(displays::ZapiszZrodlaWyswietlaczy(), SourceWrite::Unanswered);
        // A set of cells is compared instead of the frames, so repeated attempts at a cell do not
        // matter. After silence on 62, cell 63 must not be sent.
        std::set<int> cells;
        for (const QByteArray& f : framesOf(19))
            cells.insert(std::uint8_t(f.at(2)));
        EXPECT_EQ(cells, c.cellsSent);
        bus.script = {};
    }
}

} // namespace
