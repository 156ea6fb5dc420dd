// The display/recorder module's window on the simulated module, by its control names: the
// screen copy, recording and storage on the module's echo, the format poll and the firmware
// update with a stand-in loader that records its arguments.
#include "data/recorder/DkmFixture.h"

#include "blocks/BlockState.h"
#include "common/EnglishTexts.h"
#include "common/FileFixtures.h"
#include "core/SettingsFile.h"
#include "core/Waits.h"
#include "data/recorder/DkmProgramming.h"
#include "data/recorder/StandInLoader.h"
#include "data/recorder/frmDisplayDKM.h"
#include "link/Commands.h"
#include "modules/base/DialogSeam.h"

#include <QDir>
#include <QFile>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QTimer>

namespace {

class DisplayDkmWindow : public DkmFixture {
protected:
    void SetUp() override {
        DkmFixture::SetUp();
        LoadEnglishTexts();
        modulewindow::dialogRunner() = [](QDialog&) { return int(QDialog::Rejected); };
        sim::loadDemoScreen(dkm());
        dkm().recording = true;
    }
    void TearDown() override {
        window.reset();
        modulewindow::dialogRunner() = nullptr;
        DkmFixture::TearDown();
    }
    void open() {
        window = std::make_unique<frmDisplayDKM>();
        window->setIntervals(5, 5);
        window->show();
    }
    void click(const char* name) {
        auto* b = window->findChild<QPushButton*>(QString::fromLatin1(name));
        ASSERT_TRUE(b) << name;
        b->click();
    }
    QString text(const char* name) const {
        auto* l = window->findChild<QLabel*>(QString::fromLatin1(name));
        return l ? l->text() : QStringLiteral("<none>");
    }
    void copies(int n) {
        const int from = window->screensDrawn();
        EXPECT_TRUE(
            modMain::WaitUntil([&] { return window->screensDrawn() >= from + n; }, std::chrono::seconds(30)));
    }
    std::unique_ptr<frmDisplayDKM> window;
};

TEST_F(DisplayDkmWindow, OpensWithVersionAndStatesThenCopiesTheScreen) {
    bus.dkm().firmware[0] = 2;
    bus.dkm().firmware[1] = 1;
    dkm().firmwarePatch = 7;
    open();
    EXPECT_EQ(text("StatusBar1"), "Firmware version: 2.1.7");
    EXPECT_EQ(text("lblSavingsStatus"), "Zapisy włączone");
    EXPECT_EQ(text("lblMassStorageStatus"), "Zapis/Odczyt");
    copies(1);
    EXPECT_EQ(window->screen().pixel(0, 0), qRgb(0, 0, 0));
    EXPECT_EQ(window->screen().pixel(5, 5), dkm::Background);
    EXPECT_EQ(window->screen().pixel(10, 20), qRgb(0, 0, 0));
    EXPECT_EQ(text("Label1"), "Odczyt cykliczny (2s): ON LINE");
}

TEST_F(DisplayDkmWindow, AMissingScreenKeepsThePictureAndSaysOffLine) {
    open();
    copies(1);
    const QImage before = window->screen();
    // 100 bytes are far short of the 2048 a screen needs, so this answer counts as no screen.
    answerOp(17, QByteArray(100, '\0'));
    ASSERT_TRUE(
        modMain::WaitUntil([&] { return text("Label1").endsWith("OFF LINE"); }, std::chrono::seconds(30)));
    EXPECT_EQ(window->screen(), before);
}

TEST_F(DisplayDkmWindow, RecordingToggleReadsTheStateFirstAndChangesOnlyOnTheEcho) {
    open();
    // The next copy is pushed far away, or its operation 17 frames would mix with the two frames
    // compared below.
    window->setIntervals(100000, 5);
    bus.clearReceived();
    click("Command1");
    // The state is read with operation 9 before the switch. Recording was on, so 51, the word for
    // off, is sent.
    EXPECT_EQ(framesOf(13), (QList<QByteArray>{op(9), op(24, 51)}));
    // The spelling tells which path wrote the label: the echo gives "wylaczone", while a fresh
    // read of the state gives "wyłaczone", as at the end of this test.
    EXPECT_EQ(text("lblSavingsStatus"), "Zapisy wylaczone");
    EXPECT_TRUE(window->copying());

    // Someone switched it on meanwhile: the window sends off again, not on.
    dkm().recording = true;
    bus.clearReceived();
    click("Command1");
    EXPECT_EQ(ops(24), QList<QByteArray>{op(24, 51)});

    // This echo names the right operation but carries 0 instead of the word sent, so the switch
    // counts as refused. Recording is off by now, and the label shows what operation 9 has just
    // read.
    answerOp(24, op(24, 0));
    click("Command1");
    EXPECT_EQ(text("lblSavingsStatus"), "Zapisy wyłaczone") << "the fresh read; no echo, no change";
}

TEST_F(DisplayDkmWindow, AnUnansweredIdentityShowsDashesAndSendsNoToggle) {
    // An empty answer is silence. Without a known state there is no opposite to switch to, so
    // neither button sends its switch.
    answerOp(9, QByteArray());
    open();
    EXPECT_EQ(text("StatusBar1"), "Firmware version: ---");
    EXPECT_EQ(text("lblSavingsStatus"), "---");
    bus.clearReceived();
    click("Command1");
    click("Command2");
    EXPECT_TRUE(ops(24).isEmpty());
    EXPECT_TRUE(ops(25).isEmpty());
}

TEST_F(DisplayDkmWindow, StorageModeSwitchesOnTheEcho) {
    dkm().readOnly = true;
    open();
    EXPECT_EQ(text("lblMassStorageStatus"), "Tylko Odczyt");
    click("Command2");
    // Read-only was on, so 170, the word for read and write, goes out; 85 would switch read-only
    // on. The label written after the echo has its two words the other way round from the one read
    // on opening.
    EXPECT_EQ(ops(25), QList<QByteArray>{op(25, 170)});
    EXPECT_EQ(text("lblMassStorageStatus"), "Odczyt/Zapis");
    EXPECT_FALSE(dkm().readOnly);
}

TEST_F(DisplayDkmWindow, AFormatWhoseCountStallsFailsAndTheScreenCopyResumes) {
    open();
    // The first count, 500, becomes the bar's maximum, and 400 left puts the bar at 100. The same
    // 400 again means no progress, so the format fails at the third poll.
    dkm().formatAnswers = {{1, 500}, {2, 400}, {2, 400}};
    prompts.replies = {Prompter::Reply::Ok};
    click("btnFormat");
    // The first prompt asks for confirmation, the second brings the result.
    ASSERT_TRUE(modMain::WaitUntil([&] { return prompts.shown.size() >= 2; }, std::chrono::seconds(30)));
    EXPECT_EQ(prompts.shown[1].text, "Format Failed!");
    EXPECT_EQ(prompts.shown[1].icon, Prompter::Icon::Error);
    EXPECT_EQ(ops(23).size(), 3);
    auto* bar = window->findChild<QProgressBar*>("ProgressBar1");
    EXPECT_EQ(bar->maximum(), 500);
    EXPECT_EQ(bar->value(), 100);
    EXPECT_FALSE(window->formatting());
    EXPECT_TRUE(window->copying());
}

TEST_F(DisplayDkmWindow, AFormatRunsToItsEndOrIsLeftAlone) {
    open();
    prompts.replies = {Prompter::Reply::Cancel};
    click("btnFormat");
    EXPECT_FALSE(window->formatting());
    prompts.replies = {Prompter::Reply::Ok};
    click("btnFormat");
    // Three prompts by now: the cancelled question, the confirmed one and the result.
    ASSERT_TRUE(modMain::WaitUntil([&] { return prompts.shown.size() >= 3; }, std::chrono::seconds(30)));
    EXPECT_EQ(prompts.shown[2].text, "Format completed succesfully!");
    EXPECT_EQ(window->findChild<QProgressBar*>("ProgressBar1")->value(), 500);
}

TEST_F(DisplayDkmWindow, ASourceButtonWritesBothCellsTellsTheModuleAndReadsThemBack) {
    SimModule& cpu = bus.module(0);
    cpu.setCell(62, {1, 2, 3, 4});
    cpu.setCell(63, {5, 6, 7, 8});
    open();
    window->setIntervals(100000, 5);
    modulewindow::dialogRunner() = [](QDialog&) {
        blockState().SelectedBlock = 9;
        return int(QDialog::Accepted);
    };
    bus.clearReceived();
    click("btnChannel_2");
    QList<QByteArray> sent;
    for (const QByteArray& f : frames())
        if (sent.isEmpty() || sent.last() != f) // tries of an unanswered frame counted once
            sent << f;
    // btnChannel_2 stands for the third byte of cell 62, so its 3 turns into 9 and the other seven
    // bytes go back as read. Both writes come before operation 0, which tells the module, and the
    // two cells are read back after that.
    const QList<QByteArray> expected{bytes({19, 0, 62, 0, 1, 2, 9, 4}), bytes({19, 0, 63, 0, 5, 6, 7, 8}),
                                     bytes({13, 0, 0, 0, 0, 0, 0, 0}), bytes({17, 0, 62, 0, 0, 0, 0, 0}),
                                     bytes({17, 0, 63, 0, 0, 0, 0, 0})};
    ASSERT_GE(sent.size(), expected.size());
    EXPECT_EQ(sent.mid(0, expected.size()), expected);
    EXPECT_EQ(cpu.cell(62), (sim::Cell{1, 2, 9, 4}));
    EXPECT_FALSE(blockState().BlockTable[NoBlock].Active) << "the picker offers no none";
    EXPECT_TRUE(window->copying());
    EXPECT_TRUE(prompts.shown.isEmpty());
}

TEST_F(DisplayDkmWindow, SourcesNotReadWholeAreNeverWritten) {
    bus.module(0).setCell(62, {1, 2, 3, 4});
    // Cell 62 answers and cell 63 does not. One unread half is enough to hold back both writes,
    // since its bytes are unknown and a write would replace them.
    bus.module(0).silentCells = {63};
    open();
    modulewindow::dialogRunner() = [](QDialog&) {
        blockState().SelectedBlock = 9;
        return int(QDialog::Accepted);
    };
    bus.clearReceived();
    click("btnChannel_0");
    EXPECT_TRUE(framesOf(19).isEmpty());
    EXPECT_TRUE(ops(0).isEmpty());
    EXPECT_EQ(prompts.shown.last().text, "The settings could not be saved: the analyser did not answer.");
    EXPECT_EQ(bus.module(0).cell(62), (sim::Cell{1, 2, 3, 4}));
}

// The update with a stand-in loader in the data folder.
class Programming : public DisplayDkmWindow {
protected:
    void SetUp() override {
        DisplayDkmWindow::SetUp();
        const QDir folder(dataFolder.path());
        // The blanks in the folder and file names check that the path reaches the loader as one
        // argument.
        firmware = folder.filePath("new firmware/dkm 2.hex");
        fake.install();
        ASSERT_TRUE(QDir().mkpath(folder.filePath("new firmware")));
        writeTestFile(firmware, ":00000001FF\r\n");
        linkState().ComPort = QStringLiteral("ttyS3");
    }
    void TearDown() override {
        fake.letEnd();
        modMain::WaitUntil([] { return !linkState().PortLentOut; }, std::chrono::seconds(30));
        DisplayDkmWindow::TearDown();
    }
    void setLoader(const QString& path) {
        ASSERT_TRUE(modMain::SaveIniValues("ModulDKM", {{"FlashLoader", path}}));
    }
    static Prompter::FileChoice chosen(const QString& path) { return {Prompter::FileOutcome::Chosen, path}; }
    QStringList texts() const {
        QStringList out;
        for (const auto& s : prompts.shown)
            out << s.text;
        return out;
    }

    // Members are built in this order: dataFolder comes from the base class, fake takes its path,
    // and the two references below bind to strings inside fake.
    StandInLoader fake{dataFolder.path()};
    const QString& loader = fake.program;
    const QString& record = fake.arguments;
    QString firmware;
};

TEST_F(Programming, TheLoaderGetsItsArgumentsAndThePortStaysClosedUntilItEnds) {
    setLoader(loader);
    open();
    prompts.fileChoices = {chosen(firmware)};
    click("btnProgMode");
    EXPECT_EQ(ops(32).size(), 1);
    EXPECT_TRUE(dkm().programming);
    EXPECT_EQ(texts().last(), "ok, False");
    EXPECT_FALSE(window->copying());
    // A file that appears wakes no event loop: a timer looks for it.
    QTimer look;
    look.start(10);
    // The record can exist before anything is written to it, hence the size check.
    ASSERT_TRUE(modMain::WaitUntil([&] { return QFile::exists(record) && QFile(record).size() > 0; },
                                   std::chrono::seconds(30)));
    look.stop();
    QFile f(record);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    // The record holds one argument a line, so a path split at its blanks would show up as extra
    // items.
    EXPECT_EQ(QString::fromUtf8(f.readAll()).split(u'\n', Qt::SkipEmptyParts),
              dkm::LoaderArguments("/dev/ttyS3", firmware));

    // While the loader runs, no command opens the port.
    ASSERT_TRUE(linkState().PortLentOut);
    bus.clearReceived();
    modRozkazy::ReadCell(1);
    EXPECT_TRUE(linkState().NoAnswer);
    EXPECT_TRUE(frames().isEmpty());

    fake.letEnd();
    ASSERT_TRUE(modMain::WaitUntil([] { return !linkState().PortLentOut; }, std::chrono::seconds(30)));
    modRozkazy::ReadCell(1);
    EXPECT_FALSE(linkState().NoAnswer);
}

TEST_F(Programming, WithoutALoaderTheUserIsAskedAndNoneChosenSaysNotInstalled) {
    open();
    const QString notExecutable = QDir(dataFolder.path()).filePath("readme.txt");
    writeTestFile(notExecutable, "text");
    // The file exists but cannot be executed, which is not enough for a loader. The firmware is
    // then not asked for, hence a single file dialog.
    prompts.fileChoices = {chosen(notExecutable)};
    click("btnProgMode");
    ASSERT_EQ(prompts.shown.size(), 2);
    EXPECT_TRUE(texts()[0].startsWith("Nie udalo sie wykryc"));
    EXPECT_TRUE(texts()[1].startsWith("Prosze zainstalowac program"));
    EXPECT_EQ(prompts.fileDialogs.size(), 1);
    EXPECT_TRUE(ops(32).isEmpty());
    EXPECT_FALSE(linkState().PortLentOut);

    // Cancelled: the error report of the cancelled dialog, nothing sent.
    prompts.shown.clear();
    click("btnProgMode");
    EXPECT_TRUE(texts().last().contains("ProgrammingDKM"));
    EXPECT_TRUE(ops(32).isEmpty());

    // A loader chosen in the dialog is kept for the next time.
    prompts.fileChoices = {chosen(loader), chosen(firmware)};
    click("btnProgMode");
    EXPECT_EQ(modMain::ReadIniValue("ModulDKM", "FlashLoader", ""), loader);
    EXPECT_EQ(ops(32).size(), 1);
}

TEST_F(Programming, AMissingFirmwareOrARefusingModuleStartsNothing) {
    setLoader(loader);
    open();
    prompts.fileChoices = {chosen(QDir(dataFolder.path()).filePath("gone.hex"))};
    click("btnProgMode");
    EXPECT_EQ(texts().last(), "Prosze wskazac wlasciwy plik firmware (*.hex).");
    EXPECT_TRUE(ops(32).isEmpty());

    // The module answers, but not with its programming code, so the port is not lent and no loader
    // records its arguments.
    answerOp(32, op(0));
    prompts.fileChoices = {chosen(firmware)};
    click("btnProgMode");
    EXPECT_TRUE(texts().last().startsWith("ERROR!"));
    EXPECT_FALSE(linkState().PortLentOut);
    EXPECT_FALSE(QFile::exists(record));
}

} // namespace
