// The analogue-input module's window on the simulated module, driven by its control names.
#include "io/AnaInFixture.h"
#include "modules/base/ModuleWindowDriver.h"

#include "common/EnglishTexts.h"
#include "common/SourceTree.h"
#include "core/AppState.h"
#include "core/ChangeMarks.h"
#include "io/frmAnaInUser.h"

#include <QComboBox>
#include <QImage>
#include <QLabel>

namespace {

// Joins the simulated module of the fixture with a driver that finds controls by name. Most tests
// start from open(), act through controls, then compare the frames the bus recorded with frames
// built by helpers such as byteWrite and channelWord. A test about the opening itself builds the
// window directly instead.
class AnaInWindow : public AnaInFixture, public ModuleWindowDriver<frmAnaInUser> {
protected:
    void SetUp() override {
        AnaInFixture::SetUp();
        LoadEnglishTexts();
    }
    void TearDown() override {
        // The window has to go first, so that its destructor still runs with the base fixture set
        // up.
        window.reset();
        AnaInFixture::TearDown();
    }
    // Opens the window with its reading stopped and the frames of the opening forgotten.
    void open() {
        window = std::make_unique<frmAnaInUser>();
        window->setLiveTiming(5, 20);
        window->show();
        // The reading stops before the bus record is cleared. In the other order a late live frame
        // could land in the record and upset the tests that compare whole frame lists.
        window->setReading(false);
        bus.clearReceived();
        prompts.shown.clear();
    }
    // Each input has a span of 16 cells. Input 3 starts at 256 + 48 = 304, and its averaging time
    // lies 12 further on, at 316.
    int base(int n) const { return 256 + 16 * n; }
    void chooseAveraging(int n, int entry) {
        auto* list = control<QComboBox>(QStringLiteral("cbAVRTime_%1").arg(n));
        list->setCurrentIndex(entry);
        // Qt emits activated only for a choice by the user, not for setCurrentIndex, so the signal
        // is sent by hand.
        emit list->activated(entry);
    }
};

TEST_F(AnaInWindow, OpensWithEachInputsKindUnitAndPictureThenReadsEveryResultAndTheShownSignal) {
    module().setCell(256 + 16 * 2, {1, 1, 11, 2});
    open();
    // The kind buttons run in two sets of eight: n is voltage for input n, and n + 8 is current.
    // Button 10 is therefore input 2 as current, the kind set by the 1 in the second byte of its
    // cell.
    EXPECT_TRUE(checked("optType_10"));
    EXPECT_FALSE(checked("optType_2"));
    EXPECT_EQ(text("lblUnit_2"), "[mA]");
    EXPECT_EQ(text("lblUnitAll_2"), "[mA]");
    EXPECT_EQ(control<QLabel>("Image1_2")->property(frmAnaInUser::PictureProperty).toInt(), 11);
    EXPECT_EQ(control<QLabel>("Image1_1")->property(frmAnaInUser::PictureProperty).toInt(), 2);
    EXPECT_EQ(text("lblUnit_1"), "[V]");
    EXPECT_EQ(text("txtZeroSignal_3"), "100");
    EXPECT_EQ(text("txtURefSignal_0"), "1 000 000");
    EXPECT_EQ(text("txtSerial"), "10400042");
    EXPECT_EQ(text("txtCalDate"), "2028.05.12");
    EXPECT_TRUE(checked("optVirgin_0"));
    EXPECT_EQ(control<QComboBox>("cbAVRTime_5")->currentText(), "7");

    window->setReading(true);
    passes(1);
    window->setReading(false);
    QList<QByteArray> expected;
    // One pass asks for the result of each input, and the signal of input 0 comes straight after
    // that input's result. Eight results and one signal make the nine frames compared below.
    for (int n = 0; n < 8; ++n) {
        expected << to({2, 0, n, 0, 0, 0, 0, 0});
        if (n == 0)
            expected << to({1, 0, 0, 0, 0, 0, 0, 0});
    }
    EXPECT_EQ(frames().mid(0, 9), expected);
    EXPECT_EQ(text("txtResultAll_4"), "12.04");
    EXPECT_EQ(text("txtSignal_uV_0"), "500 000");
    EXPECT_TRUE(prompts.shown.isEmpty());
}

// Each input shows the shipped picture of its number and kind.
TEST_F(AnaInWindow, EachInputShowsTheShippedPictureOfItsKind) {
    appState().ProgramFolder = ShippedResources();
    module().setCell(256 + 16 * 2, {1, 1, 11, 2});
    open();
    for (int n = 0; n < anain::InputCount; ++n) {
        const bool current = module().cell(std::uint16_t(256 + 16 * n))[1] == 1;
        // Pictures count from 1, first the voltage set and then the current set. Input 2 as
        // current gives 2 + 1 + 8 = 11.
        const int picture = n + 1 + (current ? anain::InputCount : 0);
        const QImage shown = control<QLabel>(QStringLiteral("Image1_%1").arg(n))->pixmap().toImage();
        const QImage shipped(anain::InputPicturePath(ShippedResources(), picture));
        // Without this stop a missing picture file could pass, since two null images compare
        // equal.
        ASSERT_FALSE(shipped.isNull()) << picture;
        // QImage compares the pixel format too, and the way through QPixmap may change it, so both
        // sides are brought to one format.
        EXPECT_EQ(shown.convertToFormat(QImage::Format_RGB32), shipped.convertToFormat(QImage::Format_RGB32))
            << n;
    }
}

TEST_F(AnaInWindow, AnUnansweredReadAtOpeningKeepsTheEditingControlsDisabled) {
    // Cell 348 is the averaging time of input 5. This one missing answer must disable the controls
    // of input 0 as well.
    module().silentCells = {256 + 16 * 5 + 12};
    // Built directly, because open() would clear the prompt that is checked next.
    window = std::make_unique<frmAnaInUser>();
    ASSERT_EQ(prompts.shown.size(), 1);
    EXPECT_EQ(prompts.shown.first().text, "The module does not answer.");
    EXPECT_FALSE(window->reading());
    for (const char* name : {"optType_0", "cbAVRTime_0", "btnZeroing_0", "txtSerial", "btnZeroingAll"})
        EXPECT_FALSE(enabled(QString::fromLatin1(name))) << name;
}

TEST_F(AnaInWindow, ATimeOutsideTheListAndASerialWithALetterAreSavedAsTheyStand) {
    // The list has no entry for 31, so the box shows no selection, and the save must take the
    // value from what was read.
    module().setCell(256 + 16 * 3 + 12, {31, 0, 0, 0});
    open();
    EXPECT_EQ(control<QComboBox>("cbAVRTime_3")->currentIndex(), -1);
    setText("txtSerial", "12a");
    EXPECT_EQ(text("txtSerial"), "12");
    EXPECT_TRUE(modMain::IsMarkedChanged(control("txtSerial")));
    ASSERT_TRUE(enabled("btnSaveSettings"));
    click("btnSaveSettings");
    const QList<QByteArray> sent = changes();
    EXPECT_TRUE(sent.contains(byteWrite(base(3) + 12, 0, 31))) << "the time read goes back, not 0";
    EXPECT_TRUE(sent.contains(cellWrite(3, 12, 0, 0, 0)));
    // The store comes last, so that it covers the writes sent before it.
    EXPECT_EQ(sent.last(), storeFrame());
    EXPECT_EQ(prompts.shown.first().text, "The settings of the analogue-input module have been saved.");
    EXPECT_EQ(text("txtSerial"), "00000012") << "read back after the save";
    EXPECT_FALSE(window->reading());
}

TEST_F(AnaInWindow, AnUnansweredSaveWriteSendsNoStoreAndSaysSo) {
    open();
    setText("txtSerial", "123");
    // Byte 2 is the low part of the cell number and byte 3 the high part. Testing both picks the
    // serial cell 3 and not cell 259, whose low part is also 3.
    silence([](const QByteArray& f) { return f.at(0) == 19 && f.at(2) == 3 && f.at(3) == 0; });
    click("btnSaveSettings");
    EXPECT_FALSE(changes().contains(storeFrame()));
    EXPECT_EQ(prompts.shown.first().text, "The settings of the analogue-input module were not all saved.");
}

TEST_F(AnaInWindow, ManualOverAutoIsMarkedAndMayBeSaved) {
    open();
    EXPECT_FALSE(enabled("btnSaveSettings"));
    click("optVirgin_1");
    EXPECT_TRUE(modMain::IsMarkedChanged(control("optVirgin_1")));
    EXPECT_TRUE(enabled("btnSaveSettings"));
    click("btnSaveSettings");
    EXPECT_TRUE(changes().contains(byteWrite(5, 0, 170)));
}

TEST_F(AnaInWindow, ClosingAsksOnlyAboutAveragingTimesAndEndsTheSession) {
    open();
    setText("txtSerial", "77");
    click("CancelButton");
    // A changed serial number alone raises no question; only averaging times do.
    EXPECT_TRUE(prompts.shown.isEmpty());
    EXPECT_FALSE(window->isVisible());
    EXPECT_EQ(linkState().Slot, 0);

    // Closing set the slot to 0, so the module has to be selected again and its address computed
    // before the second opening.
    linkState().Slot = SlotOfModule;
    modMain::ComputeDeviceAddress();
    open();
    chooseAveraging(4, 19);
    EXPECT_TRUE(control("Label3_4")->isVisibleTo(window.get()));
    prompts.replies = {Prompter::Reply::Cancel};
    click("CancelButton");
    ASSERT_EQ(prompts.shown.size(), 1);
    EXPECT_EQ(prompts.shown.first().text, "The averaging times were changed. Save them in the module?");
    EXPECT_TRUE(window->isVisible());
    EXPECT_EQ(linkState().Slot, SlotOfModule);
    prompts.replies = {Prompter::Reply::Yes};
    click("CancelButton");
    // Entry 19 goes out as 20, one more than its index in the list.
    EXPECT_TRUE(changes().contains(byteWrite(base(4) + 12, 0, 20)));
    EXPECT_EQ(changes().last(), storeFrame());
    EXPECT_FALSE(window->isVisible());
    EXPECT_EQ(linkState().Slot, 0);
}

TEST_F(AnaInWindow, ZeroAllWithInput4UnansweredReportsOnceWithoutStore) {
    open();
    silence([](const QByteArray& f) { return f.at(0) == 5 && f.at(2) == 4; });
    click("btnZeroingAll");
    // Inputs 0 to 3 are answered and input 4 is tried, which makes five frames once repeats are
    // dropped. Inputs 5 to 7 are not tried.
    EXPECT_EQ(withoutRetries(changes()).size(), 5);
    EXPECT_FALSE(changes().contains(storeFrame()));
    ASSERT_EQ(prompts.shown.size(), 1);
    EXPECT_EQ(prompts.shown.first().text, "The module does not answer.");
    EXPECT_FALSE(window->reading());
}

TEST_F(AnaInWindow, RemovingAZeroingReportsAndStaysStoppedWhileZeroingRestartsTheReading) {
    open();
    click("btnRemoveZeroing_2");
    EXPECT_EQ(changes(), (QList<QByteArray>{to({20, 0, 2, 0, 0, 0, 0, 0}), storeFrame()}));
    EXPECT_EQ(prompts.shown.first().text, "The zeroing is removed.");
    EXPECT_FALSE(window->reading());
    EXPECT_EQ(text("txtZeroSignal_2"), "0");

    // Clearing here lets the next comparison see only the frames of the zeroing.
    bus.clearReceived();
    click("btnZeroing_2");
    EXPECT_EQ(changes(), (QList<QByteArray>{channelWord(5, 2, 0), storeFrame()}));
    EXPECT_TRUE(window->reading());
}

TEST_F(AnaInWindow, TheInputKindIsWrittenAtOnceAndGoesBackWhenUnanswered) {
    open();
    click("optType_9");
    // The kind does not wait for the save button: byte 1 of cell 272 is written and stored on the
    // click.
    EXPECT_EQ(changes(), (QList<QByteArray>{byteWrite(base(1), 1, 1), storeFrame()}));
    EXPECT_EQ(text("lblUnit_1"), "[mA]");
    EXPECT_TRUE(enabled("btnCalibI_1"));
    EXPECT_FALSE(enabled("btnCalibU_1"));

    bus.clearReceived();
    silence([](const QByteArray& f) { return f.at(0) == 16; });
    click("optType_1");
    // The unanswered byte write leaves the module at current, so the button and the unit return to
    // that kind.
    EXPECT_TRUE(checked("optType_9"));
    EXPECT_EQ(text("lblUnit_1"), "[mA]");
    EXPECT_EQ(prompts.shown.last().text, "The module does not answer.");
}

TEST_F(AnaInWindow, ACalibrationReferenceOutsideTwoBytesSendsNothing) {
    open();
    setText("txtURef_0", "40000");
    click("btnCalibU_0");
    // The range check comes before any traffic, so not even a read is sent.
    EXPECT_TRUE(frames().isEmpty());
    EXPECT_EQ(prompts.shown.first().text,
              "The value does not fit what the module can take; nothing was sent. Allowed: -32768..32767");

    setText("txtURef_0", "-2500");
    click("btnCalibU_0");
    // The reference travels as a word offset by 32768, so -2500 becomes 30268. The allowed range
    // -32768..32767 maps onto 0..65535.
    EXPECT_EQ(changes(), (QList<QByteArray>{channelWord(7, 0, 32768 - 2500), storeFrame()}));
    EXPECT_EQ(text("txtURef_0"), "-2 500");
    EXPECT_TRUE(window->reading());
}

TEST_F(AnaInWindow, AnUnansweredCalibrationSaysTheCalibrationGotNoAnswer) {
    open();
    setText("txtURef_0", "2500");
    silence([](const QByteArray& f) { return f.at(0) == 7; });
    click("btnCalibU_0");
    EXPECT_FALSE(changes().contains(storeFrame()));
    ASSERT_EQ(prompts.shown.size(), 1);
    EXPECT_EQ(prompts.shown.first().text, "The module did not answer the calibration.");
}

} // namespace
