// The displays poll against the simulated main unit: its frames, codes, card and failures.
#include "io/OutputsFixture.h"

#include "SimDisplays.h"
#include "SimMainSettings.h"
#include "blocks/DisplaySourceCells.h"
#include "blocks/OutputsState.h"
#include "io/DisplaysPoll.h"

namespace {

using namespace displays;

// Runs whole polls and compares both the frames that went out and the PollResult that came back.
// Each test calls fitDisplays() first, which loads the simulated unit and reads the display
// sources into the shared outputs state, from where the poll takes them. With everything fitted a
// poll asks for cell 64, the card's cells, the status and then one value per display. No answer to
// cell 64, the status or a value ends the poll, whereas a silent card cell ends only the card
// read. The poller lives as long as the test, so its blink phase and card wait carry over between
// polls.
class DisplaysPollTest : public OutputsFixture {
protected:
    void SetUp() override {
        OutputsFixture::SetUp();
        // The outputs state is shared by the whole program and the base fixture resets only the
        // output lines, so edited sources would otherwise leak between tests.
        resetOutputsState();
    }
    void TearDown() override {
        resetOutputsState();
        OutputsFixture::TearDown();
    }

    // Displays 1..5 with blocks 0, 1, 3, 14, 4; the 8 GB card inserted.
    sim::SimModule& fitDisplays(int type = 230, std::array<int, 3> firmware = {14, 2, 3}) {
        sim::SimModule& cpu = fitCpu(type, firmware);
        // Types 27 to 30 have their card data from cell 368 on instead of 37, so the demo cells
        // have to be placed to match.
        sim::loadDemoDisplayCells(cpu, type >= 27 && type <= 30);
        cpu.blockValues[0] = {2095, 0};
        cpu.blockValues[1] = {1250, 0};
        cpu.blockValues[3] = {35, 0};
        cpu.blockValues[14] = {120, 0};
        cpu.blockValues[4] = {7, 0};
        // The device sends whole numbers and the block table places the point: 2095 with two
        // decimals shows as 20.95, 35 with none as 35.
        for (const auto& [block, decimals] : {std::pair{0, 2}, {1, 2}, {3, 0}, {14, 0}, {4, 0}})
            blockState().BlockTable[block].Decimals = decimals;
        EXPECT_TRUE(OdczytajDispSource());
        // Drops the frames of the source read just above, so that a test's frame list starts with
        // the poll.
        bus.clearReceived();
        return cpu;
    }
    PollResult poll(const char* firmware = "14.2.3", int type = 230) {
        return poller.Poll(std::uint8_t(type), QString::fromLatin1(firmware));
    }
    // The cell number goes low byte first: cell 368 is sent as 112, 1.
    static QByteArray read(int cell) { return bytes({17, 0, cell & 0xFF, cell >> 8, 0, 0, 0, 0}); }
    static QByteArray value(int block) { return bytes({11, 0, block, 0, 0, 0, 0, 0}); }
    static QStringList texts(const PollResult& r) {
        // A label without a value means that the poll has nothing new for that display and its old
        // text stays.
        QStringList out;
        for (const auto& t : r.labels)
            out << t.value_or(QStringLiteral("(kept)"));
        return out;
    }

    DisplaysPoll poller;
};

TEST_F(DisplaysPollTest, OnePollReadsPresenceCardStatusAndEachFittedDisplay) {
    fitDisplays();
    const PollResult r = poll();
    const QByteArray status = bytes({9, 0, 0, 0, 0, 0, 0, 0});
    // The order matters as much as the content: presence decides what is asked at all, and the
    // status comes before the values. Display 6 is not fitted, so no value is asked for it and its
    // label is kept.
    EXPECT_EQ(frames(),
              (QList<QByteArray>{read(64), read(37), read(38), read(39), read(40), read(41), read(42), status,
                                 value(0), value(1), value(3), value(14), value(4)}));
    EXPECT_EQ(texts(r), (QStringList{"20.95", "12.50", "35", "120", "7", "(kept)"}));
    EXPECT_EQ(r.card, CardView::Inserted);
    ASSERT_TRUE(r.cardSize);
    EXPECT_EQ(r.cardSize->outcome, CardSize::Outcome::Read);
    // The same size gives two figures: 7 948 206 080 falls in the 8GB nominal band, while divided
    // by 2^30 it is 7.4.
    EXPECT_EQ(GetNominalCardSize(r.cardSize->capacity), QStringLiteral("8GB"));
    EXPECT_EQ(FormatStorageSize(r.cardSize->partition), QStringLiteral("7.4GB"));
}

TEST_F(DisplaysPollTest, NoSourceShowsE01WithoutACommand) {
    sim::SimModule& cpu = fitDisplays();
    cpu.setCell(64, {0x03, 0, 0, 0}); // displays 1 and 2, no card slot
    // 255 stands for no source. There is no block to ask for, so E-01 is made up without the
    // device, and display 2 is still polled.
    outputsState().DisplaySources[OutputsState::Edited][0] = 255;
    const PollResult r = poll();
    EXPECT_EQ(frames(), (QList<QByteArray>{read(64), value(1)}));
    EXPECT_EQ(r.labels[0], QStringLiteral("E-01"));
    EXPECT_EQ(r.card, CardView::NoDisplay);
}

TEST_F(DisplaysPollTest, DeviceErrorCodes) {
    sim::SimModule& cpu = fitDisplays();
    // Bit 0 stands for display 1, so 0x1E leaves it out and its label is kept.
    cpu.setCell(64, {0x1E, 0, 0, 0}); // displays 2..5
    cpu.blockValues[1].error = 2;
    cpu.blockValues[3].error = 3;
    cpu.blockValues[14].error = 4;
    cpu.blockValues[4].error = 200;
    EXPECT_EQ(texts(poll()), (QStringList{"(kept)", "E-02", "E-07", "E-07", "E-07", "(kept)"}));
}

TEST_F(DisplaysPollTest, FlowAlarmBlinksDisplay1OnThePumpFlowOnly) {
    sim::SimModule& cpu = fitDisplays();
    sim::setFlowAlarm(cpu, true);
    // Display 1 shows O2: E-03 on every poll; display 4 shows the pump flow and is not affected.
    for (int i = 0; i < 2; ++i) {
        const PollResult r = poll();
        EXPECT_EQ(r.labels[0], QStringLiteral("E-03"));
        EXPECT_EQ(r.labels[3], QStringLiteral("120"));
    }
    // The poll takes the edited sources afresh each time, so the change counts from the next poll
    // without being saved.
    outputsState().DisplaySources[OutputsState::Edited][0] = PumpFlowBlock;
    QStringList shown;
    for (int i = 0; i < 4; ++i)
        shown << *poll().labels[0];
    EXPECT_EQ(shown, (QStringList{"E-03", "120", "E-03", "120"}));
    sim::setFlowAlarm(cpu, false);
    // Once the alarm is gone the reading shows on the next poll, whatever the blink phase.
    EXPECT_EQ(poll().labels[0], QStringLiteral("120"));
}

TEST_F(DisplaysPollTest, UnansweredCommandEndsThePollKeepingTheRest) {
    fitDisplays();
    // An empty answer plays a silent device, and nullopt lets the simulator answer as usual. Block
    // 3 is the third value asked for, so two labels are new and blocks 14 and 4 are not asked at
    // all.
    bus.script = [](const QByteArray& f) -> std::optional<QByteArray> {
        if (std::uint8_t(f.at(0)) == 11 && f.at(2) == 3)
            return QByteArray();
        return std::nullopt;
    };
    const PollResult r = poll();
    EXPECT_EQ(texts(r), (QStringList{"20.95", "12.50", "(kept)", "(kept)", "(kept)", "(kept)"}));
    EXPECT_FALSE(framesOf(11).contains(value(14)));
    // The status precedes the values, so its silence leaves all six labels as they were.
    bus.script = [](const QByteArray& f) -> std::optional<QByteArray> {
        if (std::uint8_t(f.at(0)) == 9)
            return QByteArray();
        return std::nullopt;
    };
    bus.clearReceived();
    EXPECT_EQ(texts(poll()), (QStringList(6, QStringLiteral("(kept)"))));
    EXPECT_TRUE(framesOf(11).isEmpty());
    // Cell 64 unanswered would read as every display fitted: the poll ends at once.
    bus.script = sim::leaveUnanswered(17, 64);
    bus.clearReceived();
    const PollResult none = poll();
    EXPECT_FALSE(none.presenceRead);
    EXPECT_EQ(none.card, CardView::Unchanged);
    EXPECT_TRUE(framesOf(9).isEmpty());
}

TEST_F(DisplaysPollTest, InsertedCardWaitsThreePollsThenReadsItsSizeEveryPoll) {
    sim::SimModule& cpu = fitDisplays();
    cpu.setCell(64, {0x1F, 0x01, 0, 0}); // slot, no card
    EXPECT_EQ(poll().card, CardView::EmptySlot);
    // Seeing the empty slot sets the wait. A fresh poller that meets an inserted card reads it on
    // its first poll.
    EXPECT_EQ(poller.CardWaitCount, 3);
    cpu.setCell(64, {0x1F, 0x13, 0, 0});
    QStringList shown;
    int sizeReads = 0;
    for (int i = 0; i < 5; ++i) {
        bus.clearReceived();
        const PollResult r = poll();
        EXPECT_EQ(r.card, CardView::Inserted);
        shown << (r.cardWaitText ? *r.cardWaitText : GetNominalCardSize(r.cardSize->capacity));
        // Cell 42 is the last of the six card cells, so its frames count the complete card reads:
        // three polls wait and two read.
        sizeReads += cellFrames(17, 42).size();
    }
    EXPECT_EQ(shown, (QStringList{"?", "??", "???", "8GB", "8GB"}));
    EXPECT_EQ(sizeReads, 2);
    // Without a slot and with display 6 missing, the position shows the empty-position picture.
    cpu.setCell(64, {0x1F, 0x00, 0, 0});
    EXPECT_EQ(poll().card, CardView::NoDisplay);
    // With display 6 fitted and no slot nothing changes there.
    cpu.setCell(64, {0x3F, 0x00, 0, 0});
    EXPECT_EQ(poll().card, CardView::Unchanged);
}

TEST_F(DisplaysPollTest, CardCellsAndFirmwareGatesByType) {
    struct Case {
        int type;
        const char* firmware;
        CardSize::Outcome outcome;
        int firstCell;
    };
    // Versions just below and exactly at the minimum show that the limit itself is accepted. A
    // first cell of -1 means that no card cell may be read.
    const Case cases[] = {
        {240, "14.2.1", CardSize::Outcome::FirmwareTooOld, -1},
        {240, "14.2.2", CardSize::Outcome::Read, 37},
        {27, "8.8.9", CardSize::Outcome::FirmwareTooOld, -1},
        {27, "8.9.0", CardSize::Outcome::Read, 368},
        {230, "2.0.0", CardSize::Outcome::Read, 37},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.type);
        SCOPED_TRACE(c.firmware);
        // Fitting the unit again also clears the recorded frames, which the counts below depend
        // on.
        fitDisplays(c.type);
        const PollResult r = poll(c.firmware, c.type);
        ASSERT_TRUE(r.cardSize);
        EXPECT_EQ(r.cardSize->outcome, c.outcome);
        const auto reads = framesOf(17);
        ASSERT_GE(reads.size(), 1);
        if (c.firstCell < 0) {
            EXPECT_EQ(reads.size(), 1); // cell 64 alone
        } else {
            // Cell 64 and the six card cells, which lie next to each other from the first cell on.
            ASSERT_EQ(reads.size(), 7);
            EXPECT_EQ(reads[1], read(c.firstCell));
            EXPECT_EQ(reads[6], read(c.firstCell + 5));
            EXPECT_EQ(GetNominalCardSize(r.cardSize->capacity), QStringLiteral("8GB"));
        }
    }
}

TEST_F(DisplaysPollTest, UnansweredCardCellStopsTheCardRead) {
    fitDisplays();
    bus.script = sim::leaveUnanswered(17, 39);
    const PollResult r = poll();
    ASSERT_TRUE(r.cardSize);
    EXPECT_EQ(r.cardSize->outcome, CardSize::Outcome::Unanswered);
    // The read stops at the silent cell 39, so the cells after it are not asked and no size is
    // made from partial data.
    EXPECT_TRUE(cellFrames(17, 40).isEmpty());
    EXPECT_TRUE(cellFrames(17, 42).isEmpty());
    // The displays are polled all the same.
    EXPECT_EQ(r.labels[0], QStringLiteral("20.95"));
}

} // namespace
