// The two-channel NTC calibration dialog of the newer IR module, offscreen on the simulated
// module (type 21, slot 1) by its controls' names: NTC1 = channel 2 with the boxes of index 1,
// NTC2 = channel 3 with those of index 2.
#include "ir/compensation/NtcFixture.h"

#include "ir/compensation/frmRizuZANTCCalib.h"

namespace {

class NtcTwoChannels : public NtcFixture {
protected:
    // newerModule() puts a fresh module into slot 1, so cell 304 can be set only after it. 304 =
    // 256 + 16 * 3 starts the block of channel 3, and its second byte holds the sensor type.
    void SetUp() override {
        NtcFixture::SetUp();
        newerModule();
        module().setCell(304, {0, 1, 0, 0}); // NTC2 is a PT1000
    }

    frmRizuZANTCCalib& open(bool stop = true) { return take(std::make_unique<frmRizuZANTCCalib>(), stop); }

    // The settings cells in reading order: type, reference and signal at offsets 0, 2 and 5 of the
    // blocks 288 (channel 2) and 304 (channel 3).
    QList<QByteArray> settingsReads() const {
        QList<QByteArray> out;
        for (const int cell : {288, 290, 293, 304, 306, 309})
            out << cellRead(cell);
        return out;
    }
};

TEST_F(NtcTwoChannels, OpensMeasuringAfterReadingBothChannelsSettingsThenReadsNtc1AndNtc2) {
    frmRizuZANTCCalib& d = open(false);
    EXPECT_TRUE(d.measuring());
    EXPECT_TRUE(coreState().Busy);
    const QList<QByteArray> live{frame({1, 0, 2, 0, 0, 0, 0, 0}), frame({2, 0, 2, 0, 0, 0, 0, 0}),
                                 frame({1, 0, 3, 0, 0, 0, 0, 0}), frame({2, 0, 3, 0, 0, 0, 0, 0})};
    EXPECT_EQ(frames(), settingsReads() + live);
    // The type buttons count from 0 and the boxes from 1: Command3_0 belongs with Text1_1,
    // Command3_1 with Text1_2.
    const struct {
        const char* box;
        QString shown;
    } boxes[] = {
        {"Command3_0", "NTC640"},  {"Command3_1", "PT1000"}, {"Text1_1", "2650"},   {"Text2_1", "531200"},
        {"Text1_2", "2650"},       {"Text2_2", "531200"},    {"Text3_1", "2861"},   {"Text4_1", "512000"},
        {"Text5_1", dec("23.50")}, {"Text3_2", "2790"},      {"Text4_2", "600000"}, {"Text5_2", dec("24.10")},
        {"Command2", "Stop"},
    };
    for (const auto& b : boxes)
        EXPECT_EQ(text(QString::fromLatin1(b.box)), b.shown) << b.box;
    for (const char* name :
         {"OKButton_1", "OKButton_2", "Command1_1", "Command1_2", "Command3_0", "Command3_1", "CancelButton"})
        EXPECT_FALSE(enabled(QString::fromLatin1(name))) << name;
    click("Command2");
    EXPECT_EQ(text("Command2"), "Read");
    EXPECT_FALSE(coreState().Busy);
    for (const char* name :
         {"OKButton_1", "OKButton_2", "Command1_1", "Command1_2", "Command3_0", "Command3_1", "CancelButton"})
        EXPECT_TRUE(enabled(QString::fromLatin1(name))) << name;
}

TEST_F(NtcTwoChannels, DefaultOfNtc2WritesTheFactoryValuesRemovesTheZeroingAndStores) {
    frmRizuZANTCCalib& d = open();
    click("Command1_2");
    ASSERT_EQ(prompts.shown.size(), 1);
    EXPECT_EQ(prompts.shown.first().title, "NTC factory defaults");
    EXPECT_EQ(prompts.shown.first().text, "Write to the module?");
    // Cell 306 = 256 + 50 takes 2700 as 35468, low byte first. Cell 309 = 256 + 53 takes 540000 +
    // 8388608 = 8928608 in three bytes: 96 + 61 * 256 + 136 * 65536.
    EXPECT_EQ(writes(),
              (QList<QByteArray>{frame({19, 0, 50, 1, 140, 138, 0, 0}), frame({19, 0, 53, 1, 96, 61, 136, 0}),
                                 frame({20, 0, 3, 0, 0, 0, 80, 0}), store()}));
    EXPECT_EQ(framesOf(17), settingsReads());
    EXPECT_EQ(text("Text1_2"), "2700");
    EXPECT_EQ(text("Text2_2"), "540000");
    EXPECT_EQ(text("Text1_1"), "2650");
    EXPECT_FALSE(d.measuring()) << "a default does not switch the measurements on";

    // Cancelled, it still stores and reads the settings again.
    bus.clearReceived();
    // Cancel skips the factory values and the zeroing removal, not the store and the reading that
    // follow.
    prompts.replies = {Prompter::Reply::Cancel};
    click("Command1_1");
    EXPECT_EQ(writes(), QList<QByteArray>{store()});
    EXPECT_EQ(framesOf(17), settingsReads());
}

TEST_F(NtcTwoChannels, CalibrateNtc1ClearsTheZeroSignalAndMeasuresAgainCancelledOnlyStores) {
    frmRizuZANTCCalib& d = open();
    // Anything but zeros, so that the clearing of cell 297, offset 9 in the block of channel 2,
    // can be seen.
    module().setCell(297, {1, 2, 3, 4});
    setText("Text1_1", "3000");
    click("OKButton_1");
    ASSERT_EQ(prompts.shown.size(), 1);
    EXPECT_EQ(prompts.shown.first().title, "NTC calibration");
    // 3000 ohm as Offset16: 35768; cell 297 = [41, 1].
    EXPECT_EQ(writes(),
              (QList<QByteArray>{frame({6, 0, 2, 184, 139, 0, 0, 0}), frame({19, 0, 41, 1, 0, 0, 0, 0}),
                                 frame({20, 0, 2, 0, 0, 0, 80, 0}), store()}));
    EXPECT_EQ(module().cell(297), (sim::Cell{0, 0, 0, 0}));
    EXPECT_EQ(text("Text1_1"), "3000");
    EXPECT_TRUE(d.measuring());

    // The calibration switched the measurements on, which locks the buttons, so they are stopped
    // before the next click.
    click("Command2");
    bus.clearReceived();
    prompts.replies = {Prompter::Reply::Cancel};
    // This text draws no refusal, since Cancel ends the step before the number is looked at. The
    // settings read afterwards put 2650 back.
    setText("Text1_2", "no number");
    click("OKButton_2");
    EXPECT_EQ(writes(), QList<QByteArray>{store()});
    EXPECT_EQ(text("Text1_2"), "2650");
    EXPECT_EQ(framesOf(17), settingsReads());
    EXPECT_TRUE(d.measuring()) << "measuring again after Cancel too";
}

TEST_F(NtcTwoChannels, TheTypeButtonTogglesOnlyItsChannelWithoutAStore) {
    // A kept 0 becomes 1, while 1 and the unset 255 both become 0, so one click always leaves a
    // defined type.
    const struct {
        int kept;
        int written;
        const char* shown;
    } cases[] = {{255, 0, "NTC640"}, {0, 1, "PT1000"}, {1, 0, "NTC640"}};
    for (const auto& c : cases) {
        window.reset();
        // The 9 in the first byte shows that the write touches byte 1 alone: the cell must still
        // begin with 9 afterwards.
        module().setCell(304, {9, std::uint8_t(c.kept), 0, 0});
        open();
        click("Command3_1");
        EXPECT_EQ(writes(), QList<QByteArray>{frame({16, 0, 48, 1, 1, c.written, 0, 0})}) << c.kept;
        EXPECT_EQ(framesOf(17), settingsReads());
        EXPECT_EQ(text("Command3_1"), QString::fromLatin1(c.shown)) << c.kept;
        EXPECT_EQ(text("Command3_0"), "NTC640");
        EXPECT_EQ(module().cell(304), (sim::Cell{9, std::uint8_t(c.written), 0, 0}));
    }
}

TEST_F(NtcTwoChannels, AnUnreadTypeIsNotToggledAndUnreadSettingsCannotBeSent) {
    // 304 is the type of channel 3 and 290 the reference of channel 2, so each of the two clicks
    // below meets one unread value.
    module().silentCells = {304, 290};
    open();
    EXPECT_EQ(text("Command3_1"), "---");
    EXPECT_EQ(text("Text1_1"), "---");
    click("Command3_1");
    click("OKButton_1");
    EXPECT_TRUE(writes().isEmpty());
    // The type button refuses without a question. The calibration asks first and checks the number
    // afterwards, the reverse of the one-channel dialog.
    EXPECT_EQ(boxTexts(),
              (QStringList{
                  "The sensor type was not read from the module, so it is not changed. Close the window and "
                  "open it again.",
                  "Write to the module?",
                  "The reference resistance must be a number from -32768 to 32767 Ohm. Nothing was sent."}));
}

TEST_F(NtcTwoChannels, ARefusedOrUnansweredWriteStopsBeforeTheStoreAndKeepsTheBoxes) {
    frmRizuZANTCCalib& d = open();
    newer->refuseWrites = true;
    setText("Text1_2", "2800");
    click("OKButton_2");
    // Two frames mean that the refused write is not tried again, unlike one that gets no answer.
    EXPECT_EQ(writes().size(), 2) << "command 6 and the refused zero-signal write";
    EXPECT_TRUE(framesOf(20).isEmpty());
    EXPECT_TRUE(framesOf(0).isEmpty());
    EXPECT_TRUE(framesOf(17).isEmpty());
    EXPECT_EQ(boxTexts(),
              (QStringList{"Write to the module?", "Saving to the module failed: the entry was refused, or "
                                                   "the module did not answer or did not keep the value."}));
    EXPECT_EQ(text("Text1_2"), "2800");
    // After a failure the measurements stay off, whereas a calibration that succeeds or is
    // cancelled turns them on.
    EXPECT_FALSE(d.measuring());

    newer->refuseWrites = false;
    bus.clearReceived();
    prompts.shown.clear();
    // Two more frames are answered, the factory reference and signal. The zeroing removal is the
    // third and meets the silence.
    module().silentAfterFrames = module().framesHeard + 2;
    click("Command1_1");
    EXPECT_EQ(framesOf(20).size(), 3) << "the zeroing removal tried three times";
    EXPECT_TRUE(framesOf(0).isEmpty());
    EXPECT_EQ(boxTexts(),
              (QStringList{"Write to the module?", "Saving to the module failed: the entry was refused, or "
                                                   "the module did not answer or did not keep the value."}));
    EXPECT_TRUE(d.isVisible());
}

} // namespace
