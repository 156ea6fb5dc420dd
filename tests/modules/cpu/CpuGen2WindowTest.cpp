// The generation II CPU window, offscreen on the simulated CPU, by its controls' names: what it
// shows, what each control sends, channel 0 measuring the atmospheric pressure, and a silent CPU.
#include "modules/cpu/CpuGen2WindowFixture.h"

#include "common/DecimalPoint.h"
#include "modules/base/WindowCaptions.h"
#include "modules/cpu/CpuGen2Device.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QDialog>
#include <QPushButton>

#include <algorithm>

namespace {

using modulewindow::ElementName;

// Checks the version text by itself, then drives the window: a test sets bytes in the simulated
// CPU or texts in the controls, clicks, and compares the frames sent, the message boxes and what
// the window shows afterwards. The steps of one test share the simulated module, the recorded
// frames and the prompts, so their order matters. A byte put into the CPU comes before text typed
// into a box, and frames of an earlier step must be gone before a whole list is compared.
TEST(CpuGen2Version, OlderFirmwareNumbersJoinBytesTwoAndThree) {
    // With 7 in byte 2 the older form applies: 7 + 256 * 1 = 263, and the last byte follows in two
    // digits, giving 263.03. The rows with 8 and 14 show the three bytes as they are, so 7 and 8
    // pin the border between the two forms.
    const struct {
        std::array<int, 3> bytes;
        const char* text;
    } cases[] = {{{7, 1, 3}, "263.03"}, {{8, 1, 3}, "8.1.3"}, {{14, 2, 5}, "14.2.5"}, {{0, 0, 12}, "0.12"}};
    for (const auto& c : cases) {
        channelblock::AnswerBytes answer{
            9, 0, std::uint8_t(c.bytes[0]), std::uint8_t(c.bytes[1]), std::uint8_t(c.bytes[2]), 0, 0, 0};
        EXPECT_EQ(cpu2::VersionText(answer), c.text) << c.bytes[0];
    }
}

TEST_F(CpuGen2Window, OpeningShowsTheCpuReadsOnlyAndWaitsForItsFirstReading) {
    // Set before the window opens, so that the check further down can tell whether opening
    // overwrote the entry with the version it read.
    linkState().ModuleVersionText[0][0] = QStringLiteral("as detected");
    frmOrvixCPU& w = open({}, false);
    EXPECT_TRUE(writes().isEmpty());
    EXPECT_TRUE(framesOf(1).isEmpty()) << "the first reading comes after the interval";
    EXPECT_EQ(w.passesRun(), 0);
    const std::pair<const char*, QString> shownTexts[] = {
        {"lblVersion", "Firmware version 9.2.5"},
        {"Text13", "24500017"},
        {"RefSig_0", "1000"},
        {"RefSig_1", dec("20.95")},
        {"RefSig_3", "30"},
        {"Text8_1", "1 800 000"},
        {"Text3_0", "-150"},
        {"txtUsred_0", "10"},
        {"Text1_0", "CO"},
        {"Text1_2", "NO"},
        {"Text4_0", "4"},
        {"Text4_2", "6"},
        {"Label7_4", "Tox0"},
        {"Label1_1", "O2"},
        {"Label7_7", "Tint"},
        {"lblTypKanalu_6", "ppm"},
        {"cmdOdczyt", "Stop reading"},
    };
    for (const auto& [name, expected] : shownTexts)
        EXPECT_EQ(text(QString::fromLatin1(name)), expected) << name;
    EXPECT_TRUE(checked("Option70_0"));
    EXPECT_EQ(control<QComboBox>("cmbSensorO2")->currentIndex(), 1);
    // The simulated CPU holds a type other than 0 and 255 in each of the four descriptors, and
    // such a type shows its switch set.
    for (int ch = 0; ch < 4; ++ch)
        EXPECT_TRUE(checked(ElementName("Check1", ch))) << ch;
    // Opening also fills the shared module state, not just the controls.
    const ModuleState& m = moduleState();
    EXPECT_EQ(m.ChannelTypes[0], 9);
    EXPECT_EQ(m.ChannelTypes[2], 10);
    EXPECT_EQ(m.ChannelZeroShifts[2], 6);
    EXPECT_EQ(m.ChannelRanges[1], 2500);
    // The module table keeps what detection stored.
    EXPECT_EQ(linkState().ModuleVersionText[0][0], "as detected");

    // Calibration waits while the cyclic reading runs. The same button is checked again after the
    // stop, which shows that the reading was what held it back.
    EXPECT_FALSE(enabled("cmdKal_1"));
    passes(1);
    EXPECT_EQ(text("txtWynik_1"), dec("20.95"));
    EXPECT_EQ(text("txtWynikAux_3"), "1100");
    // One button both stops and starts the reading, and its caption names what the next click will
    // do.
    click("cmdOdczyt");
    EXPECT_EQ(text("cmdOdczyt"), "Read");
    EXPECT_TRUE(enabled("cmdKal_1"));
}

// Heads joined from several texts, or from a text and a colon, read as one unit or name.
TEST_F(CpuGen2Window, ColumnHeadsJoinedFromSeveralTextsReadAsTheirUnits) {
    open();
    const std::pair<const char*, const char*> heads[] = {
        {"Label12_1", "\u00B5V"},
        {"Label23_0", "Signal \u00B5V"},
        {"Label10", "Zero shift [ppm]"},
        {"Label11", "Serial no:"},
    };
    // The names are plain ASCII, but the expected texts hold a micro sign and must be decoded as
    // UTF-8; read as Latin-1 it would turn into two characters.
    for (const auto& [name, expected] : heads)
        EXPECT_EQ(text(QString::fromLatin1(name)), QString::fromUtf8(expected)) << name;
}

TEST_F(CpuGen2Window, TheVersionFollowsTheOlderNumberingAndAnUnansweredIdentityShowsNone) {
    const struct {
        std::array<std::uint8_t, 3> bytes;
        const char* shown;
    } cases[] = {{{7, 1, 3}, "263.03"}, {{8, 1, 3}, "8.1.3"}, {{14, 2, 5}, "14.2.5"}};
    open();
    for (const auto& c : cases) {
        // Only the identity bytes change here, and the window learns of them through the reload on
        // the next line.
        std::copy(c.bytes.begin(), c.bytes.end(), bus.module(0).version);
        window->Reload();
        EXPECT_EQ(text("lblVersion"), QStringLiteral("Firmware version ") + c.shown) << int(c.bytes[0]);
    }
    EXPECT_EQ(text("lblVersion"), "Firmware version 14.2.5");
    // The first flag loads a CPU with the older numbering: 259 is 3 + 256 * 1, followed by 07.
    sim::loadCpuGen2(bus.module(0), {true, false});
    window->Reload();
    EXPECT_EQ(text("lblVersion"), "Firmware version 259.07");

    // Zero answered frames means the module is silent from the first command of the reload, so the
    // values shown before must give way to dashes instead of staying on screen.
    bus.module(0).silentAfterFrames = 0;
    window->Reload();
    for (const char* name : {"lblVersion", "Text13", "RefSig_0", "Text3_1", "Text1_0", "Text4_2"})
        EXPECT_EQ(text(QString::fromLatin1(name)), "---") << name;
    EXPECT_FALSE(enabled("cmdKal_0"));
    EXPECT_FALSE(enabled("Check1_0")) << "a Tox switch rests on the type it did not read";
}

// A switch writes byte 0 of the channel's descriptor, stores, and reloads. What it writes depends
// on the channel: 1 for O2 on channel 1, 30 for Tint on channel 3, 255 for off. Tox channels 0 and
// 2 ask before they go off, and the answer No still writes, with the type they had.
TEST_F(CpuGen2Window, SwitchesWriteOneForO2ThirtyForTintAndTheKeptTypeForTox) {
    const struct {
        int channel;
        int typeInCpu;
        Prompter::Reply reply; // to the question when a Tox channel goes off
        int written;
        bool checkedAfter;
    } cases[] = {
        {1, 255, Prompter::Reply::Ok, 1, true},  {3, 255, Prompter::Reply::Ok, 30, true},
        {3, 0, Prompter::Reply::Ok, 30, true}, // type 0 shows the switch cleared
        {1, 1, Prompter::Reply::Ok, 255, false}, {3, 30, Prompter::Reply::Ok, 255, false},
        {0, 255, Prompter::Reply::Ok, 1, true},  {2, 10, Prompter::Reply::Yes, 255, false},
        {0, 9, Prompter::Reply::No, 9, true}, // No keeps the channel with its type
    };
    open();
    for (const auto& c : cases) {
        // Descriptors lie 16 cells apart from cell 256, so channel 3 has its type in byte 0 of
        // cell 304.
        const int cell = 256 + 16 * c.channel;
        setCpuByte(cell, 0, c.typeInCpu);
        // Both 0 and 255 count as switched off, so a click on either switches the channel on.
        EXPECT_EQ(checked(ElementName("Check1", c.channel)), c.typeInCpu != 0 && c.typeInCpu != 255);
        // Ok stands for the cases in which no question is expected; Yes and No answer the one
        // question of a Tox channel going off.
        prompts.replies = {c.reply};
        click(ElementName("Check1", c.channel));
        // The list is exact: one byte write and one store, with the reload adding reads but no
        // further write.
        EXPECT_EQ(writes(), (QList<QByteArray>{byteWrite(cell, 0, c.written), store()})) << c.channel;
        EXPECT_EQ(checked(ElementName("Check1", c.channel)), c.checkedAfter) << c.channel;
        EXPECT_EQ(bus.module(0).cell(std::uint16_t(cell))[0], c.written);
        const bool asked = c.reply != Prompter::Reply::Ok;
        EXPECT_EQ(prompts.shown.size(), asked ? 1 : 0) << c.channel;
        EXPECT_EQ(framesOf(9).size(), 1) << "a reload follows";
    }
}

// The number sent is the reference scaled by the channel's decimals: 20.95 with two decimals
// travels as 2095, 1.5 as 150. Channel 3 is not scaled, so 25 stays 25 although its descriptor
// says two decimals. With type 20 or 255 on channel 0 no calibration command goes out, yet the
// store and the reload still follow.
TEST_F(CpuGen2Window, CalibrationSendsCommandSixByChannelZerosTypeAndAlwaysStoresAndReloads) {
    const struct {
        int channel;
        int channel0Type;
        int decimals; // of the calibrated channel
        const char* reference;
        // Empty where no calibration command may be sent; the store is expected all the same.
        std::optional<int> sent;
    } cases[] = {
        {0, 9, 0, "50", 50},      {0, 17, 1, "5", 50},       {0, 18, 2, "1.5", 150},
        {0, 31, 1, "12", 120},    {0, 20, 0, "50", {}},      {0, 255, 0, "50", {}},
        {1, 9, 2, "20.95", 2095}, {2, 9, 1, "1 000", 10000}, {3, 9, 2, "25", 25},
    };
    open();
    for (const auto& c : cases) {
        // For channel 0 this and the next line change two bytes of the same cell, the type in byte
        // 0 and the decimals in byte 3.
        setCpuByte(256, 0, c.channel0Type);
        setCpuByte(256 + 16 * c.channel, 3, c.decimals);
        // Typed after the CPU bytes are set, because refreshing the window from the CPU would
        // replace the text with the stored reference.
        setText(ElementName("RefSig", c.channel), dec(c.reference));
        ASSERT_TRUE(enabled(ElementName("cmdKal", c.channel))) << c.channel << " " << c.channel0Type;
        click(ElementName("cmdKal", c.channel));
        QList<QByteArray> expected;
        // The command must come before the store.
        if (c.sent)
            expected << channelCommand(6, c.channel, *c.sent);
        expected << store();
        EXPECT_EQ(writes(), expected) << c.channel << " type " << c.channel0Type;
        EXPECT_EQ(framesOf(9).size(), 1) << "a reload follows";
        EXPECT_TRUE(prompts.shown.isEmpty());
    }
}

TEST_F(CpuGen2Window, AnUnansweredOrUnfitCalibrationGetsAMessageAndNoStore) {
    open();
    // Channel 2's reference has to fit a signed 16-bit number after scaling, and 40000 lies above
    // 32767.
    setText("RefSig_2", "40000");
    click("cmdKal_2");
    EXPECT_TRUE(frames().isEmpty()) << "a reference outside Offset16 sends nothing";
    ASSERT_EQ(prompts.shown.size(), 1);
    EXPECT_EQ(prompts.shown.first().text,
              "The value does not fit what the module can take; nothing was sent. Allowed: -32768 .. 32767");

    prompts.shown.clear();
    setText("RefSig_2", "not a number");
    click("cmdKal_2");
    EXPECT_TRUE(frames().isEmpty());
    // Text that is no number is dropped without a message, unlike a number out of range.
    EXPECT_TRUE(prompts.shown.isEmpty());

    setText("RefSig_2", "50");
    // The module answers until the frames it has heard reach this count, so setting it to the
    // present count silences it from the next frame on.
    bus.module(0).silentAfterFrames = bus.module(0).framesHeard;
    click("cmdKal_2");
    // The command did go out; what must be missing is the store, which would follow only an
    // answered calibration.
    EXPECT_FALSE(framesOf(6).isEmpty());
    EXPECT_FALSE(frames().contains(store()));
    EXPECT_EQ(boxTexts(), QStringList{SaveFailed});
    EXPECT_TRUE(enabled("Command7")) << "the window stays usable";
}

TEST_F(CpuGen2Window, AtmosphericPressureOnChannelZeroCalibratesInThePressureWindowThenStores) {
    // The second flag loads a CPU whose channel 0 measures atmospheric pressure.
    open({false, true});
    EXPECT_FALSE(shown("RefSig_0"));
    EXPECT_FALSE(shown("Text8_0"));
    EXPECT_FALSE(shown("lblJednostka_0"));
    EXPECT_FALSE(enabled("cmdZeruj_0"));
    EXPECT_FALSE(enabled("Text3_0"));
    // The restriction belongs to channel 0 alone; channel 2 can still be zeroed.
    EXPECT_TRUE(enabled("cmdZeruj_2"));
    EXPECT_EQ(text("lblTypKanalu_6"), "hPa");
    ASSERT_TRUE(enabled("cmdKal_0"));
    click("cmdKal_0");
    EXPECT_EQ(dialogsRun, QStringList{"frmPressCal"});
    // The pressure window read its points; the store and the reload follow its closing.
    EXPECT_EQ(cellsRead().mid(0, 4), (QList<int>{259, 260, 262, 263}));
    // The window stores after the dialog closes even though the dialog itself wrote nothing here.
    EXPECT_EQ(writes(), QList<QByteArray>{store()});
    EXPECT_EQ(framesOf(9).size(), 1);

    // Another kind on channel 0 brings its boxes back.
    setCpuByte(256, 0, 18);
    EXPECT_TRUE(shown("RefSig_0"));
    EXPECT_TRUE(enabled("cmdZeruj_0"));
}

TEST_F(CpuGen2Window, O2KindAndRangeWriteTheirByteThenStoreAndReload) {
    open();
    // Cell 272 is channel 1's descriptor and its byte 1 the sensor kind. Kind 4 has no entry in
    // the list, so nothing is selected and the save has to stop at the message.
    setCpuByte(272, 1, 4);
    EXPECT_EQ(control<QComboBox>("cmbSensorO2")->currentIndex(), -1);
    click("Command4");
    EXPECT_TRUE(frames().isEmpty());
    EXPECT_EQ(boxTexts(), QStringList{"Choose the sensor type first."});

    control<QComboBox>("cmbSensorO2")->setCurrentIndex(3);
    click("Command4");
    EXPECT_EQ(writes(), (QList<QByteArray>{byteWrite(272, 1, 3), store()}));
    EXPECT_EQ(control<QComboBox>("cmbSensorO2")->currentIndex(), 3);

    setCpuByte(70, 0, 3);
    EXPECT_TRUE(checked("Option70_0")) << "a code other than 1 is 20.95 %";
    click("Option70_1");
    EXPECT_EQ(writes(), (QList<QByteArray>{byteWrite(70, 0, 1), store()}));
    EXPECT_TRUE(checked("Option70_1"));
    // The frames of the previous click are still recorded and would otherwise stand in front of
    // the ones checked next.
    bus.clearReceived();
    click("Option70_0");
    EXPECT_EQ(writes(), (QList<QByteArray>{byteWrite(70, 0, 0), store()}));

    click("Command3");
    EXPECT_EQ(text("RefSig_1"), dec("20.95"));
}

TEST_F(CpuGen2Window, ZeroingAndItsRemovalSendNoStore) {
    open();
    for (int ch = 0; ch < 4; ++ch) {
        // Cleared for each channel, so that the list below holds just the zeroing and its removal,
        // commands 5 and 20 with the channel in byte 2.
        bus.clearReceived();
        click(ElementName("cmdZeruj", ch));
        click(ElementName("cmdUsun", ch));
        EXPECT_EQ(writes(), (QList<QByteArray>{channelCommand(5, ch, 0), bytes({20, 0, ch, 0, 0, 0, 0, 0})}))
            << ch;
    }
}

// A pass without answers does not end the cyclic reading here, shows no message, and keeps the
// texts of the last answered pass.
TEST_F(CpuGen2Window, ASilentPassLeavesTheReadingRunning) {
    frmOrvixCPU& w = open({}, false);
    passes(1);
    const QString lastResult = text("txtWynik_1");
    bus.module(0).silentAfterFrames = bus.module(0).framesHeard;
    const int before = w.passesRun();
    // The argument is a total count of passes, not a number of further ones, hence the count so
    // far plus two.
    passes(before + 2);
    EXPECT_TRUE(w.reading());
    EXPECT_TRUE(coreState().Busy);
    EXPECT_EQ(text("cmdOdczyt"), "Stop reading");
    EXPECT_TRUE(prompts.shown.isEmpty());
    EXPECT_EQ(text("txtWynik_1"), lastResult) << "the texts keep their last values";
}

TEST_F(CpuGen2Window, ClosingStopsTheReadingAndEndsTheSession) {
    frmOrvixCPU& w = open({}, false);
    passes(1);
    // A slot other than 0 makes the check at the end meaningful: closing has to reset it.
    linkState().Slot = 2;
    w.close();
    // The window may stay visible for a while after the close is asked for, so the test waits for
    // it to hide before it looks at the state.
    EXPECT_TRUE(modMain::WaitUntil([&] { return !window->isVisible(); }, std::chrono::seconds(30)));
    EXPECT_FALSE(moduleState().CyclicReading);
    EXPECT_EQ(linkState().Slot, 0);
}

TEST_F(CpuGen2Window, DialogsAndPlaceholders) {
    open();
    click("Command2_1");
    click("CmdTypGazu_0");
    click("Command11");
    click("Command16");
    EXPECT_EQ(dialogsRun, (QStringList{"diaChannelParam", "diaTypElchCPU", "diaAVRTime", "diaSerial"}));
    // Channel 0 comes from the gas type button; the two dialogs opened after it leave the
    // selection alone.
    EXPECT_EQ(moduleState().SelectedChannel, 0);
    click("Command9");
    click("Command10");
    EXPECT_EQ(prompts.shown.size(), 2);
    EXPECT_EQ(prompts.shown.first().text, "Not implemented yet");
}

TEST_F(CpuGen2Window, TheGasTypeDialogOfAPressureChannelZeroOpensOnItsKind) {
    // Saved unchanged, a dialog opened on no kind would write "no gas" and switch the channel off.
    const struct {
        int type;
        int kind;
    } cases[] = {{9, 0}, {18, 1}, {19, 2}, {31, 3}};
    open();
    for (const auto& c : cases) {
        setCpuByte(256, 0, c.type);
        // Stays empty if the dialog opens with none of its four choices set, and the comparison
        // then fails.
        std::optional<int> kind;
        // Replaces the running of the dialog: it looks at the choices and returns Rejected, so
        // nothing is saved. It is set anew for each case because it fills that case's variable.
        modulewindow::dialogRunner() = [&](QDialog& dialog) {
            for (int k = 0; k < 4; ++k)
                if (dialog.findChild<QAbstractButton*>(ElementName("Option4", k))->isChecked())
                    kind = k;
            return int(QDialog::Rejected);
        };
        click("CmdTypGazu_0");
        EXPECT_EQ(kind, c.kind) << c.type;
        EXPECT_TRUE(writes().isEmpty());
    }
}

// The code in descriptor byte 3 is the choice's number less one: choice 3 writes 2, choice 4
// writes 3, and choice 0 writes -1, which as a byte is 255. The save counts as done only if the
// descriptor read back holds the new code.
TEST_F(CpuGen2Window, TheDecimalPointDialogWritesStoresAndReadsBackItsChannelsCode) {
    const struct Case {
        int channel;
        const char* choice;
        int code;
        bool cpuKeepsOldValues;
    } cases[] = {
        {1, "Option1_3", 2, false},
        {2, "Option1_0", 255, false}, // the point "-1"
        {3, "Option1_4", 3, false},
        // The CPU answers but keeps what it had: the user is told and the dialog stays open.
        {1, "Option1_1", 0, true},
    };
    for (const Case& c : cases) {
        open();
        const int descriptor = 256 + 16 * c.channel;
        const std::uint8_t before = bus.module(0).cell(std::uint16_t(descriptor))[3];
        // The simulated CPU then acknowledges writes without keeping them, which only the
        // read-back can reveal.
        bus.module(0).keepOldValues = c.cpuKeepsOldValues;
        // Keeps -1 if the dialog is not closed by its save.
        int closedBy = -1;
        modulewindow::dialogRunner() = chooseAndSave(c.choice, closedBy);
        click(ElementName("Command2", c.channel));
        bus.module(0).keepOldValues = false;
        // The dialog reads the channel's descriptor when it opens.
        const QList<QByteArray> expected{cellRead(descriptor), byteWrite(descriptor, 3, c.code), store(),
                                         cellRead(descriptor)};
        // Only the beginning is compared, since the window may send more frames once the dialog is
        // done.
        EXPECT_EQ(frames().mid(0, expected.size()), expected) << c.choice;
        const std::uint8_t kept = bus.module(0).cell(std::uint16_t(descriptor))[3];
        if (c.cpuKeepsOldValues) {
            EXPECT_EQ(kept, before);
            EXPECT_EQ(boxTexts(), QStringList{SaveFailed});
            EXPECT_NE(closedBy, int(QDialog::Accepted));
        } else {
            EXPECT_EQ(kept, c.code) << c.choice;
            EXPECT_TRUE(prompts.shown.isEmpty()) << c.choice;
            EXPECT_EQ(closedBy, int(QDialog::Accepted)) << c.choice;
        }
    }
}

} // namespace
