// The live results window, offscreen, against the simulated CPU: reading, recording, the block
// picker, the file dialog and the settings it keeps.
#include "ResultsLines.h"
#include "ResultsWindowFixture.h"
#include "blocks/BlockCatalogue.h"
#include "common/QtPrinters.h"
#include "data/results/frmResults.h"
#include "modules/base/WindowCaptions.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLocale>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>

#include <memory>

namespace {

using modulewindow::ElementName;

// Drives a real results window against the simulated module. A test writes settings first, since
// open() builds the window that reads them, then lets passes run and compares the frames sent, the
// texts shown and the file recorded. The clock stands still unless a test moves it, which makes
// the time in file names and data lines predictable.
class ResultsWindow : public ResultsWindowFixture {
protected:
    void SetUp() override {
        ResultsWindowFixture::SetUp();
        SimModule& cpu = bus.module(0);
        // A block's description starts at cell 4 times its number, so Tgas, block 18, has cell 72.
        // The third byte holds the decimals in its low three bits and the unit above them: 2 + 8 *
        // 1 = 10 means two decimals and unit 1.
        cpu.setCell(4 * 0, {0, 0, 2 + 8 * 1, 0}, 5);  // O2: two decimals, %
        cpu.setCell(4 * 18, {0, 0, 1 + 8 * 2, 0}, 5); // Tgas: one decimal, degrees
        // Raw values carry no decimal point: 2095 with two decimals shows as 20.95, and 1855 below
        // with one decimal as 185.5.
        cpu.blockValues[0] = {2095, 0};
        cpu.blockValues[3] = {35, 5}; // CO reported in error 5
        cpu.blockValues[18] = {1855, 0};
        // As the connection left it.
        modBlock::CheckBlockAvaliable(false);
    }

    void TearDown() override {
        // The window goes before the state and hooks it works with are reset.
        window.reset();
        ResultsWindowFixture::TearDown();
    }

    // The settings of a window that reads O2, CO and Tgas in channels 0, 2 and 5 and records
    // channels 0 and 5 into r.csv.
    void threeBlocks() {
        // Channels left out of the settings have no block. Channel 2 is read but has no mark,
        // which lets a test tell reading from recording.
        settings("[Results]\r\ncmbResults_0=0\r\ncmbResults_2=3\r\ncmbResults_5=18\r\nchkSave_0=1\r\n"
                 "chkSave_5=1\r\nSaveFile=" +
                 recordingPath().toUtf8() + "\r\n");
    }

    frmResults& open() {
        // The window gets a function that reads the member on each call, not a copy of the time,
        // so a change to clock would reach an open window.
        window = std::make_unique<frmResults>(nullptr, [this] { return clock; });
        window->setPollInterval(10);
        window->show();
        return *window;
    }

    void passes(int n) { waitForPasses(*window, n); }

    QString value(int n) { return text(*window, ElementName("Label2", n)); }
    QStringList values() {
        QStringList out;
        for (int n = 0; n < 10; ++n)
            out << value(n);
        return out;
    }
    // Visibility is taken relative to the window, so the answer concerns the control's own state
    // even if the window itself is hidden.
    bool shown(const char* name) { return control(*window, name)->isVisibleTo(window.get()); }
    // Command 11 asks for one block, whose number is the third byte. The address byte stays 0, as
    // for the module in slot 0.
    static QByteArray read(int block) { return bytes({11, 0, block, 0, 0, 0, 0, 0}); }

    QString recordingPath() const { return dataFolder.filePath("r.csv"); }
    QString dataLine(const QStringList& texts) const { return ResultsDataLine(clock, texts); }
    // The recording opens with an empty line, which SkipEmptyParts drops along with the end after
    // the last line break. Index 0 is therefore the header. Tests that care about the leading
    // break look at the raw bytes.
    QStringList fileLines(const QString& path) const {
        return QString::fromUtf8(readTestFile(path)).split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
    }

    QDateTime clock{QDate(2026, 12, 14), QTime(9, 5, 0)};
    std::unique_ptr<frmResults> window;
};

TEST_F(ResultsWindow, EachChosenBlockIsOneCommandAndTheMarkedOnesAreRecorded) {
    threeBlocks();
    open();
    bus.clearReceived();
    passes(1);
    // Requests follow the channel order 0, 2, 5, which gives blocks 0, 3, 18. The seven channels
    // without a block cost no frame.
    EXPECT_EQ(frames(), (QList<QByteArray>{read(0), read(3), read(18)}));
    EXPECT_EQ(values(),
              (QStringList{"20.95", "---", "E-05", "---", "---", "185.5", "---", "---", "---", "---"}));
    passes(1);
    // Split without skipping, the file shows its exact frame: an empty part before the header, one
    // line for each of the two passes, and an empty part after the final break. CO is missing
    // because its channel is not marked.
    EXPECT_EQ(QString::fromUtf8(readTestFile(recordingPath())).split("\r\n"),
              (QStringList{"", "\"Time\";\"O2\";\"Tgas\";", dataLine({"20.95", "185.5"}),
                           dataLine({"20.95", "185.5"}), ""}));
    EXPECT_TRUE(statusPanels.contains("2: Results recording"));
    for (const char* name : {"Text1", "Label3", "Combo2", "Command2"})
        EXPECT_TRUE(shown(name)) << name;
    EXPECT_EQ(text(*window, "Text1"), recordingPath());
    EXPECT_EQ(text(*window, "btnChannel_5"), "Tgas");
    EXPECT_EQ(text(*window, "btnChannel_1"), "---");

    const int menus = menuRefreshes;
    control<QPushButton>(*window, "Command1")->click();
    EXPECT_FALSE(window->isVisible());
    bus.clearReceived();
    // Several poll intervals long, so a timer still running after the close would have sent
    // something.
    modMain::WaitMs(50);
    EXPECT_TRUE(frames().isEmpty());
    // Closing leaves the channel choices in the settings file, including those the test never
    // wrote: an empty channel is stored as 255 and an unmarked one as 0.
    for (const auto& [key, expected] :
         std::initializer_list<std::pair<const char*, const char*>>{{"cmbResults_0", "0"},
                                                                    {"cmbResults_1", "255"},
                                                                    {"cmbResults_2", "3"},
                                                                    {"cmbResults_5", "18"},
                                                                    {"chkSave_0", "1"},
                                                                    {"chkSave_2", "0"},
                                                                    {"chkSave_5", "1"},
                                                                    {"ReadOuts", "0"}})
        EXPECT_EQ(modMain::ReadIniValue("Results", key, "missing"), expected) << key;
    EXPECT_EQ(modMain::ReadIniValue("Results", "SaveFile", {}), recordingPath());
    // The window session ended.
    EXPECT_GT(menuRefreshes, menus);
    EXPECT_GT(statusBarRefreshes, 0);
}

TEST_F(ResultsWindow, WhileLinesCannotBeWrittenTheStatusSaysTheyAreLostUntilOneGoesThrough) {
    // The folder does not exist yet, so the file cannot be created until the test makes the
    // folder.
    const QString path = dataFolder.filePath("later/r.csv");
    settings("[Results]\r\ncmbResults_0=0\r\nchkSave_0=1\r\nSaveFile=" + path.toUtf8() + "\r\n");
    open();
    // Three failing passes are needed to show that the message box is not repeated with every lost
    // line.
    passes(3);
    ASSERT_FALSE(statusPanels.isEmpty());
    EXPECT_EQ(statusPanels.last(), "2: Recording failed: result lines are being lost");
    EXPECT_FALSE(statusPanels.contains("2: Results recording"));
    // The box comes once; the panel keeps saying it.
    EXPECT_EQ(prompts.shown.size(), 1);
    ASSERT_TRUE(QDir(dataFolder.path()).mkdir("later"));
    passes(1);
    EXPECT_EQ(statusPanels.last(), "2: Results recording");
    const QStringList lines = fileLines(path);
    // A lower bound, because the count of passes that ran after the folder appeared is not fixed.
    // The header must come first even though earlier lines were lost.
    ASSERT_GE(lines.size(), 2);
    EXPECT_EQ(lines[0], "\"Time\";\"O2\";");
    for (const QString& line : lines.mid(1))
        EXPECT_EQ(line, dataLine({"20.95"}));
}

TEST_F(ResultsWindow, WithoutBlocksNothingIsSentAndWithoutMarksNothingRecorded) {
    open();
    bus.clearReceived();
    passes(2);
    EXPECT_TRUE(frames().isEmpty());
    EXPECT_EQ(values(), QStringList(10, "---"));
    for (const char* name : {"Text1", "Label3", "Combo2", "Command2"})
        EXPECT_FALSE(shown(name)) << name;
    // The default file, in the data folder, is never made.
    EXPECT_EQ(text(*window, "Text1"), dataFolder.filePath("Results_20261214_09.05.csv"));
    // Only plain files are listed here, so the results subfolder checked next does not count
    // against the empty list.
    EXPECT_EQ(QDir(dataFolder.path()).entryList(QDir::Files), QStringList{});
    EXPECT_TRUE(QDir(dataFolder.filePath("results")).exists());
}

TEST_F(ResultsWindow, TheBlockPickerChoosesAChannelBlockAndOffersNone) {
    settings("[Results]\r\nSaveFile=" + recordingPath().toUtf8() + "\r\n");
    open();
    // Stands in for the user at the modal picker: the runner is called in place of the dialog's
    // own loop, selects the radio button named after the block and confirms. If the picker does
    // not offer that block the runner returns Rejected, the channel keeps its block and the check
    // after the call fails.
    const auto pick = [this](int block) {
        modulewindow::dialogRunner() = [block](QDialog& picker) {
            picker.show();
            QRadioButton* option = picker.findChild<QRadioButton*>(QStringLiteral("test_%1").arg(block));
            if (!option)
                return int(QDialog::Rejected);
            option->click();
            picker.findChild<QPushButton*>("btnOK")->click();
            return picker.result();
        };
        // The click returns after the runner has finished, so the new block can be checked at
        // once.
        control<QPushButton>(*window, "btnChannel_0")->click();
    };
    pick(18);
    EXPECT_EQ(window->channelBlock(0), 18);
    EXPECT_EQ(text(*window, "btnChannel_0"), "Tgas");
    bus.clearReceived();
    passes(1);
    EXPECT_EQ(frames(), QList<QByteArray>{read(18)});
    EXPECT_EQ(value(0), "185.5");
    // Marked, the chosen block is recorded under its short name.
    control<QCheckBox>(*window, "Check1_0")->setChecked(true);
    passes(1);
    EXPECT_EQ(fileLines(recordingPath()), (QStringList{"\"Time\";\"Tgas\";", dataLine({"185.5"})}));
    // The mark is taken off again so that recording plays no part in the remaining steps.
    control<QCheckBox>(*window, "Check1_0")->setChecked(false);
    // A picker that is cancelled leaves the block.
    modulewindow::dialogRunner() = [](QDialog&) { return int(QDialog::Rejected); };
    control<QPushButton>(*window, "btnChannel_0")->click();
    EXPECT_EQ(window->channelBlock(0), 18);
    // 255 is the number for no block, and the picker offers it as an option like the others.
    pick(255);
    EXPECT_EQ(window->channelBlock(0), 255);
    EXPECT_EQ(text(*window, "btnChannel_0"), "---");
    bus.clearReceived();
    passes(1);
    EXPECT_TRUE(frames().isEmpty());
    EXPECT_EQ(value(0), "---");
}

TEST_F(ResultsWindow, AnUnansweredBlockEndsThePassUnrecordedAndTheWindowWaitsForTheLink) {
    threeBlocks();
    open();
    passes(1);
    // With the file gone, its mere existence later proves that a line was written.
    ASSERT_TRUE(QFile::remove(recordingPath()));
    // New raw values separate a fresh reading from an old text: O2 must change to 20.00, while
    // Tgas would show 170.0 if it were read again.
    bus.module(0).blockValues[0].value = 2000;
    bus.module(0).blockValues[18].value = 1700;
    // CO goes unanswered after O2 was read: Tgas keeps its text and no line is written.
    bus.script = [](const QByteArray& frame) -> std::optional<QByteArray> {
        // An empty answer means silence, while nullopt leaves the frame to the simulated module.
        return frame == read(3) ? std::optional(QByteArray()) : std::nullopt;
    };
    bus.clearReceived();
    passes(1);
    EXPECT_TRUE(linkState().NoAnswer);
    // The silent block is asked three times before the pass gives up, and block 18 is never asked
    // for.
    EXPECT_EQ(framesOf(11), (QList<QByteArray>{read(0), read(3), read(3), read(3)}));
    EXPECT_EQ(value(0), "20.00");
    EXPECT_EQ(value(5), "185.5");
    EXPECT_FALSE(QFile::exists(recordingPath()));
    bus.script = nullptr;

    // Answers that are short, late or garbage take the same road.
    const struct Fault {
        const char* name;
        std::function<void(sim::SimFaults&)> set;
    } faults[] = {
        {"short", [](sim::SimFaults& f) { f.truncateTo = 5; }},
        {"wrong echo", [](sim::SimFaults& f) { f.wrongEchoCount = -1; }},
        {"one byte too many", [](sim::SimFaults& f) { f.extraByte = true; }},
        // Later than all three tries; last, so that its answers reach no other case.
        {"late", [](sim::SimFaults& f) { f.lateMs = 500; }},
    };
    for (const Fault& fault : faults) {
        bus.faults() = {};
        fault.set(bus.faults());
        // An accepted answer would show as 19.00, so the old 20.00 proves that the faulty one was
        // thrown away.
        bus.module(0).blockValues[0].value = 1900;
        bus.clearReceived();
        // As if the link had come back.
        linkState().NoAnswer = false;
        passes(1);
        EXPECT_TRUE(linkState().NoAnswer) << fault.name;
        // Checked first because the loop below would pass without any frame. Every request must be
        // for block 0, since the fault already strikes the first block and ends the pass there.
        EXPECT_FALSE(framesOf(11).isEmpty()) << fault.name;
        for (const QByteArray& f : framesOf(11))
            EXPECT_EQ(f, read(0)) << fault.name;
        EXPECT_EQ(value(0), "20.00") << fault.name;
        EXPECT_FALSE(QFile::exists(recordingPath())) << fault.name;
    }
    // Until the link is restored the ticks send nothing.
    bus.faults() = {};
    bus.clearReceived();
    // Passes are still counted while NoAnswer is set, which is why waiting for three of them ends
    // although no frame goes out.
    passes(3);
    EXPECT_TRUE(frames().isEmpty());
}

TEST_F(ResultsWindow, TheFileButtonTakesAChosenNameAndRefusesAnInvalidOne) {
    threeBlocks();
    open();
    passes(1);
    using Outcome = Prompter::FileOutcome;
    const QString chosen = dataFolder.filePath("chosen.csv");
    // The answers are used up in this order, one for each click on the file button.
    prompts.fileChoices = {
        {Outcome::Cancelled, {}}, {Outcome::InvalidName, "/no/such/folder/x.csv"}, {Outcome::Chosen, chosen}};
    auto* file = control<QPushButton>(*window, "Command2");
    file->click();
    EXPECT_EQ(window->recorder().ResultFilePath, recordingPath());
    ASSERT_EQ(prompts.fileDialogs.size(), 1);
    const Prompter::FileRequest& request = prompts.fileDialogs[0].request;
    EXPECT_EQ(prompts.fileDialogs[0].kind, Prompter::FileDialog::Save);
    EXPECT_EQ(request.title, "");
    EXPECT_EQ(request.filter, "(*.csv)|*.csv");
    // The dialog starts from the current recording path, split into the file name and its folder
    // with a closing slash.
    EXPECT_EQ(request.proposedName, "r.csv");
    EXPECT_EQ(request.startFolder, dataFolder.path() + "/");
    EXPECT_TRUE(request.confirmOverwrite);
    // A name that cannot be a file is refused: the recording goes on where it was.
    file->click();
    EXPECT_EQ(window->recorder().ResultFilePath, recordingPath());
    EXPECT_EQ(text(*window, "Text1"), recordingPath());
    ASSERT_EQ(prompts.shown.size(), 1);
    EXPECT_EQ(
        prompts.shown[0].text,
        "This file name cannot be used; the recording goes on in the file shown:\n/no/such/folder/x.csv");
    file->click();
    EXPECT_EQ(text(*window, "Text1"), chosen);
    // The reading goes on, into the new file, which starts with the header.
    passes(1);
    EXPECT_EQ(fileLines(chosen), (QStringList{"\"Time\";\"O2\";\"Tgas\";", dataLine({"20.95", "185.5"})}));
    // The line helper drops empty parts, so the leading line break needs this look at the raw
    // content.
    EXPECT_TRUE(readTestFile(chosen).startsWith("\r\n"));
}

TEST_F(ResultsWindow, TheKeldaEditionProposesAFreshNameInTheFolderOfTheFile) {
    appState().Edition = QStringLiteral("kelda");
    // A subfolder shows that the start folder comes from the recording path and not from the data
    // folder.
    ASSERT_TRUE(QDir(dataFolder.path()).mkdir("rec"));
    settings("[Results]\r\nSaveFile=" + dataFolder.filePath("rec/old.csv").toUtf8() + "\r\n");
    open();
    control<QPushButton>(*window, "Command2")->click();
    ASSERT_EQ(prompts.fileDialogs.size(), 1);
    // Day, month and year come from the fixed clock, 14 December 2026 at 09:05. The old file's
    // name is not offered again.
    EXPECT_EQ(prompts.fileDialogs[0].request.proposedName, "Results c 14-12-2026 09.05.csv");
    EXPECT_EQ(prompts.fileDialogs[0].request.startFolder, dataFolder.filePath("rec") + "/");
    // Cancelled, the fresh name stays.
    EXPECT_EQ(window->recorder().ResultFilePath, dataFolder.filePath("rec/Results c 14-12-2026 09.05.csv"));
}

TEST_F(ResultsWindow, ASavedBlockTheAnalyserNoLongerSuppliesIsToldAndKept) {
    // Active in the catalogue before the window rebuilds it, gone after.
    blockState().BlockTable[20].Active = true;
    // Block 20 is active when these lines are read and block 5 is not, so the two channels take
    // different roads: the first keeps its block and is reported, the second falls back to none.
    // Messages count channels from one, so cmbResults_1 is Channel 2.
    settings("[Results]\r\ncmbResults_1=20\r\ncmbResults_2=5\r\n");
    open();
    EXPECT_FALSE(blockState().BlockTable[20].Active);
    ASSERT_EQ(prompts.shown.size(), 1);
    EXPECT_EQ(prompts.shown[0].text,
              "Channel 2\nThe measurement block of this channel is not supplied by the analyser at present.");
    EXPECT_EQ(window->channelBlock(1), 20);
    // Block 5 was not active when the settings were read: none.
    EXPECT_EQ(window->channelBlock(2), 255);
    bus.clearReceived();
    passes(1);
    // Keeping the block also means asking for it: the request still goes out in each pass.
    EXPECT_EQ(framesOf(11), QList<QByteArray>{read(20)});
}

TEST_F(ResultsWindow, ACloseDuringAPassWaitsForItAndTheRestOfThePassIsNotRead) {
    threeBlocks();
    open();
    passes(1);
    ASSERT_TRUE(QFile::remove(recordingPath()));
    // The script stays on the bus and may outlive the window, so it holds a pointer that turns
    // null with it.
    QPointer<frmResults> w(window.get());
    // Closed while CO's answer is awaited.
    bus.script = [w](const QByteArray& frame) -> std::optional<QByteArray> {
        // The close is queued, not called here, because this code runs inside the handling of the
        // frame. It takes effect when events are next processed, during the wait for CO's answer.
        if (frame == read(3))
            QTimer::singleShot(0, w, [w] { w->close(); });
        return std::nullopt;
    };
    bus.clearReceived();
    // The window stays visible until the running pass has ended, so the close has to be awaited.
    ASSERT_TRUE(modMain::WaitUntil([&] { return !window->isVisible(); }, std::chrono::seconds(30)));
    // CO is answered normally, yet Tgas is not requested: the pass stops between blocks once a
    // close is pending. The cut pass then writes no line, but the settings are saved.
    EXPECT_EQ(framesOf(11), (QList<QByteArray>{read(0), read(3)}));
    EXPECT_FALSE(window->passRunning());
    EXPECT_FALSE(QFile::exists(recordingPath()));
    EXPECT_EQ(modMain::ReadIniValue("Results", "cmbResults_5", {}), "18");
    bus.clearReceived();
    modMain::WaitMs(50);
    EXPECT_TRUE(frames().isEmpty());
}

} // namespace
