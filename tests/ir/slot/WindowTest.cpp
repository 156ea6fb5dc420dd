// The two-channel IR window, offscreen on the simulated IR module, by its controls' names: what it
// shows, its live reading and close, the calibration from its grid, the corrections, zeroing and
// the dialogs it shares.
#include "ir/common/NtcOpening.h"
#include "ir/slot/IrWindowFixture.h"

#include "common/DecimalPoint.h"
#include "core/SettingsFile.h"
#include "ir/engine/IrFileNames.h"
#include "modules/base/WindowCaptions.h"

#include <QComboBox>
#include <QDir>
#include <QFile>

namespace {

using Reply = Prompter::Reply;

TEST_F(IrWindow, OpeningShowsTheSettingsMakesOneReadingAndKeepsReading) {
    irModule->testGasPpm = 5000;
    bus.module(1).setCell(60, {100, 0, 0, 0});
    // The cell holds the O2 correction without its sign: 7 here is shown as -7 in Text3.
    bus.module(1).setCell(19, {7, 0, 0, 0});
    frmRizuZA2ch& w = open(false);
    // Opening has to leave the module as it was, so not one write may be among its frames.
    EXPECT_TRUE(writes().isEmpty());
    const std::pair<const char*, QString> shown[] = {
        {"Text4", "40"},
        {"Text5", "10000ppm"},
        {"Text6", "CO2"},
        {"Text7", "1"},
        {"Text11", "0"},
        {"Text15", "ppm"},
        {"lblJedn_1", "ppm"},
        {"Text9_0", "10"},
        {"Text9_9", "10"},
        {"Text12", "0"},
        {"Text3", "-7"},
        {"txtZeroShift", "100"},
        {"Label16", "(" + dec("28.6") + "ppm)"},
        {"txtZeroGas", "0"},
        {"Text13", "19000123"},
        {"Text1", "665 643"},
        {"Label9", "665 643"},
        {"Text19", "127 155"},
        {"Text17", "512 000"},
        {"Text14", dec("23.50")},
        {"Text10", "5000"},
        {"Label6", "ppm"},
        {"txtStezenie_1", "0"},
        {"Text2_1", "------"},
        {"Text21_11", "------"},
        {"Label13", "Points ticked: 0"},
        {"Command7", "Stop reading"},
    };
    for (const auto& [name, expected] : shown)
        EXPECT_EQ(text(QString::fromLatin1(name)), expected) << name;
    EXPECT_EQ(irState().IrApproximationType, 1);

    // The reading runs: Capture is offered, writing and closing wait.
    EXPECT_TRUE(w.reading());
    // Busy is held for as long as the reading runs, not just during a frame, and is released by
    // the stop below.
    EXPECT_TRUE(coreState().Busy);
    EXPECT_TRUE(enabled("cmdKalibruj_1"));
    for (const char* name : {"Command4", "Command13", "Command16", "Command1"})
        EXPECT_FALSE(enabled(QString::fromLatin1(name))) << name;
    passes(2);
    click("Command7");
    // A reading sends three frames of command 1. The reading made while opening is not in
    // passesRun(), hence the 1: after two passes there are 3 * 3 = 9 frames.
    EXPECT_EQ(framesOf(1).size(), 3 * (1 + w.passesRun()));
    // Label9 shows the change from the reading before. The first reading had none before it and
    // showed the full 665 643.
    EXPECT_EQ(text("Label9"), "0"); // no change since the reading before
    EXPECT_FALSE(coreState().Busy);
    EXPECT_EQ(text("Command7"), "Read");
    EXPECT_FALSE(enabled("cmdKalibruj_1"));
    for (const char* name : {"Command4", "Command13", "Command16", "Command1"})
        EXPECT_TRUE(enabled(QString::fromLatin1(name))) << name;
    // Outside service mode the settings stay as they are; calibration and corrections do not.
    coreState().ServiceMode = false;
    // Changing the mode alone does not touch the controls; this call works out again which of them
    // are enabled.
    w.UstalAktywnoscWFormie();
    EXPECT_FALSE(enabled("Command16"));
    EXPECT_FALSE(enabled("Command15"));
    EXPECT_TRUE(enabled("Command13"));
    EXPECT_TRUE(enabled("Command4"));
}

TEST_F(IrWindow, UnansweredSettingsShowDashesAndAnUnreadStepRefusesTheCalibration) {
    // With cells 14 and 60 unanswered, the four fields that depend on them show dashes. Text6 is
    // filled from elsewhere and has to stay readable, so one lost cell must not blank the whole
    // window.
    silence([](const QByteArray& f) { return isFrame(f, 17, 14) || isFrame(f, 17, 60); });
    open();
    for (const char* name : {"Text4", "Text5", "txtZeroShift", "Label16"})
        EXPECT_EQ(text(QString::fromLatin1(name)), "---") << name;
    EXPECT_EQ(text("Text6"), "CO2");
    EXPECT_EQ(irState().IrDeltaPpm, 0);

    // The grid is filled first, so the refusal below comes from the unknown range and not from
    // missing points. It has to come before any question and before any frame.
    click("Command2");
    prompts.shown.clear();
    bus.clearReceived();
    click("Command4");
    EXPECT_EQ(boxTexts(),
              QStringList{"The range of the module is unknown. Set the range before calibrating."});
    EXPECT_TRUE(frames().isEmpty());
}

TEST_F(IrWindow, AnRs485AddressOf0IsReportedAndTheSettingsAreShownAnyway) {
    linkState().Rs485Mode = true;
    linkState().Rs485Address = 0;
    // An address of 0 is outside 1 to 15. It gives one error box, the device index stays 0, and
    // opening goes on to read and show the settings.
    open();
    ASSERT_EQ(prompts.shown.size(), 1);
    EXPECT_EQ(prompts.shown[0].text, "The RS485 address of the analyser must be 1 to 15.");
    EXPECT_EQ(prompts.shown[0].title, "RS485 address");
    EXPECT_EQ(prompts.shown[0].icon, Prompter::Icon::Error);
    EXPECT_EQ(irState().IrDeviceIndex, 0);
    EXPECT_EQ(text("Text13"), "19000123");
    EXPECT_EQ(text("txtZeroGas"), "0");
}

TEST_F(IrWindow, StopHypotheticalDataAndCalibrateWriteTheFitIntoCells768To1023) {
    SimModule& module = bus.module(1);
    // The target cells are cleared first, so the comparisons below cannot pass on what the module
    // held before.
    module.setCell(61, {0, 0, 0, 0});
    for (int entry = 0; entry < 256; ++entry)
        module.setCell(std::uint16_t(768 + entry), {0, 0, 0, 0});
    open();
    click("Command2");
    EXPECT_EQ(text("txtStezenie_11"), "10000");
    // Signals filled in by Command2 have no thousands space, while those read from the module by
    // Command3 have one: 339567 here, 339 567 there. Both forms have to be accepted as numbers.
    EXPECT_EQ(text("Text2_2"), "339567");
    EXPECT_EQ(text("Text21_5"), "127155");
    EXPECT_EQ(text("Label13"), "Points ticked: 11");

    // Write the calibration; no factory copy. The chart comes modal and is closed.
    prompts.replies = {Reply::Yes, Reply::No};
    closeChartsWhenShown();
    click("Command4");
    EXPECT_EQ(boxTexts(),
              (QStringList{"Save the calibration in the module?",
                           "The calibration has been saved.\n\nSave it also as the factory calibration?"}));
    EXPECT_EQ(chartsShown, 1);
    EXPECT_EQ(chartOwner, window.get());

    const IrState& s = irState();
    for (int entry = 0; entry < 256; ++entry) {
        EXPECT_EQ(cellValue(768 + entry), s.IrCharacteristic[entry][ir::EntryCalculated]) << entry;
        EXPECT_EQ(s.IrCharacteristic[entry][ir::EntryActive], s.IrCharacteristic[entry][ir::EntryCalculated]);
    }
    // A fixed result of the fit. The loop above compares the cells with the window's own table and
    // would not notice a wrong fit that was written faithfully.
    EXPECT_EQ(cellValue(768 + 12), 261973);
    EXPECT_EQ(cellValue(61), 127155);
    EXPECT_EQ(cellValue(30), 10000); // row 11's concentration
    // Ch1 of row 2, as shown in Text2_2. The Ch1 cells follow the rows from 40 on, so row 2 is 39
    // + 2 = 41.
    EXPECT_EQ(cellValue(41), 339567);
    for (const QByteArray& f : framesOf(19)) {
        // Bytes 2 and 3 hold the cell number, low byte first: 12 and 3 give 12 + 3 * 256 = 780.
        // The casts keep bytes from 128 up from turning negative, and the shift binds before the
        // or.
        const int cell = std::uint8_t(f.at(2)) | std::uint8_t(f.at(3)) << 8;
        EXPECT_FALSE(cell >= 512 && cell < 768) << "no factory characteristic: " << cell;
        EXPECT_FALSE(cell >= 100 && cell <= 150) << "no factory points: " << cell;
    }
    EXPECT_TRUE(QFile::exists(QDir(folder.path()).filePath(ir::CalibrationRecordName(text("Text13")))));
    EXPECT_FALSE(coreState().Busy);
    EXPECT_TRUE(enabled("Command4"));
    EXPECT_TRUE(enabled("Command1"));
}

TEST_F(IrWindow, ReadCalPointsFillsTheGridAndTheChartReadsTheCharacteristicsOnce) {
    open();
    click("Command3");
    EXPECT_EQ(text("txtStezenie_11"), "10000");
    EXPECT_EQ(text("Text2_2"), "339 567");
    EXPECT_EQ(text("Text21_2"), "127 155");
    EXPECT_EQ(text("Label13"), "Points ticked: 11");

    closeChartsWhenShown();
    bus.clearReceived();
    click("Command18");
    // 512 + 22 + 33 = 567 reads: both characteristics, then two and three values for each of the
    // 11 rows. After that the flag is set and the next click opens the chart without a frame.
    EXPECT_EQ(framesOf(17).size(), 2 * 256 + 2 * 11 + 3 * 11);
    EXPECT_TRUE(irState().IrCharacteristicRead);
    EXPECT_EQ(chartsShown, 1);
    EXPECT_EQ(chartOwner, window.get());
    bus.clearReceived();
    click("Command18");
    EXPECT_TRUE(frames().isEmpty());
    EXPECT_EQ(chartsShown, 2);
    EXPECT_FALSE(coreState().Busy);
    EXPECT_TRUE(enabled("Command7"));
}

TEST_F(IrWindow, ClosingIsRefusedWhileReadingAndEndsTheSessionAfterStop) {
    open(false);
    // A refused close must leave the window usable, since the user still has to press the stop
    // button. After the stop the same call succeeds and frees the slot.
    window->close();
    EXPECT_TRUE(window->isVisible());
    click("Command7");
    window->close();
    EXPECT_FALSE(window->isVisible());
    EXPECT_EQ(linkState().Slot, 0);
    EXPECT_FALSE(moduleState().CyclicReading);
}

TEST_F(IrWindow, DisabledErrorMessagesHoldForThisWindowsReadingOnly) {
    // Stored before open(), because the window sets its box from this entry when it opens.
    modMain::SaveIniValue("RizuZA", "OnError", "1");
    open(false);
    EXPECT_TRUE(control<QAbstractButton>("Check1")->isChecked());
    passes(1);
    EXPECT_TRUE(linkState().SuppressAnswerWarning);
    // Unticked, the next reading warns again; the box's state is kept.
    click("Check1");
    EXPECT_EQ(modMain::ReadIniValue("RizuZA", "OnError", "?"), "0");
    // The click changes the box and the stored entry; the link's flag follows with a reading, so
    // the test waits for one more pass before it looks.
    passes(window->passesRun() + 1);
    EXPECT_FALSE(linkState().SuppressAnswerWarning);
    click("Check1");
    EXPECT_EQ(modMain::ReadIniValue("RizuZA", "OnError", "?"), "1");
    passes(window->passesRun() + 1);
    EXPECT_TRUE(linkState().SuppressAnswerWarning);
    // Other windows are not left without their warnings.
    click("Command7");
    window->close();
    EXPECT_FALSE(linkState().SuppressAnswerWarning);
}

TEST_F(IrWindow, CorrectionsAreTypedIntoAnInputBoxCheckedWrittenAndReadBack) {
    // A correction is a 16-bit value in bytes 5 and 6, low byte first: 125 for cell 17 gives 18,
    // 1, 17, 0, 0, 125, 0, 0.
    const auto wordWrite = [](int cell, int value) {
        return bytes({18, 1, cell, 0, 0, value % 256, value / 256, 0});
    };
    const QByteArray Store = bytes({0, 1, 0, 0, 0, 0, 0, 0});
    // Each case is one button press. No typed value stands for a cancelled input box, and one of
    // blanks is treated the same way, without a message. keepsOld makes the module answer but hold
    // on to its old value, so both frames go out and only reading back shows the failure. A typed
    // -5 is written as 5 and shown again as -5.
    const struct {
        const char* button;
        std::optional<QString> typed;
        bool keepsOld;
        QList<QByteArray> writes;
        const char* box;
        const char* shown;
        QStringList messages;
    } cases[] = {
        {"Command13",
         "125",
         false,
         {wordWrite(17, 125), Store},
         "Text12",
         "125",
         {"The CO2 correction has been saved."}},
        {"Command13", std::nullopt, false, {}, "Text12", "0", {}},
        {"Command13", " ", false, {}, "Text12", "0", {}},
        {"Command13", "70000", false, {}, "Text12", "0", {"Enter a whole number in the range 0 .. 65535"}},
        {"Command8", "12.5", false, {}, "Text16", "0", {"Enter a whole number in the range 0 .. 65535"}},
        {"Command8",
         "40",
         false,
         {wordWrite(18, 40), Store},
         "Text16",
         "40",
         {"The CH4 correction has been saved."}},
        {"Command15", "5", false, {}, "Text3", "0", {"The O2 correction must be 0 or negative."}},
        {"Command15",
         "-5",
         false,
         {wordWrite(19, 5), Store},
         "Text3",
         "-5",
         {"The O2 correction has been saved."}},
        {"Command15",
         "-5",
         true,
         {wordWrite(19, 5), Store},
         "Text3",
         "0",
         {"The correction could not be saved: the module did not answer or kept another value."}},
    };
    for (const auto& c : cases) {
        // All three corrections start at 0 for each case, so the default text is 0 and a value
        // left by the case before cannot pass for a new one. The window is opened afterwards to
        // read them.
        for (int cell : {17, 18, 19})
            bus.module(1).setCell(std::uint16_t(cell), {0, 0, 0, 0});
        bus.module(1).keepOldValues = c.keepsOld;
        open();
        prompts.shown.clear();
        prompts.inputsShown.clear();
        prompts.inputs = {c.typed};
        click(QString::fromLatin1(c.button));
        ASSERT_EQ(prompts.inputsShown.size(), 1) << c.button;
        EXPECT_EQ(prompts.inputsShown[0].defaultText, "0") << c.button;
        EXPECT_EQ(writes(), c.writes) << c.button << " " << c.typed.value_or("(cancel)").toStdString();
        EXPECT_EQ(text(QString::fromLatin1(c.box)), c.shown) << c.button;
        EXPECT_EQ(boxTexts(), c.messages) << c.button << " " << c.typed.value_or("(cancel)").toStdString();
    }
    // inputsShown is cleared for each case, so this is the box of the last one, Command15.
    EXPECT_EQ(prompts.inputsShown[0].prompt, "Enter new correction factor for O2\n(negative value!)");
    EXPECT_EQ(prompts.inputsShown[0].title, "Correction for O2");
}

TEST_F(IrWindow, ZeroingAndRemoveZeroSayWhetherTheModuleAnswered) {
    open();
    click("Command11");
    click("Command5");
    EXPECT_EQ(boxTexts(), (QStringList{"The module has been zeroed.", "The zeroing has been removed."}));
    EXPECT_EQ(framesOf(5).size(), 1);
    EXPECT_EQ(framesOf(20).size(), 1);

    // The limit equals the frames heard so far, so the module is silent from the next frame on.
    bus.module(1).silentAfterFrames = bus.module(1).framesHeard;
    for (const char* button : {"Command11", "Command5"}) {
        prompts.shown.clear();
        click(QString::fromLatin1(button));
        // Only the last box is compared, so a warning about the missing answer may come before it.
        // Neither success text may appear at all.
        EXPECT_EQ(boxTexts().last(), "Saving to the module failed: the entry was refused, or the module did "
                                     "not answer or did not keep the value.")
            << button;
        EXPECT_FALSE(boxTexts().contains("The module has been zeroed.")) << button;
        EXPECT_FALSE(boxTexts().contains("The zeroing has been removed.")) << button;
    }
    EXPECT_FALSE(coreState().Busy);
}

TEST_F(IrWindow, TickingARowSelectsItsSignalThatIsNoNumber) {
    // The first signal that is no number gets the focus, with one exception: when both are dashes
    // it is Ch2. With two numbers nothing is selected and the focus stays where it was.
    const struct {
        const char* ch1;
        const char* ch2;
        const char* selected;
    } cases[] = {
        {"------", "127 155", "Text2_3"},
        {"339 567", "abc", "Text21_3"},
        {"------", "------", "Text21_3"},
        {"339 567", "127 155", nullptr},
    };
    for (const auto& c : cases) {
        open();
        // The focus starts in another row, so a move to row 3, or none, can be told apart.
        control("Text2_1")->setFocus();
        setText("Text2_3", QString::fromLatin1(c.ch1));
        setText("Text21_3", QString::fromLatin1(c.ch2));
        click("Check2_3");
        EXPECT_EQ(text("Label13"), "Points ticked: 1") << c.ch1;
        const QString expected = QString::fromLatin1(c.selected ? c.selected : "Text2_1");
        EXPECT_EQ(window->focusWidget(), control(expected)) << c.ch1 << " " << c.ch2;
        if (c.selected) {
            // The whole text is selected, so that typing replaces the dashes at once.
            EXPECT_EQ(control<QLineEdit>(expected)->selectedText(), text(expected)) << c.selected;
        }
        click("Check2_3");
        EXPECT_EQ(text("Label13"), "Points ticked: 0");
    }
}

TEST_F(IrWindow, CaptureTakesTheLiveSignalsAndNamesItsFileByTheSafePartOfTheSerial) {
    irModule->testGasPpm = 5000;
    open(false);
    passes(1);
    // No further reading overwrites the serial box.
    window->setLiveTiming(3600000, 3600000);
    setText("Text13", "../19 00:01");
    click("cmdKalibruj_2");
    EXPECT_EQ(text("Text2_2"), "665 643");
    EXPECT_EQ(text("Text21_2"), "127 155");
    // Dots, slash, space and colon are dropped from the serial and 190001 remains. The name
    // therefore cannot lead out of the folder, where this has to be the one file.
    EXPECT_EQ(QDir(folder.path()).entryList(QDir::Files), QStringList{"Tymczas_190001.csv"});
}

TEST_F(IrWindow, RecordsComeWithEveryFifthReadingAfterTheOneWhileOpening) {
    open();
    click("chkZapis");
    EXPECT_TRUE(coreState().RecordingOn);
    const QString file = QDir(folder.path()).filePath("results/" + ir::RecordingName("19000123"));
    // Two lines of the file are not records and are taken off. A file that cannot be opened counts
    // as no records.
    const auto records = [&] {
        QFile f(file);
        return f.open(QIODevice::ReadOnly) ? f.readAll().count('\n') - 2 : 0;
    };
    for (int reading = 1; reading <= 10; ++reading) {
        // The reading is called directly, so the count does not depend on timers. Readings 1 to 4
        // give no record, 5 gives the first and 10 the second.
        window->OdczytCykliczny();
        EXPECT_EQ(records(), reading / 5) << reading;
    }
}

TEST_F(IrWindow, TheAveragingAndSerialDialogsReadAndFillTheWindow) {
    open();
    QStringList labels;
    // The runner takes the place of the modal dialog loop: it works the controls itself and
    // returns the result, so click() comes back without a user. It has to be set before the click
    // that opens the dialog.
    modulewindow::dialogRunner() = [&](QDialog& d) {
        for (int row = 0; row < 10; ++row) {
            auto* label = d.findChild<QLabel*>(modulewindow::ElementName("Label1", row));
            if (label->isVisibleTo(&d))
                labels << label->text();
        }
        const std::pair<int, int> chosen[] = {{0, 30}, {1, 120}, {9, 5}};
        for (const auto& [row, seconds] : chosen) {
            auto* times = d.findChild<QComboBox*>(modulewindow::ElementName("Combo1", row));
            EXPECT_EQ(times->currentText(), "10") << row;
            // The list starts at 1 second and rises by 1, so the index is one less than the time:
            // 30 seconds is index 29.
            times->setCurrentIndex(seconds - 1);
        }
        d.findChild<QAbstractButton*>("OKButton")->click();
        return d.result();
    };
    click("Command12");
    EXPECT_EQ(labels, (QStringList{"Ch1", "Ch2", text("Label34")}));
    EXPECT_EQ(text("Text9_0"), "30");
    EXPECT_EQ(text("Text9_1"), "120");
    EXPECT_EQ(text("Text9_9"), "5");
    // Three times were changed and three frames of command 16 went out, followed by a single frame
    // of command 0 for all of them together.
    EXPECT_EQ(framesOf(16).size(), 3);
    EXPECT_EQ(framesOf(0).size(), 1);

    QString serialShown;
    modulewindow::dialogRunner() = [&](QDialog& d) {
        serialShown = d.findChild<QLineEdit*>("Text1")->text();
        d.findChild<QLineEdit*>("Text1")->setText("123");
        d.findChild<QAbstractButton*>("Command2")->click();
        return d.result();
    };
    click("Command16");
    EXPECT_EQ(serialShown, "19000123");
    // A short serial is filled up with zeros to eight digits.
    EXPECT_EQ(text("Text13"), "00000123");
}

TEST_F(IrWindow, NtcCalibrationOpensTheDialogOnChannelNine) {
    open();
    QList<NtcOpened> opened;
    // The recording runner notes what the dialog was opened with and closes it, so opened holds
    // one entry for each dialog. It also notes whether Busy was still set afterwards.
    modulewindow::dialogRunner() = RecordAndCloseNtcDialog(opened);
    click("Command19");
    ASSERT_EQ(opened.size(), 1);
    EXPECT_EQ(opened.first().name, "diaRizuZANTCCalib");
    EXPECT_EQ(opened.first().channel, 9);
    EXPECT_EQ(opened.first().reference, "2650");
    EXPECT_FALSE(opened.first().busyAfterClose);
    EXPECT_TRUE(prompts.shown.isEmpty());
}

} // namespace
