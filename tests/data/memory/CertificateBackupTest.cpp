// The certificate backup offscreen against the simulated analyser: module memories into files,
// the main unit's with the factory backup block.
#include "CertificateFixture.h"

#include "core/FileRoutines.h"

namespace {

// Puts an IR module in slot 1 and an electrochemical one in slot 2 beside the main unit in slot 0.
// Slot 3 stays empty, so a full backup yields three files.
class CertificateBackup : public CertificateWindow {
protected:
    void SetUp() override {
        CertificateWindow::SetUp();
        // Collects the status panel's texts in the order they are set, so a test can look for a
        // progress message that a later one has replaced.
        detectionHooks().setStatusPanel = [this](const QString&, const QString& text) {
            statusTexts << text;
        };
        placeIr(1);
        placeElectrochemical(2);
        // The factory block takes unit and decimals from this table, and the first test expects
        // them packed in byte 3271. The divider is 1 because a zero divider leaves an active block
        // without a range.
        blockState().BlockTable[1].Active = true; // O2
        blockState().BlockTable[1].Unit = 1;
        blockState().BlockTable[1].Decimals = 1;
        blockState().BlockTable[1].Divider = 1;
    }

    void openAndBackUp() {
        open();
        prompts.shown.clear();
        window->btnSave->click();
    }
    // Builds the name from the labels the window shows, so the window must be open and its module
    // list read before this is called.
    QString fileOf(int slot) const {
        certificate::BackupModule m;
        m.serialText = window->lblSerialNo[slot]->text();
        m.name = window->lblSensor[slot]->text();
        return QDir(folder).filePath(certificate::BackupFileName(m));
    }
    // Cells read (command 17) at one address, in order.
    QList<int> cellsReadAt(int address) const {
        QList<int> out;
        // Byte 1 of a frame is the module address, and bytes 2 and 3 are the cell number, low byte
        // first: cell 1023 arrives as 255 and 3.
        for (const QByteArray& f : framesOf(17))
            if (std::uint8_t(f.at(1)) == address)
                out << (std::uint8_t(f.at(2)) | std::uint8_t(f.at(3)) << 8);
        return out;
    }

    QStringList statusTexts;
};

TEST_F(CertificateBackup, EveryPresentModuleIsReadWholeAndWrittenToItsFile) {
    open();
    bus.clearReceived();
    prompts.shown.clear();
    window->btnSave->click();
    // Only the first 1024 reads are compared, because the refresh that follows the backup reads
    // further cells at the same addresses.
    for (int address : {0, 1, 2})
        EXPECT_EQ(cellsReadAt(address).mid(0, 1024), range(0, 1023)) << address;
    EXPECT_TRUE(cellsReadAt(3).isEmpty());
    // Command 16 is the byte write, so a backup must leave the modules' memories as they were.
    EXPECT_TRUE(framesOf(16).isEmpty());
    EXPECT_TRUE(framesOf(19).isEmpty());
    EXPECT_TRUE(statusTexts.contains("[1] Reading page 1023"));
    EXPECT_TRUE(statusTexts.contains("Zapis: /" + QFileInfo(fileOf(2)).fileName()));

    // fileOf() asks the same naming function as the window, so this literal is what pins the
    // name's pattern: serial number first, then the sensor label.
    EXPECT_EQ(QFileInfo(fileOf(1)).fileName(), "FlashEE_19000123_RizuZA_II_CO2.bin");
    const QStringList files = QDir(folder).entryList(QDir::Files);
    EXPECT_EQ(files.size(), 3);
    for (int slot : {0, 1, 2}) {
        const QByteArray bytes = readTestFile(fileOf(slot));
        // 1024 cells of four bytes make 4096. The assertion ends the test on a short file, before
        // the fixed offsets below are indexed.
        ASSERT_EQ(bytes.size(), 4096) << slot;
        // Cell 0 is read as every other cell.
        const sim::Cell cell0 = bus.module(std::uint8_t(slot)).cell(0);
        EXPECT_EQ(bytes.mid(0, 4), QByteArray(reinterpret_cast<const char*>(cell0.data()), 4)) << slot;
        // Cell n starts at byte 4 * n of the file, so cell 3 is at byte 12.
        const sim::Cell cell3 = bus.module(std::uint8_t(slot)).cell(3);
        EXPECT_EQ(bytes.mid(12, 4), QByteArray(reinterpret_cast<const char*>(cell3.data()), 4)) << slot;
    }
    const QByteArray main = readTestFile(fileOf(0));
    EXPECT_EQ(std::uint8_t(main.at(3071)), 1);
    EXPECT_EQ(std::uint8_t(main.at(3072)), 255);
    // Today's day number, low byte first: 40 + 160 * 256 = 41000, the day the fixture's clock
    // gives.
    EXPECT_EQ(std::uint8_t(main.at(3073)), 40);
    EXPECT_EQ(std::uint8_t(main.at(3074)), 160);
    EXPECT_EQ(std::uint8_t(main.at(3149)), 2);          // the electrochemical module's slot
    // The 2 here and the 7 below are the version that placeIr() enters in the link state, not
    // something read from the module's cells.
    EXPECT_EQ(std::uint8_t(main.at(3222 + 12 + 4)), 2); // the IR module of slot 1: version 2.7
    EXPECT_EQ(std::uint8_t(main.at(3222 + 12 + 5)), 7);
    // Unit and decimals share one byte as unit * 8 + decimals, so unit 1 with one decimal gives 9.
    EXPECT_EQ(std::uint8_t(main.at(3270 + 1)), 9); // O2: unit 1, one decimal
    // The slot modules' files are their images as read.
    EXPECT_EQ(readTestFile(fileOf(1)), window->ModuleImages()[1].toBytes());
    // The refresh after a successful backup can announce modules again, so the success message is
    // looked for as the first box and the count is left open.
    ASSERT_GE(prompts.shown.size(), 1);
    EXPECT_EQ(prompts.shown.first().text,
              "Zapis plikow FlashEE dla urzadzenia zostal zakonczony powodzeniem!");
    EXPECT_EQ(prompts.shown.first().title, "Zapis pamieci FlashEE dla certyfikatow");
    // The backup goes through slots 1 and 2, so it has to put the link back to the main unit and
    // drop the busy flag, which would otherwise keep the window from closing.
    EXPECT_EQ(linkState().Slot, 0);
    EXPECT_FALSE(coreState().Busy);
}

// A shortened backup still gives files of full length: bytes of cells that were not read are 255,
// and the factory block is laid over the main unit's image at its usual place.
TEST_F(CertificateBackup, WithChk512TheImagesHoldCells0To512AndTheBlock) {
    open();
    window->chk512->setChecked(true);
    bus.clearReceived();
    window->btnSave->click();
    // 513 cells are read, and the 514th read at this address is cell 3, the serial number.
    EXPECT_EQ(cellsReadAt(1).mid(0, 514), range(0, 512) << 3); // then the refresh's serial
    const QByteArray ir = readTestFile(fileOf(1));
    ASSERT_EQ(ir.size(), 4096);
    // The 513 cells fill bytes 0 to 2051, so the filler starts at 513 * 4 = 2052.
    EXPECT_EQ(ir.mid(2052), QByteArray(4096 - 2052, char(255)));
    const QByteArray main = readTestFile(fileOf(0));
    ASSERT_EQ(main.size(), 4096);
    // The filler in the main unit's file stops at byte 3070, because the factory block starts at
    // 3071.
    EXPECT_EQ(main.mid(2052, 3071 - 2052), QByteArray(3071 - 2052, char(255)));
    EXPECT_EQ(std::uint8_t(main.at(3071)), 1);
    EXPECT_EQ(std::uint8_t(main.at(3076)), 1);                // channel 4's type, read in cell 320
    // These 39 bytes run from 3110 to 3148, right up to the byte that holds the electrochemical
    // module's slot.
    EXPECT_EQ(main.mid(3110, 39), QByteArray(39, char(255))); // no multi-sensor module: unread bytes
}

// One cell without an answer spoils the whole backup: modules 0 and 1 answer in full, yet no file
// of theirs appears either.
TEST_F(CertificateBackup, AnUnansweredCellEndsTheBackupWithoutFilesAndSaysWhere) {
    open();
    bus.module(2).silentCells = {100};
    prompts.shown.clear();
    window->btnSave->click();
    EXPECT_TRUE(QDir(folder).entryList(QDir::Files).isEmpty());
    ASSERT_EQ(prompts.shown.size(), 1);
    EXPECT_EQ(prompts.shown.first().icon, Prompter::Icon::Error);
    EXPECT_TRUE(prompts.shown.first().text.contains("slocie 2 (komorka 100)"))
        << prompts.shown.first().text.toStdString();
    EXPECT_EQ(linkState().Slot, 0);
    EXPECT_FALSE(coreState().Busy);
    // The button has to come back after a failure, or the user could not try again without
    // reopening the window.
    EXPECT_TRUE(window->btnSave->isEnabled());
}

TEST_F(CertificateBackup, ExistingFilesAreReplacedOnlyWhenAllowed) {
    open();
    // The size tells what happened to a file: 5000 bytes means it was left alone, 4096 that it was
    // replaced.
    for (int slot : {0, 1, 2})
        writeTestFile(fileOf(slot), QByteArray(5000, 'x'));
    // Yes replaces (and the longer old file ends at 4096 bytes); No offers the save dialog.
    prompts.shown.clear();
    // The replies are used up in slot order: slot 0 is replaced, while slots 1 and 2 go on to the
    // save dialog.
    prompts.replies = {Prompter::Reply::Yes, Prompter::Reply::No, Prompter::Reply::No};
    // The first dialog answer serves slot 1 and the second slot 2. An empty name counts as no
    // choice, which brings the fourth box below and leaves slot 2 without a new file.
    prompts.fileChoices = {{Prompter::FileOutcome::Chosen, QDir(folder).filePath("chosen.bin")},
                           {Prompter::FileOutcome::Chosen, QString()}};
    window->btnSave->click();
    EXPECT_EQ(readTestFile(fileOf(0)).size(), 4096);
    EXPECT_EQ(readTestFile(fileOf(1)).size(), 5000);
    EXPECT_EQ(readTestFile(QDir(folder).filePath("chosen.bin")).size(), 4096);
    EXPECT_EQ(readTestFile(fileOf(2)).size(), 5000);
    ASSERT_EQ(prompts.fileDialogs.size(), 2);
    EXPECT_EQ(prompts.fileDialogs.first().request.filter, "(*.bin)|*.bin");
    EXPECT_EQ(prompts.fileDialogs.first().request.startFolder, folder);
    EXPECT_EQ(
        boxTexts(),
        (QStringList{"Zastapic stary plik z pamiecia FlashEE?", "Zastapic stary plik z pamiecia FlashEE?",
                     "Zastapic stary plik z pamiecia FlashEE?", "Musisz wskazac jakis plik!"}));
    EXPECT_EQ(linkState().Slot, 0);

    // A cancelled dialog is reported for its module.
    prompts.shown.clear();
    prompts.replies = {Prompter::Reply::No};
    window->btnSave->click();
    // One question and one error: the cancelled dialog ends the backup at module 0, so nothing is
    // asked about slots 1 and 2.
    ASSERT_EQ(prompts.shown.size(), 2);
    EXPECT_TRUE(prompts.shown.last().text.startsWith("Error: Zapis pamieci FlashEE do plikow (modul: 0)"));

    // With chkOver ticked nothing is asked.
    prompts.shown.clear();
    window->chkOver->setChecked(true);
    window->btnSave->click();
    // Slot 1's old file survived both earlier runs at 5000 bytes, so 4096 shows that this run
    // replaced it.
    EXPECT_EQ(readTestFile(fileOf(1)).size(), 4096);
    ASSERT_GE(prompts.shown.size(), 1);
    EXPECT_EQ(prompts.shown.first().text,
              "Zapis plikow FlashEE dla urzadzenia zostal zakonczony powodzeniem!");
}

TEST_F(CertificateBackup, AFolderThatCannotBeWrittenIsReported) {
    open();
    window->txtDirSelect->setText(dataPath("missing"));
    window->btnDir->setEnabled(true);
    // The folder picker's OK writes the box; here the box is set as it would.
    modulewindow::dialogRunner() = [](QDialog&) { return int(QDialog::Accepted); };
    window->btnDir->click();
    EXPECT_EQ(window->ImageFolder(), dataPath("missing"));
    prompts.shown.clear();
    window->btnSave->click();
    // The main unit's file is the first to be written, so the failure names module 0 and ends the
    // backup with a single box.
    ASSERT_EQ(prompts.shown.size(), 1);
    EXPECT_TRUE(prompts.shown.first().text.startsWith("Error: Zapis pamieci FlashEE do plikow (modul: 0)"));
    // The backup must not create the folder by itself.
    EXPECT_FALSE(modMain::FileExists(dataPath("missing")));
}

} // namespace
