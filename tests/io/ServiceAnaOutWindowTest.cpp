// The analogue-output calibration window, offscreen, through its named controls.
#include "io/OutputsFixture.h"

#include "SimMainSettings.h"
#include "io/frmServiceAnaOut.h"
#include "link/DetectionHooks.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTest>

namespace {

// Fixture for one calibration window on the simulated bus. A test first fits a CPU or calls
// moduleMode(), then calls open(), because the window reads its values while it loads. After that
// it works the controls by name and checks the frames, the simulated memory and the prompts.
class ServiceWindow : public OutputsFixture {
protected:
    void SetUp() override {
        OutputsFixture::SetUp();
        coreState().ServiceMode = true;
    }
    // The window goes before the base fixture takes down the state it works on. The QPointer turns
    // null when the window is deleted earlier, and the delete here then does nothing.
    void TearDown() override {
        delete window.data();
        OutputsFixture::TearDown();
    }
    // Loading causes traffic of its own, so the logs of frames, written bytes and prompts are
    // emptied after show(). Later checks then see just what the test's own actions caused.
    frmServiceAnaOut& open() {
        window = new frmServiceAnaOut;
        window->show();
        bus.clearReceived();
        simLine->written.clear();
        prompts.shown.clear();
        return *window;
    }
    // Call before open(). The simulated module and the link state have to agree, so type 255 is
    // set on both sides.
    void moduleMode() {
        bus.module(0).type = 255;
        bus.aoModule().present = true;
        LinkState& s = linkState();
        s.AoModuleMode = true;
        s.NoAnswer = false;
        s.ModuleType = 255;
    }
    // EXPECT is used because a fatal assertion cannot stand in a function that returns a value. A
    // wrong name is reported, and null still goes back to the caller.
    template <typename Control> Control* control(const char* name) const {
        Control* found = window->findChild<Control*>(QString::fromLatin1(name));
        EXPECT_NE(found, nullptr) << name;
        return found;
    }
    // Selecting the old text makes the typed keys replace it. Key events also raise textEdited(),
    // which setText() does not emit.
    static void retype(QLineEdit* box, const QString& typed) {
        box->setFocus();
        box->selectAll();
        QTest::keyClicks(box, typed);
    }
    QPointer<frmServiceAnaOut> window;
};

TEST_F(ServiceWindow, LockBoxAndUnitMaxima) {
    sim::SimModule& cpu = fitCpu();
    frmServiceAnaOut& w = open();
    QCheckBox* locked = control<QCheckBox>("Check2_0");
    QSpinBox* arrows = control<QSpinBox>("UpDown1_0");
    QComboBox* unit = control<QComboBox>("Combo2_0");
    EXPECT_EQ(unit->currentText(), QStringLiteral("Digs"));
    EXPECT_EQ(arrows->maximum(), 4095);
    locked->click();
    EXPECT_TRUE(w.Text5[0]->isVisible());
    EXPECT_FALSE(w.btnChannel[0]->isVisible());
    // The fourth key would make 5000, so the box falls back to 4095 during typing, before Return
    // is pressed.
    retype(w.Text5[0], QStringLiteral("5000"));
    EXPECT_EQ(w.Text5[0]->text(), QStringLiteral("4095")); // above the maximum
    EXPECT_TRUE(framesOf(10).size() == 1);                 // only the click's lock (value 0) so far
    // Return is what sends the value. 4095 is 0x0FFF and travels low byte first as 0xFF, 0x0F; the
    // lock cell then holds the frame's bytes from 129 on.
    QTest::keyClick(w.Text5[0], Qt::Key_Return);
    EXPECT_EQ(framesOf(10).last(), bytes({10, 0, 0, 129, 0xFF, 0x0F, 0, 0}));
    EXPECT_EQ(cpu.cell(0, sim::LockMemoryType), (sim::Cell{129, 0xFF, 0x0F, 0}));

    // mV/uA: 10000 on the 0..10 V range, 5000 on 0..5 V; a current frame reaches 20000.
    unit->setCurrentIndex(0);
    // setCurrentIndex() does not emit activated(), which Qt sends for a user's choice, so the
    // signal is emitted by hand.
    emit unit->activated(0);
    EXPECT_EQ(arrows->maximum(), 10000);
    control<QRadioButton>("Option0_0")->setChecked(true);
    // The unit is the same but the range has changed. Activating it again brings the maximum down
    // from 10000 to 5000.
    emit unit->activated(0);
    EXPECT_EQ(arrows->maximum(), 5000);
    QComboBox* currentUnit = control<QComboBox>("Combo2_4");
    currentUnit->setCurrentIndex(0);
    emit currentUnit->activated(0);
    EXPECT_EQ(control<QSpinBox>("UpDown1_4")->maximum(), 20000);

    // Capture takes the lock value as the low point.
    control<QPushButton>("Command7_0")->click();
    EXPECT_EQ(w.Text1[0]->text(), w.Text5[0]->text());
}

// Tests both sides of the 16-bit limit: 65536 is refused with nothing written, 65535 is saved.
TEST_F(ServiceWindow, ModuleModeChecksPointsBeforeWriting) {
    moduleMode();
    frmServiceAnaOut& w = open();
    EXPECT_TRUE(w.frmTimeLock->isVisible());
    w.Text2[0]->setText(QStringLiteral("65536"));
    control<QPushButton>("Command3")->click();
    EXPECT_TRUE(simLine->written.isEmpty());
    // last() needs a non-empty list, so the test stops here if no prompt came.
    ASSERT_FALSE(prompts.shown.isEmpty());
    EXPECT_EQ(prompts.shown.last().text, "The calibration settings were not saved.");
    w.Text2[0]->setText(QStringLiteral("65535"));
    control<QPushButton>("Command3")->click();
    // 65535 is 0xFFFF, so bytes 2 and 3 of the module's memory both become 255.
    EXPECT_EQ(bus.aoModule().memory[2], 255);
    EXPECT_EQ(bus.aoModule().memory[3], 255);
    for (const QByteArray& f : simLine->written)
        EXPECT_EQ(f.size(), 5);
    EXPECT_EQ(prompts.shown.last().text, "The calibration settings have been saved.");
}

// The simulated module answers the same lock properly, then with a wrong byte, then not at all.
// The first answer must raise no prompt, so that the later ones can be put down to the changed
// answer.
TEST_F(ServiceWindow, ModuleLockReportsAMissingOrWrongAnswer) {
    moduleMode();
    frmServiceAnaOut& w = open();
    control<QCheckBox>("Check2_0")->click();
    EXPECT_EQ(simLine->written.last(), bytes({1, 0, 0, 0, 10}));
    EXPECT_TRUE(prompts.shown.isEmpty());
    bus.aoModule().lockAnswer = sim::SimAoModule::LockAnswer::WrongByte0;
    // Return in the lock box sends the lock again without touching the tick box.
    QTest::keyClick(w.Text5[0], Qt::Key_Return);
    EXPECT_EQ(prompts.shown.last().text, "The analogue-output module did not take the lock.");
    bus.aoModule().lockAnswer = sim::SimAoModule::LockAnswer::Silent;
    QTest::keyClick(w.Text5[0], Qt::Key_Return);
    EXPECT_EQ(prompts.shown.last().text, "The analogue-output module does not answer.");
}

// 40000 is above the signed 16-bit limit of 32767 and is refused before a write goes out, while -5
// fits.
TEST_F(ServiceWindow, CpuPathRefusesAnXValueThatDoesNotFit) {
    sim::SimModule& cpu = fitCpu();
    frmServiceAnaOut& w = open();
    w.Text3[0]->setText(QStringLiteral("40000"));
    control<QPushButton>("Command3")->click();
    EXPECT_TRUE(writes().isEmpty());
    EXPECT_EQ(prompts.shown.last().text, "The calibration settings were not saved.");
    w.Text3[0]->setText(QStringLiteral("-5"));
    control<QPushButton>("Command3")->click();
    // In two's complement -5 is 0xFFFB, whose low byte 0xFB lands first in cell 81.
    EXPECT_EQ(cpu.cell(81)[0], 0xFB);
    // Two presses but one store: the refused save must not count.
    EXPECT_EQ(cpu.storeCount, 1);
}

TEST_F(ServiceWindow, UnreadCpuValuesRefuseTheSave) {
    sim::SimModule& cpu = fitCpu();
    // Set before open(), since the missed read has to happen while the window loads.
    bus.script = sim::leaveUnanswered(17, 84);
    frmServiceAnaOut& w = open();
    EXPECT_EQ(w.Text1[1]->text(), QStringLiteral("---"));
    // Answers are back before the save, so the refusal comes from the value missed earlier and not
    // from a silent link.
    bus.script = nullptr;
    control<QPushButton>("Command3")->click();
    EXPECT_TRUE(writes().isEmpty());
    EXPECT_EQ(prompts.shown.last().title, "Analogue outputs calibration");
    EXPECT_EQ(prompts.shown.last().text,
              "The calibration settings were not all read, so nothing is saved. Refresh them first.");
    EXPECT_EQ(cpu.storeCount, 0);
}

TEST_F(ServiceWindow, OutputModeOnType144AndTwoFrames) {
    sim::SimModule& cpu = fitCpu(144);
    frmServiceAnaOut& w = open();
    EXPECT_TRUE(w.frmFluvan->isVisible());
    EXPECT_FALSE(w.frmPinLayout->isVisible());
    int frames = 0;
    for (QGroupBox* frame : w.frmOut1)
        frames += frame->isVisible();
    EXPECT_EQ(frames, 2);
    // One click both writes the mode, turning the four bytes of cell 79 to 1, and stores it once.
    control<QRadioButton>("optFluvan_1")->click();
    EXPECT_EQ(cpu.cell(79), (sim::Cell{1, 1, 1, 1}));
    EXPECT_EQ(cpu.storeCount, 1);
}

TEST_F(ServiceWindow, AnOutputModeTheCpuDidNotTakeIsReportedAndTheOptionShowsWhatItHolds) {
    sim::SimModule& cpu = fitCpu(144);
    struct Case {
        const char* fault;
        std::function<void()> apply;
        const char* checked; // the option the window shows afterwards
        bool reported;
    };
    const Case cases[] = {
        {"none", [] {}, "optFluvan_1", false},
        {"writes acknowledged, old values kept", [&cpu] { cpu.readOnly[79] = true; }, "optFluvan_0", true},
        // Neither written nor read: the option shows the mode last read.
        {"cell silent", [&cpu] { cpu.silentCells.insert(79); }, "optFluvan_0", true},
    };
    for (const Case& c : cases) {
        cpu.setCell(79, {0, 0, 0, 0});
        open();
        // The fault starts after open(), so the window has already read mode 0 and has a last-read
        // mode to fall back on.
        c.apply();
        control<QRadioButton>("optFluvan_1")->click();
        EXPECT_TRUE(control<QRadioButton>(c.checked)->isChecked()) << c.fault;
        // The string_view makes this a comparison of text; two char pointers would compare
        // addresses.
        EXPECT_EQ(cpu.cell(79)[0], c.checked == std::string_view("optFluvan_1") ? 1 : 0) << c.fault;
        if (c.reported) {
            ASSERT_EQ(prompts.shown.size(), 1) << c.fault;
            EXPECT_EQ(prompts.shown[0].text, "The calibration settings were not saved.");
        } else {
            EXPECT_TRUE(prompts.shown.isEmpty()) << c.fault;
        }
        // Busy has to be released on the failing paths as well.
        EXPECT_FALSE(coreState().Busy) << c.fault;
        // Deleted within the loop, because the next open() overwrites the pointer and would leak
        // this window.
        delete window.data();
        cpu.readOnly.clear();
        cpu.silentCells.clear();
    }
}

TEST_F(ServiceWindow, ClosingReleasesTheCpuLocksAndKeepsTheLockTime) {
    sim::SimModule& cpu = fitCpu();
    // Non-zero bytes beforehand, so that zeros after closing prove that the cell was written.
    cpu.setCell(100, {9, 9, 9, 9});
    // Saved before open(). The window shows 10 in spite of the 300, and closing writes that 10
    // over it.
    modMain::SaveIniValue(QStringLiteral("AnaOutIso"), QStringLiteral("LockDIG"), QStringLiteral("300"));
    frmServiceAnaOut& w = open();
    EXPECT_EQ(w.LockTime(), 10);
    control<QPushButton>("CancelButton")->click();
    EXPECT_EQ(cpu.cell(100), (sim::Cell{0, 0, 0, 0}));
    EXPECT_EQ(modMain::ReadIniValue(QStringLiteral("AnaOutIso"), QStringLiteral("LockDIG"), QString()),
              QStringLiteral("10"));
}

TEST_F(ServiceWindow, DefaultsAreNotImplemented) {
    fitCpu();
    open();
    control<QPushButton>("Command2")->click();
    ASSERT_EQ(prompts.shown.size(), 1);
}

} // namespace
