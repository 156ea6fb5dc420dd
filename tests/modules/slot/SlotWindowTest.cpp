// The slot-module windows on the simulated modules, driven by their control names: the frames
// their buttons send, what they ask first, and their close rules.
#include "modules/base/ModuleWindowFixture.h"
#include "modules/base/ShownTexts.h"
#include "modules/slot/SlotModuleFixture.h"

#include "common/EnglishTexts.h"
#include "core/AppState.h"
#include "core/StandardBoxes.h"
#include "modules/base/DialogSeam.h"
#include "modules/slot/ElchDevice.h"
#include "modules/slot/frmDodeRiri.h"
#include "modules/slot/frmRuveRaza.h"
#include "modules/slot/frmZuveVodav.h"

#include <QDialog>
#include <QPushButton>

namespace {

// Opens a slot window of type W on its simulated module with the reading stopped and the frames
// sent so far forgotten.
template <typename W> class SlotWindow : public ModuleWindowFixture<W, SlotModuleFixture> {
protected:
    void SetUp() override {
        ModuleWindowFixture<W, SlotModuleFixture>::SetUp();
        LoadEnglishTexts();
    }
    // The order matters. The module is placed before the window is built, so the window finds it
    // selected, and the logs are cleared only after the running job has ended; otherwise its late
    // frames would be counted as the work of the first button a test presses.
    W& open(SlotModuleFixture::Kind kind) {
        this->place(kind);
        this->window = std::make_unique<W>();
        this->window->setLiveTiming(5, 20);
        this->window->show();
        this->window->setReading(false);
        EXPECT_TRUE(
            modMain::WaitUntil([this] { return !this->window->jobRunning(); }, std::chrono::seconds(30)));
        this->bus.clearReceived();
        this->prompts.shown.clear();
        return *this->window;
    }
    QList<QByteArray> cellWrites(const QList<elch::CellWrite>& writes) const {
        QList<QByteArray> out;
        // Turns the device's cell list into addressed frames in the same order, so a test compares
        // order as well as content.
        for (const elch::CellWrite& w : writes)
            out << this->cellWrite(w.cell, w.bytes[0], w.bytes[1], w.bytes[2], w.bytes[3]);
        return out;
    }
};

class ElchWindow : public SlotWindow<frmDodeRiri> {
protected:
    void SetUp() override {
        SlotWindow::SetUp();
        open(Kind::Elch);
    }
};

TEST_F(ElchWindow, StandardGasCalibrationAsksThenWritesInOrderAndAlwaysStores) {
    // Channel 5 has no gas ("---"); channels 0..4 have one.
    EXPECT_EQ(text("Text1_5"), "---");
    prompts.replies = {Prompter::Reply::Yes};
    click("cmdStandard");
    // The six flags say which channels have a gas; only channel 5 is false.
    QList<QByteArray> expected = cellWrites(elch::StandardGasCells({true, true, true, true, true, false}));
    expected << store();
    EXPECT_EQ(writes(), expected);
    EXPECT_EQ(module().cell(84), offset24(30000)) << "channel 2 has a gas";
    EXPECT_EQ(module().cell(105), offset24(0));
    // Only a full reload produces this many reads, so the bound proves it ran without fixing the
    // exact number of cells.
    EXPECT_GT(framesOf(17).size(), 70) << "a reload follows";

    // "No" writes nothing, yet reloads and stores.
    bus.clearReceived();
    prompts.replies = {Prompter::Reply::No};
    click("cmdStandard");
    EXPECT_EQ(writes(), QList<QByteArray>{store()});
    EXPECT_GT(framesOf(17).size(), 70);
}

TEST_F(ElchWindow, TemperatureCalibrationAndCrossZeroingSendTheirBytes) {
    click("Command3");
    // The bytes are offset values, low byte first: 0x83E8 is 1000 + 32768, and 0x830D40 is 200000
    // + 8388608.
    EXPECT_EQ(writes(), (QList<QByteArray>{cellWrite(354, 0xE8, 0x83, 0x00, 0x00),
                                           cellWrite(357, 0x40, 0x0D, 0x83, 0x00), store()}));
    EXPECT_TRUE(prompts.shown.isEmpty()) << "nothing is asked";

    bus.clearReceived();
    prompts.replies = {Prompter::Reply::No};
    click("btnCrossZeroing");
    EXPECT_TRUE(frames().isEmpty());
    prompts.replies = {Prompter::Reply::Yes};
    click("btnCrossZeroing");
    QList<QByteArray> expected;
    // These are the cells at +11 of the first six channel blocks, 256 + 16 * channel + 11.
    for (int cell : {267, 283, 299, 315, 331, 347})
        expected << cellWrite(cell, 0, 0, 0, 0);
    EXPECT_EQ(frames(), expected) << "no store, no reload";
}

TEST_F(ElchWindow, AStandardCalibrationTheModuleRefusesStopsWithoutStore) {
    // A cell that does not take its value makes the calibration fail partway through its list.
    module().readOnly[80] = true;
    prompts.replies = {Prompter::Reply::Yes};
    click("cmdStandard");
    EXPECT_EQ(writes().size(), 11);
    // Failure differs from answering "No", which still stores: here the partly written values must
    // not be made permanent.
    EXPECT_FALSE(writes().contains(store()));
    EXPECT_EQ(boxTexts().last(), SaveFailed);
    EXPECT_TRUE(enabled("cmdStandard"));
}

TEST_F(ElchWindow, FactorySaveAsksNothingAndRestoreAnsweredNoSendsNothing) {
    click("Command8");
    EXPECT_TRUE(prompts.shown.isEmpty());
    // 712 frames are 356 read and write pairs, for the cells 60 to 415. Each copy lies 452 cells
    // higher, so 415 goes to 867.
    ASSERT_EQ(frames().size(), 712);
    EXPECT_EQ(frames().last(), cellWrite(867, module().cell(415)));

    bus.clearReceived();
    prompts.replies = {Prompter::Reply::No};
    click("Command6");
    EXPECT_TRUE(frames().isEmpty());

    // Spoils a live cell after the copy was made, so that only a real restore can bring it back.
    module().setCell(62, {0, 0, 0, 0});
    prompts.replies = {Prompter::Reply::Yes};
    click("Command6");
    // Restoring also alternates reads and writes from cell 60 on, so cell 62 is the third pair and
    // its write has index 5. Its source is 62 + 452 = 514.
    EXPECT_EQ(frames().at(5), cellWrite(62, module().cell(514)));
    EXPECT_EQ(writes().last(), store());
    EXPECT_EQ(boxTexts().last(),
              "The factory settings have been restored.\nCheck the module's settings.\nFactory settings");
}

TEST_F(ElchWindow, ASilentModuleStopsTheFactorySaveWithoutStoreAndFreesTheButtons) {
    // Twenty more frames are answered, which is ten complete pairs; the next read gets no answer
    // and ends the copy.
    module().silentAfterFrames = module().framesHeard + 20;
    linkState().CommandTickMs = 2;
    click("Command8");
    EXPECT_EQ(framesOf(19).size(), 10);
    EXPECT_FALSE(writes().contains(store()));
    EXPECT_TRUE(enabled("Command8"));
    // Busy must be released on the failure path too, since buttons stay disabled while it is set.
    EXPECT_FALSE(coreState().Busy);
}

TEST_F(ElchWindow, CalibrationSendsTheTypedValueInTheChannelsDecimalsAndReloads) {
    // Channel 2 has one decimal: 12.5 goes as 125.
    setText("RefSig_2", "12.5");
    click("cmdKal_2");
    // The command has to be the first frame, ahead of the reload that follows it.
    EXPECT_EQ(frames().first(), channelCommand(6, 2, 125));
    EXPECT_FALSE(writes().contains(store()));
    EXPECT_GT(framesOf(17).size(), 70);
    // No number: nothing is sent.
    bus.clearReceived();
    setText("RefSig_2", "abc");
    click("cmdKal_2");
    EXPECT_TRUE(frames().isEmpty());
}

TEST_F(ElchWindow, TheCloseBoxIsRefusedWhileReading) {
    window->setReading(true);
    window->close();
    EXPECT_TRUE(window->isVisible());
    EXPECT_TRUE(window->reading());
    // While the reading keeps Busy set, "Zamknij" cannot be pressed; the stop button ends it.
    EXPECT_FALSE(enabled("Command1"));
    click("Command4");
    EXPECT_FALSE(window->reading());
    click("Command1");
    EXPECT_FALSE(window->isVisible());
    EXPECT_FALSE(window->reading());
    // Closing also gives up the selection, leaving slot 0.
    EXPECT_EQ(linkState().Slot, 0);
}

TEST_F(ElchWindow, GasTypeDialogWritesMaximumZeroShiftGasUnitDecimalsThenStoresAndStaysOpen) {
    // Channel 2: NO2, ppm, one decimal, maximum 1000, zero shift 4.
    QString shownMaximum, shownZeroShift, gasShown;
    bool openAfterSave = false;
    // Stands in for running the dialog: the code acts as the user and returns the dialog's result.
    // It is called during the click below, so the locals it captures by reference are still alive.
    modulewindow::dialogRunner() = [&](QDialog& d) {
        shownMaximum = d.findChild<QLineEdit*>("Text4")->text();
        shownZeroShift = d.findChild<QLineEdit*>("Text1")->text();
        d.findChild<QAbstractButton*>("Option1_3")->click(); // SO2
        d.findChild<QLineEdit*>("Text4")->setText("4000.0"); // 40000 stored: beyond the maximum
        d.findChild<QPushButton*>("OKButton")->click();
        // A result of 0 together with a visible button shows that saving neither accepted nor hid
        // the dialog.
        openAfterSave = !d.findChild<QPushButton*>("OKButton")->isHidden() && d.result() == 0;
        // Read before the runner returns, to prove that the window behind is updated while the
        // dialog is still open.
        gasShown = text("Text1_2");
        return int(QDialog::Rejected);
    };
    click("CmdTypGazu_2");
    EXPECT_EQ(shownMaximum, "100.0");
    EXPECT_EQ(shownZeroShift, "0.4");
    // 40000 is held to 32767, whose raw form 65535 gives the two FF bytes. The first store follows
    // the gas type, and the unit and decimals are then written and stored separately.
    EXPECT_EQ(writes(),
              (QList<QByteArray>{cellWrite(289, 0, 0, 0xFF, 0xFF), byteWrite(62, 0, 4), byteWrite(288, 0, 12),
                                 store(), byteWrite(288, 2, 0), byteWrite(288, 3, 1), store()}));
    EXPECT_EQ(module().cell(289), (sim::Cell{0, 0, 0xFF, 0xFF}));
    EXPECT_TRUE(openAfterSave);
    EXPECT_EQ(gasShown, "SO2");
}

TEST_F(ElchWindow, GasTypeDialogWithAZeroShiftOutOfRangeWritesNothing) {
    modulewindow::dialogRunner() = [&](QDialog& d) {
        d.findChild<QLineEdit*>("Text1")->setText("30.0"); // 300 stored
        d.findChild<QPushButton*>("OKButton")->click();
        return int(QDialog::Rejected);
    };
    click("CmdTypGazu_2");
    // A successful save writes the maximum before the zero shift, so an empty list proves that the
    // shift is checked before the first write. 300 would not fit the single byte it is written to.
    EXPECT_TRUE(writes().isEmpty());
    EXPECT_EQ(boxTexts(), QStringList{"The zero shift is out of range.\nAllowed: 0..25ppm"});
}

TEST_F(ElchWindow, GasTypeDialogWithAMaximumThatIsNoNumberNamesItAndItsRangeAndWritesNothing) {
    // Channel 2 shows one decimal: the largest maximum, 32767 stored, reads 3276.7.
    modulewindow::dialogRunner() = [&](QDialog& d) {
        d.findChild<QLineEdit*>("Text4")->setText("abc");
        d.findChild<QPushButton*>("OKButton")->click();
        return int(QDialog::Rejected);
    };
    click("CmdTypGazu_2");
    EXPECT_TRUE(writes().isEmpty());
    ASSERT_EQ(prompts.shown.size(), 1);
    EXPECT_EQ(prompts.shown[0].text, "The maximum is not a number.\nAllowed: 0..3276.7");
}

class MultiWindow : public SlotWindow<frmZuveVodav> {
protected:
    void SetUp() override {
        SlotWindow::SetUp();
        open(Kind::MultiSensor);
    }
};

TEST_F(MultiWindow, ManualCalibrationWithABadTextAtChannel3WritesNothing) {
    setText("RefSig_3", "abc");
    click("Command4");
    EXPECT_TRUE(writes().isEmpty());
    // The number in the message is the channel; the module itself sits in slot 2, the default of
    // place().
    EXPECT_EQ(boxTexts(), QStringList{"Range Error, Slot: 3"});
}

TEST_F(MultiWindow, DefaultsSayNotImplementedAndTheBaudRateChangeDoesNothing) {
    click("cmdDefault");
    EXPECT_EQ(boxTexts(), QStringList{"Not implemented yet"});
    prompts.shown.clear();
    bus.clearReceived();
    click("Command10");
    EXPECT_TRUE(prompts.shown.isEmpty());
    EXPECT_TRUE(frames().isEmpty());
}

TEST_F(MultiWindow, Channel4CalibratesItsTwoPointsWithCommands7And8) {
    setText("RefSig_4", "1000");
    click("cmdKal_4");
    EXPECT_EQ(frames().first(), channelCommand(7, 4, 10000));
    bus.clearReceived();
    setText("RefSig_14", "1015");
    click("cmdKal_14");
    EXPECT_EQ(frames().first(), channelCommand(8, 4, 10150));
    // Matches the device class, where zeroing channel 4 is refused.
    EXPECT_FALSE(enabled("cmdZeruj_4"));
    EXPECT_FALSE(enabled("cmdUsun_4"));
}

TEST_F(MultiWindow, GasTypeDialogChecksEverythingFirstThenWritesInOrderAndCloses) {
    int closedBy = -1;
    // The runner captures this by reference, so the same runner serves both clicks: first with
    // 2001, one above the limit, then with 40.
    QString correction = "2001";
    modulewindow::dialogRunner() = [&](QDialog& d) {
        d.findChild<QLineEdit*>("Text1")->setText("5");
        d.findChild<QLineEdit*>("Text2")->setText("300");
        d.findChild<QLineEdit*>("Text3")->setText(correction);
        d.findChild<QLineEdit*>("Text4")->setText("-5");
        d.findChild<QPushButton*>("OKButton")->click();
        closedBy = d.result();
        return d.result();
    };
    click("CmdTypGazu_7");
    // The two fields before the correction were acceptable, yet they are not written either.
    EXPECT_TRUE(writes().isEmpty());
    EXPECT_EQ(boxTexts(), QStringList{"\n0 & 2000ppm"});

    correction = "40";
    bus.clearReceived();
    click("CmdTypGazu_7");
    // Channel 7: gas 10 (NO), decimal code 0; the maximum -5 is saved as 32767.
    EXPECT_EQ(writes(),
              (QList<QByteArray>{byteWrite(60, 1, 5), wordWrite(18, 2, 44, 1), wordWrite(19, 2, 40, 0),
                                 byteWrite(368, 3, 0), store(), byteWrite(368, 0, 10), store(),
                                 cellWrite(369, 0, 0, 0xFF, 0xFF), store()}));
    EXPECT_EQ(closedBy, int(QDialog::Accepted));
    EXPECT_EQ(text("Text4_7"), "5");
}

TEST_F(MultiWindow, ChannelSwitchOpensTheTemperatureDialogWhichWritesTheRangeThenTheWindowTheType) {
    // Channel 0: type 21, one decimal. Off first, then on again with "T3" and a new range.
    module().setCell(256, {255, 0, 2, 1});
    window->Reload();
    bus.clearReceived();
    modulewindow::dialogRunner() = [&](QDialog& d) {
        EXPECT_EQ(d.objectName(), "diaSensorTemp");
        d.findChild<QAbstractButton*>("Option1_1")->click();
        d.findChild<QLineEdit*>("txtRangeMin")->setText("-10.0");
        d.findChild<QLineEdit*>("txtRangeMax")->setText("1200.0");
        d.findChild<QPushButton*>("OKButton")->click();
        return d.result();
    };
    click("Check1_0");
    // The range holds two offset words in tenths: 0x7F9C is -100 + 32768 for -10.0, and 0xAEE0 is
    // 12000 + 32768 for 1200.0. The type goes last, so the channel is switched on with its new
    // range in place.
    EXPECT_EQ(writes(),
              (QList<QByteArray>{cellWrite(257, 0x9C, 0x7F, 0xE0, 0xAE), byteWrite(256, 0, 24), store()}));
    EXPECT_EQ(module().cell(256)[0], 24);
    EXPECT_TRUE(checked("Check1_0"));
}

class TemperatureWindow : public SlotWindow<frmRuveRaza> {
protected:
    void SetUp() override {
        SlotWindow::SetUp();
        open(Kind::Temperature);
    }
};

TEST_F(TemperatureWindow, ZeroingEndsWithItsMessageAndCloseIsNeverEnabled) {
    click("cmdZeruj_2");
    // 0x8000 is the offset form of zero, 0 + 32768.
    EXPECT_EQ(frames().first(), rawChannelCommand(5, 2, 0x8000));
    ASSERT_EQ(prompts.shown.size(), 1);
    EXPECT_EQ(prompts.shown.first().text, "The module has been zeroed.");
    EXPECT_EQ(prompts.shown.first().title, "Temperature module (Channel #2)");
    // The button stays disabled even though the zeroing has finished and its message was answered.
    EXPECT_FALSE(enabled("Command1"));
    // Channel 5 calibrates in tenths, channel 1 raw.
    bus.clearReceived();
    setText("RefSig_5", "123.4");
    click("cmdKal_5");
    EXPECT_EQ(frames().first(), channelCommand(6, 5, 1234));
    bus.clearReceived();
    setText("RefSig_1", "123");
    click("cmdKal_1");
    EXPECT_EQ(frames().first(), channelCommand(6, 1, 123));
}

} // namespace
