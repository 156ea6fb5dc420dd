/*
 * Drives the pressure dialog by its controls' names against the simulated newer IR module in slot
 * 1 and compares the frames sent, the boxes shown and the settings kept by the program. A test
 * prepares cells, mode and decimals first, because the dialog reads them while it is built; open()
 * then drops those frames, and faults are set between open() and the click they should meet.
 * One-point mode saves a single reference pressure, multipoint mode a sorted table of 35 cells. A
 * store may follow only when the writes before it were answered, so most tests look at the order
 * and the end of the writes.
 */
#include "ir/engine/IrTestSupport.h"
#include "ir/newer/NewerIrFixture.h"

#include "ir/common/MouseClick.h"

#include "SimPressureCompensation.h"
#include "core/CoreState.h"
#include "core/Waits.h"
#include "ir/compensation/frmPressAtm.h"
#include "link/DetectionHooks.h"
#include "modules/base/DialogSeam.h"
#include "modules/base/WindowCaptions.h"
#include "modules/base/WindowParts.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QFocusEvent>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>

#include <functional>
#include <set>

namespace {

using sim::SimPressureCompensation;

// A cell's number as the module keeps it: 32768 added, low byte first. 10000 becomes 42768 = 167 *
// 256 + 16, hence the bytes 16, 167.
QByteArray word(int value) {
    const int v = value + 32768;
    return QByteArray(1, char(v % 256)) + char(v / 256);
}

// The pressure dialog on the simulated newer IR module, opened for a small window that has only
// the boxes it reads and writes: the unit label Label6 and the pressure box Text25.
class PressureDialog : public NewerIrFixture {
protected:
    void SetUp() override {
        NewerIrFixture::SetUp();
        resetDetectionHooks();
        modulewindow::dialogRunner() = nullptr;
        coreState().WaitTickMs = 1;
        module->testGasPpm = 2500;
        LoadEnglishTexts();
        // The dialog copies this unit into its own labels, and on leaving it writes the pressure
        // or the lock into Text25.
        modulewindow::Label(QStringLiteral("Label6"), QStringLiteral("ppm%"), &opener);
        modulewindow::Box(QStringLiteral("Text25"), &opener, "1013.2");
        // The program's copy of the settings, with the pressure in tenths of hPa. A test that
        // expects a failed save to change nothing compares with these values.
        ir::NewerIrSettings& s = ir::newerIrSettings();
        s.referencePressure = 10132;
        s.pressureModeByte = 255;
    }
    // The dialog goes first, so that its timer cannot start a reading while the module and the
    // state are being reset.
    void TearDown() override {
        dialog.reset();
        // A runner may hold a reference to a local variable of its test and must not outlive it.
        modulewindow::dialogRunner() = nullptr;
        resetDetectionHooks();
        resetAppState();
        NewerIrFixture::TearDown();
    }

    // Bytes 0 and 1 of cell 62 hold the reference pressure, so the cell is read and put back with
    // bytes 2 and 3 changed. The program's copy of the mode byte is kept in step. Call it before
    // open().
    void setMode(std::uint8_t computedBy, std::uint8_t kind) {
        sim::Cell c = bus.module(1).cell(62);
        c[2] = computedBy;
        c[3] = kind;
        bus.module(1).setCell(62, c);
        ir::newerIrSettings().pressureModeByte = computedBy;
    }

    // Drops the frames of the opening, but not the messages it caused: tests that count messages
    // clear them themselves. When called again, the new dialog is built before the previous one is
    // destroyed.
    frmPressAtm& open() {
        dialog = std::make_unique<frmPressAtm>(&opener);
        dialog->show();
        bus.clearReceived();
        return *dialog;
    }

    template <typename Widget = QWidget> Widget* control(const QString& name) const {
        auto* w = dialog->findChild<Widget*>(name);
        // An EXPECT, because an ASSERT cannot leave a function that returns a value. The failure
        // names the control that was not found.
        EXPECT_TRUE(w) << name.toStdString();
        return w;
    }
    QLineEdit* box(const QString& name) const { return control<QLineEdit>(name); }
    QString text(const QString& name) const { return box(name)->text(); }
    void type(const QString& name, const QString& value) { box(name)->setText(value); }
    // Presses the button by program, which the option buttons treat like a selection by keyboard;
    // mouseClick() sends what a mouse would.
    void click(const QString& name) { control<QAbstractButton>(name)->click(); }
    bool enabled(const QString& name) const { return control(name)->isEnabled(); }
    QTimer* timer() const { return control<QTimer>("Timer1"); }
    QColor colour(const QString& name) const { return box(name)->palette().color(QPalette::Text); }

    void mouseClick(const QString& name) { MouseClick(control<QRadioButton>(name)); }
    // Delivers the focus event directly, so the handlers run without the offscreen window having
    // to be active.
    void focus(const QString& name, QEvent::Type type = QEvent::FocusIn) {
        QFocusEvent event(type, Qt::MouseFocusReason);
        QCoreApplication::sendEvent(box(name), &event);
    }
    // setText() alone does not run the check made on leaving a box; the focus-out event does.
    void leave(const QString& name, const QString& typed) {
        type(name, typed);
        focus(name, QEvent::FocusOut);
    }

    // Frames that write (cell writes and the store).
    QList<QByteArray> writes() const {
        QList<QByteArray> out;
        // Command 16 writes one byte of a cell, 18 a word, 19 a whole cell, and 0 is the store.
        for (const QByteArray& f : frames())
            if (f.at(0) == 16 || f.at(0) == 18 || f.at(0) == 19 || f.at(0) == 0)
                out << f;
        return out;
    }
    static QByteArray store() { return bytes({0, 1, 0, 0, 0, 0, 0, 0}); }
    // The data of the whole-cell write to that cell, empty when it was not written.
    QByteArray written(int cell) const {
        // Bytes 2 and 3 of the frame are the cell number, low byte first, and the data begins at
        // byte 4. If a cell was written more than once, the first frame counts.
        for (const QByteArray& f : framesOf(19))
            if (f.mid(2, 2) == bytes({cell % 256, cell / 256}))
                return f.mid(4);
        return {};
    }

    // The state to return to after a save, whether it succeeded, failed or was refused: both
    // buttons usable and the live reading running.
    void expectWritable() {
        EXPECT_TRUE(enabled("Command2"));
        EXPECT_TRUE(enabled("cmdClose"));
        EXPECT_TRUE(timer()->isActive());
    }

    // Declared before the dialog, so it is destroyed after it: the dialog is a child of this
    // window.
    QWidget opener;
    std::unique_ptr<frmPressAtm> dialog;
};

TEST_F(PressureDialog, OpensByReadingTheModeAndTheTableThenShowsThemWithoutWriting) {
    // Built by hand instead of by open(), which would throw away the frames this test compares.
    bus.clearReceived();
    dialog = std::make_unique<frmPressAtm>(&opener);
    // 37 reads: cell 62, then for each row its gas, its pressure and five readings, then cell 62
    // once more.
    QList<QByteArray> expected{cellRead(62)};
    for (int p = 0; p < 5; ++p) {
        expected << cellRead(160 + p) << cellRead(165 + p);
        for (int g = 0; g < 5; ++g)
            expected << cellRead(170 + 5 * p + g);
    }
    expected << cellRead(62);
    EXPECT_EQ(frames(), expected);
    EXPECT_TRUE(prompts.shown.isEmpty());
    EXPECT_EQ(dialog->windowTitle(), "Atmospheric pressure");
    EXPECT_EQ(control<QGroupBox>("Frame1")->title(), "Reference pressure [hPa]");
    EXPECT_TRUE(control<QRadioButton>("Option1_1")->isChecked());
    EXPECT_TRUE(dialog->onePointMode());
    EXPECT_EQ(text("Text2"), "1013.2");
    EXPECT_EQ(text("txtPress_0"), "900.0");
    // Both bytes 255 make 65535, and less 32768 that is 32767 tenths, so an empty place shows as
    // 3276.7.
    EXPECT_EQ(text("txtPress_3"), "3276.7"); // no number: 255, 255
    EXPECT_TRUE(control<QCheckBox>("Check2_2")->isChecked());
    EXPECT_FALSE(control<QCheckBox>("Check2_3")->isChecked());
    EXPECT_EQ(text("txtRef_2"), "5000");
    EXPECT_FALSE(control<QCheckBox>("cbRefGasOnOff_4")->isChecked());
    // Box 7 is 5 * 1 + 2, the reading of gas 2 at pressure 1.
    EXPECT_EQ(text("txtSignal1_7"), QString::number(SimPressureCompensation::Reading(1, 2)));
    EXPECT_EQ(control<QLabel>("Label1_3")->text(), "ppm%");
    EXPECT_TRUE(timer()->isActive());
    EXPECT_EQ(timer()->interval(), 2000);
    EXPECT_EQ(bus.module(1).storeCount, 0);
}

TEST_F(PressureDialog, TheOptionShownFollowsTheModeByteAndKindAndWritesNothing) {
    struct Case {
        std::uint8_t computedBy, kind;
        int option;
    };
    // The last two cases are bytes outside the known pairs. An unknown first byte shows option 1,
    // although kind 90 keeps the table enabled; a kind of 0 counts as multipoint.
    const Case cases[] = {{85, 170, 0}, {255, 170, 1}, {85, 90, 2}, {255, 90, 3}, {7, 90, 1}, {85, 0, 2}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.computedBy) + " / " + std::to_string(c.kind));
        setMode(c.computedBy, c.kind);
        open();
        EXPECT_TRUE(control<QRadioButton>(modulewindow::ElementName("Option1", c.option))->isChecked());
        // The boxes follow the kind and not the option shown, which is what the case 7 / 90 tells
        // apart.
        const bool onePoint = c.kind == 170;
        EXPECT_EQ(enabled("Text2"), onePoint);
        EXPECT_EQ(enabled("Command1"), onePoint);
        EXPECT_EQ(enabled("Frame9"), !onePoint);
        EXPECT_EQ(enabled("Command3"), !onePoint);
        EXPECT_TRUE(writes().isEmpty());
    }
}

TEST_F(PressureDialog, AReadingBelowTheOneAtTheLowerPressureIsMarkedBlueAndOnlyReported) {
    // 0x8320 is 33568, less 32768 gives 800. Cell 176 = 170 + 5 * 1 + 1, so box 6 is the one to be
    // marked.
    bus.module(1).setCell(176, {0x20, 0x83, 0, 0}); // gas 1 at 1000 hPa: 800, below 900 at 900 hPa
    // Raises gas 3 at the lowest pressure to 4096, so its next reading is lower. Being out of use
    // it must stay unmarked, which box 8 shows.
    bus.module(1).setCell(173, {0, 0x90, 0, 0});    // gas 3 falls too, but is not in use
    open();
    ASSERT_EQ(prompts.shown.size(), 1);
    EXPECT_EQ(prompts.shown.first().text,
              "A reading falls where the pressure rises (boxes marked blue): check the table.");
    EXPECT_EQ(prompts.shown.first().title, "Error:");
    EXPECT_EQ(colour("txtSignal1_6"), QColor(Qt::blue));
    for (const char* other : {"txtSignal1_1", "txtSignal1_8", "txtSignal1_11"})
        EXPECT_EQ(colour(other), QColor(Qt::black)) << other;
    EXPECT_EQ(text("txtSignal1_6"), "800");
    EXPECT_TRUE(writes().isEmpty());
}

TEST_F(PressureDialog, AMouseClickOnAnOptionWritesItsModeAndStoresAKeyboardSelectionNothing) {
    const std::array<std::pair<int, int>, 4> bytesOf{{{85, 170}, {255, 170}, {85, 90}, {255, 90}}};
    open();
    // The repeated 1 shows that a click on the option already chosen writes and stores again.
    for (const int option : {2, 0, 3, 1, 1}) {
        SCOPED_TRACE(option);
        bus.clearReceived();
        mouseClick(modulewindow::ElementName("Option1", option));
        const auto [by, kind] = bytesOf[std::size_t(option)];
        // The mode goes out as two single-byte writes, bytes 2 and 3 of cell 62, so the reference
        // pressure in bytes 0 and 1 is not touched.
        EXPECT_EQ(writes(), (QList<QByteArray>{bytes({16, 1, 62, 0, 2, by, 0, 0}),
                                               bytes({16, 1, 62, 0, 3, kind, 0, 0}), store()}));
        EXPECT_EQ(ir::newerIrSettings().pressureModeByte, by);
        EXPECT_EQ(dialog->onePointMode(), option < 2);
        EXPECT_EQ(enabled("Frame9"), option >= 2);
        EXPECT_TRUE(timer()->isActive());
    }
    bus.clearReceived();
    // The button changes, the mode does not: it stays at the one last written, so onePointMode()
    // is still true with Option1_2 checked.
    click("Option1_2");
    EXPECT_TRUE(control<QRadioButton>("Option1_2")->isChecked());
    EXPECT_TRUE(frames().isEmpty());
    EXPECT_TRUE(dialog->onePointMode());
}

TEST_F(PressureDialog, AnUnansweredModeWriteKeepsTheModeShownAndStoresNothing) {
    open();
    bus.module(1).silentAfterFrames = bus.module(1).framesHeard + 1; // byte 2 answered, byte 3 not
    mouseClick("Option1_2");
    EXPECT_EQ(prompts.shown.last().text, "Writing to the module failed.");
    EXPECT_FALSE(writes().contains(store()));
    // The mouse click had already checked option 2, so after the failure the dialog has to set the
    // button back.
    EXPECT_TRUE(control<QRadioButton>("Option1_1")->isChecked());
    EXPECT_TRUE(dialog->onePointMode());
    EXPECT_EQ(ir::newerIrSettings().pressureModeByte, 255);
    EXPECT_TRUE(enabled("Text2"));
    EXPECT_TRUE(timer()->isActive());
}

TEST_F(PressureDialog, LiveValuesShowOnlyWhileTheTimerRuns) {
    open();
    // Called directly instead of waiting 2 seconds for the timer. The concentration is read first,
    // then the pressure in cell 24.
    dialog->ReadLiveValues();
    EXPECT_EQ(frames(), (QList<QByteArray>{bytes({2, 1, 0, 0, 0, 0, 0, 0}), cellRead(24, 2)}));
    EXPECT_EQ(text("Text10"), "2500");
    EXPECT_EQ(text("Text1"), "1001.3");
    EXPECT_FALSE(coreState().Busy);

    // Decimals code 255 shows tens; a stopped timer shows nothing new after the result read.
    irState().IrDecimals = 255;
    dialog->ReadLiveValues();
    EXPECT_EQ(text("Text10"), "25000");
    // With the timer stopped, a reading under way ends after its first answer: cell 24 is not
    // asked for and the boxes stay.
    timer()->stop();
    // A different concentration, so that a value shown by mistake would be noticed.
    module->testGasPpm = 100;
    bus.clearReceived();
    dialog->ReadLiveValues();
    EXPECT_EQ(frames(), (QList<QByteArray>{bytes({2, 1, 0, 0, 0, 0, 0, 0})}));
    EXPECT_EQ(text("Text10"), "25000");

    // The timer has to run again, or the dashes for the missing answer would not be shown either.
    timer()->start();
    bus.module(1).silentAfterFrames = bus.module(1).framesHeard;
    dialog->ReadLiveValues();
    EXPECT_EQ(text("Text10"), "---");
    EXPECT_EQ(text("Text1"), "---");
    EXPECT_FALSE(coreState().Busy);
}

TEST_F(PressureDialog, ASaveClickedWhileALiveReadingWaitsRunsAfterItAndIsAnswered) {
    open();
    type("Text2", "1000");
    // Due at once, but it runs only when ReadLiveValues() waits for its answer and lets events
    // through, so the click falls into the middle of the reading.
    QTimer::singleShot(0, dialog.get(), [this] { click("Command2"); });
    dialog->ReadLiveValues();
    // The save is put off until the reading is over, so its message may come after
    // ReadLiveValues() has returned.
    EXPECT_TRUE(modMain::WaitUntil([this] { return !prompts.shown.isEmpty(); }, std::chrono::seconds(10)));
    const QList<QByteArray> all = frames();
    ASSERT_GE(all.size(), 3);
    EXPECT_EQ(all[0], bytes({2, 1, 0, 0, 0, 0, 0, 0})); // the cell-24 read is left out: the timer stopped
    EXPECT_EQ(all[1], bytes({18, 1, 62, 0, 0, 16, 167, 0}));
    EXPECT_EQ(all[2], store());
    EXPECT_EQ(prompts.shown.first().text, "The pressure compensation is saved.");
    EXPECT_EQ(ir::newerIrSettings().referencePressure, 10000);
}

TEST_F(PressureDialog, OnePointSaveTakes500To1200HectopascalsInTenths) {
    struct Case {
        const char* typed;
        std::optional<int> tenths; // written
        bool rangeBox;
    };
    // The value is rounded to tenths before the limits are checked: 499.95 becomes 5000 and
    // 1200,04 becomes 12000, both allowed, while 499.9 is 4999 and is refused. Text that is no
    // number is refused without a message.
    const Case cases[] = {{"1013.2", 10132, false}, {"499.95", 5000, false},   {"500", 5000, false},
                          {"1200", 12000, false},   {"1200,04", 12000, false}, {"499.9", {}, true},
                          {"1200.1", {}, true},     {"100000", {}, true},      {"", {}, false},
                          {"abc", {}, false},       {"---", {}, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        open();
        prompts.shown.clear();
        // The lock and 9999 are values that a successful save replaces, so the two outcomes can be
        // told apart.
        ir::newerIrSettings().pressureCompensationLock = true;
        ir::newerIrSettings().referencePressure = 9999;
        type("Text2", c.typed);
        click("Command2");
        if (c.tenths) {
            ASSERT_GE(writes().size(), 2);
            // One word written at byte 0 of cell 62, then the store. The mode in bytes 2 and 3
            // stays as it was. Later frames belong to the reading back.
            EXPECT_EQ(writes().mid(0, 2),
                      (QList<QByteArray>{bytes({18, 1, 62, 0, 0}) + word(*c.tenths) + char(0), store()}));
            EXPECT_EQ(prompts.shown.first().text, "The pressure compensation is saved.");
            EXPECT_EQ(prompts.shown.first().title, "Atmospheric pressure");
            EXPECT_FALSE(ir::newerIrSettings().pressureCompensationLock);
            EXPECT_EQ(ir::newerIrSettings().referencePressure, *c.tenths);
            EXPECT_EQ(text("Text2"), ir::PressureText(*c.tenths)); // read back
        } else {
            EXPECT_TRUE(writes().isEmpty());
            if (c.rangeBox) {
                ASSERT_EQ(prompts.shown.size(), 1);
                EXPECT_EQ(
                    prompts.shown.first().text,
                    "The reference pressure is out of range.\nEnter a reference pressure of 500 - 1200 hPa");
            } else {
                EXPECT_TRUE(prompts.shown.isEmpty());
            }
            EXPECT_TRUE(ir::newerIrSettings().pressureCompensationLock);
            EXPECT_EQ(ir::newerIrSettings().referencePressure, 9999);
            EXPECT_EQ(text("Text2"), c.typed);
            EXPECT_TRUE(dialog->isVisible());
        }
        expectWritable();
        EXPECT_FALSE(coreState().Busy);
        bus.module(1).readOnly.clear();
        bus.module(1).silentAfterFrames = -1;
        module->corruptEchoes = 0;
    }
}

TEST_F(PressureDialog, AnUnansweredOnePointWriteChangesNothingAndStoresNothing) {
    open();
    ir::newerIrSettings().pressureCompensationLock = true;
    bus.module(1).silentAfterFrames = bus.module(1).framesHeard;
    type("Text2", "1000");
    click("Command2");
    ASSERT_FALSE(writes().isEmpty());
    // The number of tries is left open; what matters is that each frame is the same write.
    for (const QByteArray& f : writes()) // its tries, and no store
        EXPECT_EQ(f, bytes({18, 1, 62, 0, 0, 16, 167, 0}));
    EXPECT_EQ(prompts.shown.last().text, "Writing to the module failed.");
    EXPECT_EQ(ir::newerIrSettings().referencePressure, 10132);
    EXPECT_TRUE(ir::newerIrSettings().pressureCompensationLock);
    EXPECT_EQ(text("Text2"), "1000");
    expectWritable();
}

// Multipoint mode with pressures 1013.0, 900.0, 1100.0 in rows 0..2, each gas reading
// gas x pressure / 1000 there.
class MultipointSave : public PressureDialog {
protected:
    // Rows 0 and 1 are out of order on purpose, so a save has to exchange them together with their
    // readings.
    void SetUp() override {
        PressureDialog::SetUp();
        setMode(255, 90);
        const int pressures[] = {10130, 9000, 11000};
        for (int p = 0; p < 3; ++p) {
            bus.module(1).setCell(std::uint16_t(165 + p), cell(pressures[p], 0));
            for (int g = 0; g < 3; ++g)
                bus.module(1).setCell(
                    std::uint16_t(170 + 5 * p + g),
                    cell(SimPressureCompensation::Gases[std::size_t(g)] * pressures[p] / 10000, 0));
        }
    }
    // Number in bytes 0 and 1, flag in byte 3. data() below builds the same four bytes as they
    // appear in a frame.
    static sim::Cell cell(int value, std::uint8_t flag) {
        const int v = value + 32768;
        return {std::uint8_t(v % 256), std::uint8_t(v / 256), 0, flag};
    }
    static QByteArray data(int value, int flag = 0) { return word(value) + char(0) + char(flag); }
};

TEST_F(MultipointSave, PressuresAreWrittenSortedWithTheirFlagsAndReadingsThenStored) {
    open();
    EXPECT_EQ(
        prompts.shown.first().text,
        "A reading falls where the pressure rises (boxes marked blue): check the table."); // 900 after 1013:
                                                                                           // reported only
    prompts.shown.clear();
    click("Command2");
    EXPECT_EQ(framesOf(19).size(), 35);
    // 900.0 hPa came from row 1 and is now first. The rows without a number hold 32767, the
    // highest value, so they stay at the end with their flag 255.
    EXPECT_EQ(written(165), data(9000));
    EXPECT_EQ(written(166), data(10130));
    EXPECT_EQ(written(167), data(11000));
    EXPECT_EQ(written(168), data(32767, 255));
    EXPECT_EQ(written(161), data(1000));
    const int sortedPressures[] = {9000, 10130, 11000};
    // The readings must have moved with their rows: cell 176 now holds 1000 * 10130 / 10000 =
    // 1013, where it held 900.
    for (int p = 0; p < 3; ++p)
        for (int g = 0; g < 3; ++g)
            EXPECT_EQ(written(170 + 5 * p + g),
                      data(SimPressureCompensation::Gases[std::size_t(g)] * sortedPressures[p] / 10000))
                << p << ", " << g;
    EXPECT_EQ(writes().last(), store());
    EXPECT_EQ(bus.module(1).storeCount, 1);
    // The opening reported falling readings; the table read back after the save is in order, so
    // the success message stands alone.
    EXPECT_EQ(prompts.shown.size(), 1); // read back rising: no error box
    EXPECT_EQ(prompts.shown.first().text, "The pressure compensation is saved.");
    EXPECT_EQ(text("txtPress_0"), "900.0");
    EXPECT_EQ(text("txtPress_1"), "1013.0");
    EXPECT_EQ(text("txtSignal1_6"), "1013");
    expectWritable();
}

TEST_F(MultipointSave, AGasBoxLeftBlankIsWrittenWithoutANumberAndSortedLast) {
    open();
    // With the gas 1000 blank, the gases behind it move up one column and its own readings go to
    // the last: 900 from cell 176 to 174, and 1013 to 179.
    type("txtRef_1", "");
    click("Command2");
    EXPECT_EQ(written(161), data(5000));
    // The length is given because the text contains zero bytes. The flag stays 0: a blank gas box
    // does not take the gas out of use.
    EXPECT_EQ(written(164), QByteArray("\xff\xff\x00\x00", 4));
    EXPECT_EQ(written(172), data(0));   // gas 3, not in use, now gas 2
    EXPECT_EQ(written(174), data(900)); // gas 1000 at 900 hPa, now gas 4
    EXPECT_EQ(written(179), data(1013));
}

TEST_F(MultipointSave, AFailedCellEndsTheSaveWithoutStoreKeepingTheTypedBoxes) {
    struct Case {
        const char* fault;
        std::function<void(sim::SimModule&)> set;
        QList<int> cells; // written, the failed one last
    };
    // The writing order of the first row: gas 0, pressure 0, then readings 0 to 2. Each fault at
    // the fifth therefore hits cell 172.
    const QList<int> toFifth{160, 165, 170, 171, 172};
    const Case cases[] = {
        {"refusal at the fifth", [](sim::SimModule& m) { m.readOnly[172] = true; }, toFifth},
        {"silence at the fifth", [](sim::SimModule& m) { m.silentAfterFrames = m.framesHeard + 4; }, toFifth},
        {"wrong echo at the first", [this](sim::SimModule&) { module->corruptEchoes = 1; }, {160}},
        {"wrong echo at the fifth",
         [this](sim::SimModule&) {
             module->goodEchoesFirst = 4;
             module->corruptEchoes = 1;
         },
         toFifth},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.fault);
        open();
        prompts.shown.clear();
        // Typed into the last row, 1050 sorts between 1013 or 900 and 1100 and ends in row 2.
        type("txtPress_4", "1050");
        c.set(bus.module(1));
        click("Command2");
        QList<int> cells;
        // Comparing the low byte is enough, as the table's cells 160 to 194 are all below 256.
        for (const QByteArray& f : framesOf(19))
            if (cells.isEmpty() || cells.last() != std::uint8_t(f.at(2))) // tries of one frame count once
                cells << std::uint8_t(f.at(2));
        EXPECT_EQ(cells, c.cells);
        EXPECT_FALSE(writes().contains(store()));
        EXPECT_EQ(bus.module(1).storeCount, 0);
        ASSERT_EQ(prompts.shown.size(), 1);
        EXPECT_EQ(prompts.shown.first().text, "Writing to the module failed.");
        // The sort comes before the first write and is not undone when a write fails.
        EXPECT_EQ(text("txtPress_2"), "1050"); // sorted, as typed
        EXPECT_EQ(text("txtPress_4"), "3276.7");
        expectWritable();
        EXPECT_FALSE(coreState().Busy);
        // The faults are taken away before the next round, whose open() has to read the table
        // undisturbed.
        bus.module(1).readOnly.clear();
        bus.module(1).silentAfterFrames = -1;
        module->corruptEchoes = 0;
        module->goodEchoesFirst = 0;
    }
}

TEST_F(MultipointSave, IsRefusedBeforeAnyWriteWhileACellIsUnreadOrABoxCannotBeWritten) {
    struct Case {
        const char* what;
        std::set<std::uint16_t> silent;
        const char* box;
        const char* typed;
        const char* message;
    };
    // 177 is the reading of gas 2 at pressure 1, and 166 is pressure 1. Of the typed values,
    // 3276.8 hPa is 32768 tenths and the gas 32768 is one above the highest a cell holds.
    const Case cases[] = {
        {"unread reading",
         {177},
         nullptr,
         nullptr,
         "Part of the table could not be read from the module, so it is not saved. Close the window and open "
         "it again."},
        {"unread pressure",
         {166},
         nullptr,
         nullptr,
         "Part of the table could not be read from the module, so it is not saved. Close the window and open "
         "it again."},
        {"pressure beyond the cell",
         {},
         "txtPress_0",
         "3276.8",
         "A box of the table holds no number, or a value too large for the module. Correct it and save "
         "again."},
        {"gas beyond the cell",
         {},
         "txtRef_1",
         "32768",
         "A box of the table holds no number, or a value too large for the module. Correct it and save "
         "again."},
        {"reading without a number",
         {},
         "txtSignal1_3",
         "",
         "A box of the table holds no number, or a value too large for the module. Correct it and save "
         "again."},
        {"gas that is no number",
         {},
         "txtRef_1",
         "x",
         "A box of the table holds no number, or a value too large for the module. Correct it and save "
         "again."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        bus.module(1).silentCells = c.silent;
        open();
        // Silent during the opening only, so the refusal comes from the values left unread and not
        // from a module that fails during the save.
        bus.module(1).silentCells.clear();
        prompts.shown.clear();
        // That it is still in row 1 afterwards shows that a refused table is not even sorted.
        type("txtPress_1", "500"); // would sort first
        if (c.box)
            type(c.box, c.typed);
        click("Command2");
        EXPECT_TRUE(writes().isEmpty());
        ASSERT_EQ(prompts.shown.size(), 1);
        EXPECT_EQ(prompts.shown.first().text, c.message);
        EXPECT_EQ(text("txtPress_1"), "500");
        if (c.box) {
            EXPECT_EQ(text(c.box), c.typed);
        }
        expectWritable();
    }
    EXPECT_EQ(bus.module(1).storeCount, 0);
}

TEST_F(MultipointSave, DecimalsCode255ShowsTensAndSavesTheTypedValueByTen) {
    // Set before open(), which formats the boxes by it.
    irState().IrDecimals = 255;
    open();
    EXPECT_EQ(text("txtRef_1"), "10000");
    type("txtRef_1", "12345");
    click("Command2");
    // 12345 / 10 = 1234.5, a tie that goes to the even 1234. It still lies between the other gases
    // in use, so the column stays 1.
    EXPECT_EQ(written(161), data(1234)); // 1234.5 rounded half to even
    EXPECT_EQ(irState().IrDecimals, 255);
}

TEST_F(MultipointSave, ReadingBoxesFollowTheirGasAndPressureOutsideFactoryMode) {
    open();
    EXPECT_TRUE(enabled("txtSignal1_6"));
    EXPECT_FALSE(enabled("txtSignal1_3")); // gas 3 not in use
    EXPECT_FALSE(enabled("txtPress_3"));
    click("Check2_1");
    EXPECT_FALSE(enabled("txtPress_1"));
    // Row 1 holds the boxes 5 to 9, and they are locked together with their pressure.
    for (int g = 0; g < 5; ++g)
        EXPECT_FALSE(enabled(modulewindow::ElementName("txtSignal1", 5 + g))) << g;
    // No focus event is sent, so the text stays and column 2 counts as a gas without a number when
    // the next click updates the boxes.
    type("txtRef_2", "abc");
    click("cbRefGasOnOff_0"); // off: column 0 goes, column 2 has no number
    EXPECT_FALSE(enabled("txtRef_0"));
    EXPECT_FALSE(enabled("txtSignal1_0"));
    EXPECT_FALSE(enabled("txtSignal1_2"));
    EXPECT_TRUE(enabled("txtSignal1_1"));

    // Factory mode has to be set before the dialog is opened again. The same clicks then lock no
    // reading box.
    coreState().FactoryMode = true;
    open();
    click("Check2_1");
    type("txtRef_2", "abc");
    click("cbRefGasOnOff_0");
    for (int k = 0; k < 25; ++k)
        EXPECT_TRUE(enabled(modulewindow::ElementName("txtSignal1", k))) << k;
}

TEST_F(MultipointSave, FocusMarksTheBoxCatchFillsAndLeavingReformatsOrRestores) {
    // With two decimals the gas 1000 shows as 10.00 and the reading 900 as 9.00, the values the
    // cases at the end return to.
    irState().IrDecimals = 2;
    open();
    dialog->ReadLiveValues();
    const QString concentration = text("Text10");
    const QString pressure = text("Text1");
    const QString first = text("txtSignal1_0");
    // Command3 copies a live value into the box that had the focus last, so without one it changes
    // nothing.
    click("Command3"); // nothing had the focus yet
    EXPECT_EQ(text("txtSignal1_0"), first);
    EXPECT_EQ(text("txtPress_0"), "1013.0");

    // A reading box takes the live concentration, a pressure box the live pressure. The red text
    // marks the box that will be filled.
    focus("txtSignal1_7");
    EXPECT_EQ(colour("txtSignal1_7"), QColor(Qt::red));
    click("Command3");
    EXPECT_EQ(text("txtSignal1_7"), concentration);
    focus("txtPress_2");
    EXPECT_EQ(colour("txtPress_2"), QColor(Qt::red));
    EXPECT_EQ(colour("txtSignal1_7"), QColor(Qt::black));
    click("Command3");
    EXPECT_EQ(text("txtPress_2"), pressure);
    EXPECT_EQ(text("txtSignal1_7"), concentration);
    const QColor gasColour = colour("txtRef_1");
    // Gas boxes take no live value, so the mark stays at the pressure box entered before.
    focus("txtRef_1");
    EXPECT_EQ(colour("txtRef_1"), gasColour);
    EXPECT_EQ(colour("txtPress_2"), QColor(Qt::red));

    struct Case {
        const char* box;
        const char* typed;
        const char* shown;
    };
    // A number is formatted anew, with spaces and a decimal comma accepted. Other text brings back
    // the value read from the module: 10.00, not the 12.30 typed just before. Gas and pressure may
    // be left blank, a reading may not.
    const Case cases[] = {
        {"txtRef_1", "12.3", "12.30"},         {"txtRef_1", "abc", "10.00"}, {"txtRef_1", "", ""},
        {"txtPress_0", "950", "950.0"},        {"txtPress_0", " ", ""},      {"txtSignal1_6", "", "9.00"},
        {"txtSignal1_6", "1 234,5", "1234.50"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.box) + " " + c.typed);
        leave(c.box, c.typed);
        EXPECT_EQ(text(c.box), c.shown);
    }
}

TEST_F(MultipointSave, CloseLocksInMultipointAndTheOpenerShowsLockClosingByTheFrameLeavesItAlone) {
    struct Case {
        std::uint8_t kind;
        const char* button;
        bool lockBefore;
        bool lockAfter;
        const char* text25;
    };
    // The Close button sets the lock by the mode, on for kind 90 and off for kind 170. Closing by
    // the frame keeps it. The third case follows one that left the pressure in Text25, the fourth
    // must replace it by the lock.
    const Case cases[] = {{90, "cmdClose", false, true, "Lock"},
                          {170, "cmdClose", true, false, "1013.2"},
                          {90, nullptr, false, false, "1013.2"},
                          {170, nullptr, true, true, "Lock"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.kind) + (c.button ? " Close" : " frame"));
        setMode(255, c.kind);
        ir::newerIrSettings().pressureCompensationLock = c.lockBefore;
        // Acts in place of the modal run, and Run() calls it within the same round, so the
        // reference to c is valid.
        modulewindow::dialogRunner() = [&c](QDialog& d) {
            EXPECT_EQ(d.objectName(), "frmPressAtm");
            if (c.button)
                d.findChild<QPushButton*>(c.button)->click();
            else
                d.reject();
            // The timer must be stopped on either way out, or a tick could start a reading for a
            // dialog that is closing.
            EXPECT_FALSE(d.findChild<QTimer*>("Timer1")->isActive());
            return d.result();
        };
        frmPressAtm::Run(opener);
        EXPECT_EQ(ir::newerIrSettings().pressureCompensationLock, c.lockAfter);
        EXPECT_EQ(opener.findChild<QLineEdit*>("Text25")->text(), c.text25);
        EXPECT_FALSE(coreState().Busy);
    }
}

} // namespace
