// The memory editor offscreen against the simulated analyser: its reads, writes and files.
#include "FlashEEFixture.h"

#include "SimIrModule.h"
#include "data/memory/FlashImageModel.h"

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QTest>

namespace {

TEST_F(FlashEEWindow, ReadsTheMainUnitCellByCellFromAnswerByteTwo) {
    // Four different values in the last cell: bytes taken from the wrong place in the answer would
    // show in the grid, and so would a read that ends one page early.
    bus.module(0).setCell(1023, {0x0A, 0x0B, 0x0E, 0x0F});
    open(0);
    EXPECT_EQ(moduleState().DeviceSerialText, "12345678");
    EXPECT_EQ(status(), "No memory image: read it from the module or from a file.");
    // Before the first read there is no image, so the grid is hidden and both saving and
    // single-cell writing are disabled.
    EXPECT_FALSE(window->MSFlexGrid1->isVisibleTo(window.get()));
    EXPECT_FALSE(window->Command2->isEnabled());
    EXPECT_FALSE(window->btnSaveEE->isEnabled());

    window->Command1->click();
    ASSERT_EQ(framesOf(17).size(), 1024);
    // A read frame is 17, the module's address, then the page number low byte first. The last one
    // has 0xFF, 3 for page 3 x 256 + 255 = 1023.
    EXPECT_EQ(framesOf(17).first(), bytes({17, 0, 0, 0, 0, 0, 0, 0}));
    EXPECT_EQ(framesOf(17).last(), bytes({17, 0, 0xFF, 3, 0, 0, 0, 0}));
    EXPECT_EQ(cellsOf(17), range(0, 1023));
    EXPECT_TRUE(flashImageState().FlashImageComplete);
    // 12345678 is 0x00BC614E, stored low byte first.
    EXPECT_EQ(flashImageState().FlashImage.cell(3), (ModuleMemoryImage::Cell{0x4E, 0x61, 0xBC, 0x00}));
    // Columns 2 to 5 are the four bytes of a page; column 0 is its number.
    EXPECT_EQ(cell(1023, 2), "0A");
    EXPECT_EQ(cell(1023, 5), "0F");
    EXPECT_EQ(cell(3, 0), "3");
    EXPECT_EQ(statusTexts.last(), "Reading page 1023");
    EXPECT_EQ(status(), "  Read from the module: #12345678");
    EXPECT_TRUE(window->MSFlexGrid1->isVisibleTo(window.get()));
    EXPECT_TRUE(window->Command2->isEnabled());
    EXPECT_FALSE(window->Command4->isEnabled()); // no file yet
    EXPECT_TRUE(window->btnSaveEE->isEnabled());
    EXPECT_EQ(window->txtEEAddr->text(), "0");
    EXPECT_FALSE(coreState().Busy);
    // A successful read is reported in the status line, not by a message.
    EXPECT_TRUE(prompts.shown.isEmpty());

    // A reopened editor shows the last complete read again.
    window.reset();
    open(0);
    EXPECT_EQ(cell(1023, 2), "0A");
    EXPECT_EQ(status(), "  Read from the module: #12345678");
}

// A slot module's answer carries the cell one byte earlier than the main unit's. Comparing cells
// with the simulated memory shows that the right position was used.
TEST_F(FlashEEWindow, ReadsASlotModuleFromAnswerByteOne) {
    placeModule(1, 19, 5);
    sim::SimIrModule::install(bus.module(1));
    open(1);
    EXPECT_EQ(moduleState().DeviceSerialText, "19000123");
    window->Command1->click();
    ASSERT_EQ(framesOf(17).size(), 1024);
    // The second byte is now the slot's address 1; the page number follows as before.
    EXPECT_EQ(framesOf(17).at(5), bytes({17, 1, 5, 0, 0, 0, 0, 0}));
    EXPECT_TRUE(flashImageState().FlashImageComplete);
    EXPECT_EQ(flashImageState().FlashImage.cell(3), bus.module(1).cell(3));
    // Page 256 is the first one with a high byte in its number (0, 1). If that byte were lost,
    // page 0 would be read in its place.
    EXPECT_EQ(flashImageState().FlashImage.cell(256), bus.module(1).cell(256));
}

TEST_F(FlashEEWindow, AnUnansweredCellEndsTheReadAndSaysWhere) {
    open(0);
    // Silenced after opening, and at the very last page, so that 1023 good pages come before the
    // failure.
    bus.module(0).silentCells = {1023};
    window->Command1->click();
    EXPECT_EQ(cellsOf(17).size(), 1023 + 3); // three tries of the last cell
    EXPECT_FALSE(flashImageState().FlashImageComplete);
    ASSERT_EQ(prompts.shown.size(), 1);
    EXPECT_EQ(prompts.shown.first().icon, Prompter::Icon::Error);
    EXPECT_EQ(prompts.shown.first().text,
              QString::fromUtf8("Nie udało sie odczytać całej zawartosći pamięci FlashEE\nNo answer from the "
                                "module at page 1023"));
    // An incomplete read counts as no image at all: the pages already received are neither shown
    // nor offered for saving.
    EXPECT_FALSE(window->MSFlexGrid1->isVisibleTo(window.get()));
    EXPECT_FALSE(window->Command2->isEnabled());
    EXPECT_EQ(status(), "No memory image: read it from the module or from a file.");
    EXPECT_TRUE(window->isVisible());
    EXPECT_FALSE(coreState().Busy);
}

TEST_F(FlashEEWindow, CancelStopsTheReadAtTheNextCellAndClosesTheWindow) {
    placeModule(2, 33);
    sim::loadErasedElchModule(bus.module(2));
    // The window's own close box and the Cancel button must end a running read in the same way.
    for (bool closeBox : {false, true}) {
        open(2);
        // The status hook calls this from inside the read loop, which puts the close or click in
        // the middle of the transfer, at a known page.
        atStatus = [&](const QString& text) {
            if (text != "Reading page 100")
                return;
            if (closeBox)
                window->close();
            else
                window->Command5->click();
        };
        window->Command1->click();
        // The callback holds references to locals of this loop and would react to page 100 again,
        // so it is dropped before the next round.
        atStatus = nullptr;
        // The cell on show when Cancel came is read; the next one is not.
        EXPECT_EQ(cellsOf(17), range(0, 100)) << closeBox;
        EXPECT_FALSE(flashImageState().FlashImageComplete);
        EXPECT_FALSE(window->isVisible()) << closeBox;
        EXPECT_FALSE(window->TransferRunning());
        EXPECT_EQ(linkState().Slot, 0); // the session has ended
        // Cancelling is the user's own choice and raises no error message, unlike a page that was
        // not answered.
        EXPECT_TRUE(prompts.shown.isEmpty());
        window.reset();
    }
}

TEST_F(FlashEEWindow, SavedFilesHoldTheImageAndTwoZeroBytesAndEnableSaveToSensor) {
    open(0);
    window->Command1->click();
    prompts.fileChoices = {{Prompter::FileOutcome::Chosen, dataPath("cpu.bin")}};
    window->Command2->click();
    ASSERT_EQ(prompts.fileDialogs.size(), 1);
    const Prompter::FileRequest& request = prompts.fileDialogs.first().request;
    EXPECT_EQ(prompts.fileDialogs.first().kind, Prompter::FileDialog::Save);
    // The proposed name is built from the serial number of the module on show.
    EXPECT_EQ(request.proposedName, "12345678_FlashEE.bin");
    EXPECT_EQ(request.startFolder, dataFolder.path());
    EXPECT_EQ(request.filter, " (*.bin)|*.bin|");
    EXPECT_TRUE(request.confirmOverwrite);
    const QByteArray saved = readTestFile(dataPath("cpu.bin"));
    // 4096 image bytes followed by the 2 zero bytes checked below.
    ASSERT_EQ(saved.size(), 4098);
    EXPECT_EQ(saved.left(4096), flashImageState().FlashImage.toBytes());
    EXPECT_EQ(saved.right(2), QByteArray(2, '\0'));
    ASSERT_EQ(prompts.shown.size(), 1);
    EXPECT_EQ(prompts.shown.first().text, "The memory image was saved: " + dataPath("cpu.bin"));
    // The folder of the chosen file is kept in the settings, with a slash at its end.
    EXPECT_EQ(modMain::ReadIniValue("FlashEE", "DirInit", ""), dataFolder.path() + "/");
    EXPECT_TRUE(window->ImageFromFile());
    EXPECT_EQ(window->ImageFilePath(), dataPath("cpu.bin"));
    EXPECT_EQ(status(), "  Read from the module: #12345678,    File: cpu.bin");
    // After the save the same image cannot be saved again, while writing it to the module becomes
    // possible.
    EXPECT_FALSE(window->Command2->isEnabled());
    EXPECT_TRUE(window->Command4->isEnabled());
    coreState().ServiceMode = false;
    window->Command1->click(); // any update of the controls
    EXPECT_FALSE(window->Command4->isEnabled());
}

TEST_F(FlashEEWindow, AFileThatCannotBeWrittenSaysSoAndCancelSaysNothing) {
    open(0);
    window->Command1->click();
    // The first choice names a folder that does not exist, so the write fails; the default-built
    // second one stands for a cancelled dialog.
    prompts.fileChoices = {{Prompter::FileOutcome::Chosen, dataPath("no/folder/cpu.bin")}, {}};
    window->Command2->click();
    ASSERT_EQ(prompts.shown.size(), 1);
    EXPECT_EQ(prompts.shown.first().icon, Prompter::Icon::Error);
    // Just the start is compared: the fixed text and the path.
    EXPECT_TRUE(prompts.shown.first().text.startsWith("Writing failed.\n" + dataPath("no/folder/cpu.bin")));
    // A failed save must not turn the read into a file image, or it would be offered for writing
    // to the module.
    EXPECT_FALSE(window->ImageFromFile());
    window->Command2->click(); // cancelled
    EXPECT_EQ(prompts.shown.size(), 1);
    EXPECT_FALSE(coreState().Busy);
    // The image is still unsaved, so saving can be tried again after both the failure and the
    // cancel.
    EXPECT_TRUE(window->Command2->isEnabled());
}

TEST_F(FlashEEWindow, ReadingFilesTakesTheirFirst4096BytesAndRefusesShorterOnes) {
    open(0);
    window->Command1->click();
    bus.clearReceived();
    // A copy of the read, to prove further down that a refused file leaves the image on show as it
    // was.
    const ModuleMemoryImage fromModule = flashImageState().FlashImage;
    QByteArray backup(4096, '\0');
    // Byte 12 is the first byte of page 3 (12 / 4), expected in the grid as 0A once the file is
    // loaded.
    backup[12] = char(0x0A);
    // 5000 bytes in all; the 904 trailing ones must not reach the image.
    writeTestFile(dataPath("backup.bin"), backup + QByteArray(904, 'x'));
    // One byte below the 4096 needed, the longest file that must be refused.
    writeTestFile(dataPath("short.bin"), QByteArray(4095, '\x11'));
    QDir().mkpath(dataPath("other"));
    writeTestFile(dataPath("other/old.bin"), QByteArray(4095, '\x11'));

    // Too short: refused, the image on show stays.
    prompts.fileChoices = {{Prompter::FileOutcome::Chosen, dataPath("short.bin")}};
    window->Command3->click();
    ASSERT_EQ(prompts.shown.size(), 1);
    EXPECT_EQ(prompts.shown.first().text,
              "The file is shorter than a memory image of 4096 bytes; nothing was loaded.\n" +
                  dataPath("short.bin") + " (4095 B)");
    EXPECT_EQ(flashImageState().FlashImage, fromModule);
    EXPECT_TRUE(flashImageState().FlashImageComplete);
    EXPECT_FALSE(window->ImageFromFile());
    // A refused file leaves no path behind either, as nothing of it is in use.
    EXPECT_EQ(window->ImageFilePath(), "");

    prompts.fileChoices = {{Prompter::FileOutcome::Chosen, dataPath("backup.bin")}};
    window->Command3->click();
    EXPECT_EQ(prompts.fileDialogs.last().request.filter, "Flash EE Files (*.bin)|*.bin");
    EXPECT_EQ(prompts.fileDialogs.last().request.proposedName, "12345678_FlashEE.bin");
    EXPECT_EQ(flashImageState().FlashImage.toBytes(), backup);
    // The complete flag stands for a whole read from the module, so a loaded file clears it even
    // though all 4096 bytes are there.
    EXPECT_FALSE(flashImageState().FlashImageComplete);
    EXPECT_TRUE(window->ImageFromFile());
    EXPECT_EQ(window->ImageFilePath(), dataPath("backup.bin"));
    EXPECT_EQ(cell(3, 2), "0A");
    // The image no longer comes from the module's read, so the status line names the file alone.
    EXPECT_EQ(status(), "  File: backup.bin");
    // Writing a single cell belongs to an image read from the module and is not offered for one
    // from a file.
    EXPECT_FALSE(window->btnSaveEE->isEnabled());
    // The count is still that of the refused file: a successful load shows no message.
    EXPECT_EQ(prompts.shown.size(), 1);

    // A short file elsewhere: nothing loaded, the folder remembered, the file loaded before kept
    // as the image though no longer offered for writing.
    prompts.fileChoices = {{Prompter::FileOutcome::Chosen, dataPath("other/old.bin")}};
    window->Command3->click();
    EXPECT_EQ(flashImageState().FlashImage.toBytes(), backup);
    EXPECT_FALSE(window->ImageFromFile());
    // The path still names the file whose bytes are on show, although the image can no longer be
    // written.
    EXPECT_EQ(window->ImageFilePath(), dataPath("backup.bin"));
    // The folder is remembered from the choice itself, even when the file in it is refused.
    EXPECT_EQ(modMain::ReadIniValue("FlashEE", "DirInit", ""), dataPath("other") + "/");
    EXPECT_FALSE(window->Command4->isEnabled());

    // An unreadable file is reported under "File read"; a cancel says nothing.
    prompts.shown.clear();
    // The first file was never created, so opening it fails; the second choice is a cancel.
    prompts.fileChoices = {{Prompter::FileOutcome::Chosen, dataPath("missing.bin")}, {}};
    window->Command3->click();
    ASSERT_EQ(prompts.shown.size(), 1);
    EXPECT_TRUE(prompts.shown.first().text.startsWith("Error: File read"))
        << prompts.shown.first().text.toStdString();
    window->Command3->click();
    EXPECT_EQ(prompts.shown.size(), 1);
    // The bus was cleared after the read, so this shows that loading files, good or bad, sends
    // nothing to the module.
    EXPECT_TRUE(frames().isEmpty());
}

TEST_F(FlashEEWindow, SaveToSensorWritesEveryPageStoresAndKeepsTheModule) {
    placeModule(1, 19, 5);
    sim::SimIrModule::install(bus.module(1));
    open(1);
    loadPatternFile();
    // Two refused pages stay below the four that stop a write, so the transfer runs to its end and
    // must still report them.
    bus.module(1).readOnly = {{40, true}, {700, true}};
    window->Command4->click();
    const QList<QByteArray> writes = framesOf(19);
    // A refused page is sent once and not repeated, so the count is exactly one frame per page.
    ASSERT_EQ(writes.size(), 1024);
    EXPECT_EQ(writes.at(700), writeFrame(1, 700, flashImageState().FlashImage.cell(700)));
    EXPECT_EQ(bus.module(1).cell(1023), flashImageState().FlashImage.cell(1023));
    // The refused page really differs in the module, which makes the warning below necessary.
    EXPECT_NE(bus.module(1).cell(40), flashImageState().FlashImage.cell(40));
    // A first byte of 162 echoes like a refusal: the cell is read back and counts as written.
    ASSERT_EQ(flashImageState().FlashImage.cell(167)[0], 162);
    EXPECT_EQ(cellsOf(17), (QList<int>{167, 420, 673, 926}));
    EXPECT_EQ(bus.module(1).cell(167), flashImageState().FlashImage.cell(167));
    // One store, addressed to module 1, although two pages were refused.
    EXPECT_EQ(framesOf(0), QList<QByteArray>{bytes({0, 1, 0, 0, 0, 0, 0, 0})});
    EXPECT_EQ(bus.module(1).storeCount, 1);
    EXPECT_EQ(framesOf(9), QList<QByteArray>{bytes({9, 0, 0, 0, 0, 0, 0, 0})}); // the main unit identified
    // The refused pages are named in place of the success message.
    ASSERT_EQ(prompts.shown.size(), 2);
    EXPECT_EQ(prompts.shown.last().icon, Prompter::Icon::Warning);
    EXPECT_EQ(prompts.shown.last().text,
              "The memory image was written and stored, except these pages, which the module refused or "
              "did not answer: 40, 700");
    EXPECT_FALSE(coreState().Busy);
    EXPECT_FALSE(window->TransferRunning());

    // The window goes on with its own module.
    EXPECT_EQ(linkState().Slot, 1);
    bus.clearReceived();
    window->Command1->click();
    // The main unit was addressed during the save; this read must go to address 1 again, not stay
    // at 0.
    EXPECT_EQ(framesOf(17).first(), bytes({17, 1, 0, 0, 0, 0, 0, 0}));
}

TEST_F(FlashEEWindow, SaveToSensorWithoutFailuresReportsSuccess) {
    open(0);
    // The pattern file keeps the module's own serial number in cell 3, so the question stays a
    // plain one and no warning is due.
    loadPatternFile();
    window->Command4->click();
    EXPECT_EQ(framesOf(19).size(), 1024);
    EXPECT_EQ(bus.module(0).storeCount, 1);
    // The module's own image: a plain question first, then the result.
    ASSERT_EQ(prompts.shown.size(), 2);
    EXPECT_EQ(prompts.shown.first().icon, Prompter::Icon::Question);
    EXPECT_EQ(prompts.shown.first().buttons, Prompter::Buttons::YesNo);
    EXPECT_EQ(prompts.shown.last().icon, Prompter::Icon::Information);
    EXPECT_EQ(prompts.shown.last().title, "Flash memory");
    EXPECT_EQ(prompts.shown.last().text, "The data were written to the module.");
}

TEST_F(FlashEEWindow, TheFourthFailedPageStopsTheWriteWithoutAStore) {
    placeModule(3, 33);
    sim::loadErasedElchModule(bus.module(3));
    open(3);
    loadPatternFile();
    // Three refused pages and one silent page: both kinds of failure count towards the same limit,
    // reached at page 40.
    bus.module(3).readOnly = {{10, true}, {20, true}, {30, true}};
    bus.module(3).silentCells = {40};
    // Page 41 is the first that must not be written after the stop.
    const sim::Cell before = bus.module(3).cell(41);
    window->Command4->click();
    // Looks at the last page sent rather than at the number of frames, so tries repeated for the
    // silent page do not matter.
    EXPECT_EQ(cellsOf(19).last(), 40);
    EXPECT_EQ(bus.module(3).cell(41), before);
    // Without a store the pages written so far are not made permanent by the editor.
    EXPECT_TRUE(framesOf(0).isEmpty());
    EXPECT_EQ(bus.module(3).storeCount, 0);
    ASSERT_EQ(prompts.shown.size(), 2);
    EXPECT_EQ(prompts.shown.last().icon, Prompter::Icon::Error);
    EXPECT_EQ(prompts.shown.last().text,
              "Writing to the module failed.\nPages refused or not answered: 10, 20, 30, 40");
    EXPECT_FALSE(coreState().Busy);
    EXPECT_TRUE(window->isVisible());
}

TEST_F(FlashEEWindow, CancelDuringSaveToSensorClosesWithoutAStore) {
    open(0);
    loadPatternFile();
    // Clicks Cancel from inside the write loop, while the status shows page 500.
    atStatus = [this](const QString& text) {
        if (text == "Writing page 500")
            window->Command5->click();
    };
    window->Command4->click();
    // The page on show is still sent and the next one is not, as with a cancelled read.
    EXPECT_EQ(cellsOf(19), range(0, 500));
    EXPECT_TRUE(framesOf(0).isEmpty());
    EXPECT_EQ(bus.module(0).storeCount, 0);
    EXPECT_FALSE(window->isVisible());
    EXPECT_EQ(prompts.shown.size(), 1); // the question before the write, nothing after it
}

TEST_F(FlashEEWindow, OneCellIsWrittenReadBackAndComparedOrRefusedUnsent) {
    placeModule(2, 33);
    sim::loadErasedElchModule(bus.module(2));
    open(2);
    window->Command1->click();
    bus.clearReceived();

    // Small letters and a single digit are accepted; after the write the boxes show them as 0A and
    // 0B.
    setBoxes("17", {"0a", "B", "FF", "00"});
    window->btnSaveEE->click();
    // Exactly two frames in this order: the write, then a read of the same page, whose answer
    // decides between success and failure.
    EXPECT_EQ(frames(), (QList<QByteArray>{writeFrame(2, 17, {0x0A, 0x0B, 0xFF, 0x00}),
                                           bytes({17, 2, 17, 0, 0, 0, 0, 0})}));
    // The image takes over the new bytes after the comparison, so the grid agrees with the module
    // without a new read.
    EXPECT_EQ(flashImageState().FlashImage.cell(17), (ModuleMemoryImage::Cell{0x0A, 0x0B, 0xFF, 0x00}));
    EXPECT_EQ(cell(17, 2), "0A");
    EXPECT_EQ(window->txtEEData[0]->text(), "0A");
    EXPECT_EQ(window->txtEEData[1]->text(), "0B");
    ASSERT_EQ(prompts.shown.size(), 1);
    EXPECT_EQ(prompts.shown.first().text, "The data were written to the module.");
    EXPECT_TRUE(framesOf(0).isEmpty()); // no store after a single cell

    // Values outside the page range or not bytes: nothing is sent.
    struct Typed {
        // One set of typed values that must be refused, with the number format in which it is to
        // be understood.
        const char* page;
        std::array<const char*, 4> data;
        bool hex;
    };
    // The pages lie just outside 0 to 1023. The data fail for different reasons: 1FF is 511, 256
    // is one too large in decimal, FF is no decimal number, and an empty box is not taken as 0.
    for (const Typed& t :
         {Typed{"1024", {"00", "00", "00", "00"}, true}, Typed{"-1", {"00", "00", "00", "00"}, true},
          Typed{"5", {"1FF", "00", "00", "00"}, true}, Typed{"5", {"0", "256", "0", "0"}, false},
          Typed{"5", {"0", "0", "FF", "0"}, false}, Typed{"5", {"", "0", "0", "0"}, false}}) {
        // The format is set before the boxes are filled, so that a conversion on switching cannot
        // alter the values under test.
        window->cbHexFormat->setChecked(t.hex);
        setBoxes(t.page, t.data);
        bus.clearReceived();
        prompts.shown.clear();
        window->btnSaveEE->click();
        // The check comes before any transfer: neither a write nor a read back may be seen on the
        // bus.
        EXPECT_TRUE(frames().isEmpty()) << t.page << " " << t.data[0] << t.data[1] << t.data[2];
        ASSERT_EQ(prompts.shown.size(), 1);
        EXPECT_EQ(prompts.shown.first().text,
                  "A page number from 0 to 1023 and four bytes from 0 to 255 (00 to FF in hexadecimal) are "
                  "needed; nothing was written.");
    }

    // A refused cell reads back its old bytes: the write failed, the image keeps its bytes.
    bus.module(2).readOnly = {{18, true}};
    const ModuleMemoryImage::Cell before = flashImageState().FlashImage.cell(18);
    window->cbHexFormat->setChecked(false);
    setBoxes("18", {"1", "2", "3", "4"});
    prompts.shown.clear();
    window->btnSaveEE->click();
    ASSERT_EQ(prompts.shown.size(), 1);
    EXPECT_EQ(prompts.shown.first().text, "Writing to the module failed.");
    EXPECT_EQ(flashImageState().FlashImage.cell(18), before);
    // And an unanswered one fails the same way.
    bus.module(2).silentCells = {19};
    setBoxes("19", {"1", "2", "3", "4"});
    prompts.shown.clear();
    window->btnSaveEE->click();
    ASSERT_EQ(prompts.shown.size(), 1);
    EXPECT_EQ(prompts.shown.first().text, "Writing to the module failed.");
}

TEST_F(FlashEEWindow, PagesBoxesAndClipboard) {
    // One set bit that looks different in each view: 80 in hexadecimal, 128 in decimal, 10000000
    // in binary, and 128 x 256 = 32768 as the high byte of a pair.
    bus.module(0).setCell(7, {0x00, 0x80, 0x00, 0x00});
    open(0);
    window->Command1->click();
    bus.clearReceived();
    // Enter in the page box selects its page; outside 0..1023 page 0.
    for (const auto& [typed, page] : {std::pair{"7", 7}, std::pair{"1024", 0}, std::pair{"-5", 0}}) {
        window->txtEEAddr->setText(QString::fromLatin1(typed));
        QTest::keyClick(window->txtEEAddr, Qt::Key_Return);
        EXPECT_EQ(window->MSFlexGrid1->currentIndex().row(), page) << typed;
        // Column 2 is the first of the byte columns, so the selection lands on the page's data and
        // not on its number or name.
        EXPECT_EQ(window->MSFlexGrid1->currentIndex().column(), 2);
        EXPECT_EQ(window->txtEEAddr->text(), QString::number(page));
    }
    window->txtEEAddr->setText("7");
    QTest::keyClick(window->txtEEAddr, Qt::Key_Return);
    EXPECT_EQ(window->Lbl300[0]->text(), "32768");
    EXPECT_EQ(window->Lbl400[0]->text(), "0");
    EXPECT_EQ(window->Lbl200[1]->text(), "10000000");
    EXPECT_EQ(window->txtEEData[1]->text(), "80");
    EXPECT_TRUE(window->cbHexFormat->isChecked());
    EXPECT_TRUE(frames().isEmpty()) << "Enter writes nothing";

    // The hex box converts the four data boxes both ways.
    window->cbHexFormat->click();
    EXPECT_EQ(window->txtEEData[1]->text(), "128");
    window->txtEEData[2]->setText("10");
    window->cbHexFormat->click();
    EXPECT_EQ(window->txtEEData[1]->text(), "80");
    EXPECT_EQ(window->txtEEData[2]->text(), "0A");

    // The selected block, cells tab-ended, rows CR LF.
    QItemSelectionModel* selection = window->MSFlexGrid1->selectionModel();
    QAbstractItemModel* m = window->MSFlexGrid1->model();
    // NoUpdate moves the current cell without touching the selection; the next line then replaces
    // the selection with the 2 x 2 block of pages 7 and 8.
    selection->setCurrentIndex(m->index(8, 3), QItemSelectionModel::NoUpdate);
    selection->select(QItemSelection(m->index(7, 2), m->index(8, 3)), QItemSelectionModel::ClearAndSelect);
    window->btnToClipboard->click();
    // Page 7 gives 00 and 80, page 8 gives 00 and 00. The last cell of a row has its tab too, and
    // the last row its line end.
    EXPECT_EQ(QApplication::clipboard()->text(), "00\t80\t\r\n00\t00\t\r\n");
}

TEST_F(FlashEEWindow, PageNamesComeFromTheFileOfTheModulesKind) {
    // The file must exist before the editor is opened. A line is a page number or a range, then a
    // name; -1 gives the name for pages without a line of their own. The bytes C3 B7 are the UTF-8
    // division sign between 10 and 12, and the literal is split after them because the digits
    // would otherwise be read as part of the hex escape.
    writeTestFile(QDir(programFolder.path()).filePath("EENamesZuveVodav.txt"),
                  QByteArray("-1;spare\r\n3;Serial number\r\n10\xC3\xB7"
                             "12;Range\r\n"));
    placeModule(2, 112);
    open(2);
    EXPECT_EQ(cell(3, 1), "Serial number");
    // Page 11 has no line of its own and takes its name from the range 10 to 12.
    EXPECT_EQ(cell(11, 1), "Range");
    EXPECT_EQ(cell(500, 1), "spare");
    EXPECT_EQ(cell(500, 0), "500");
    EXPECT_EQ(window->MSFlexGrid1->model()->headerData(1, Qt::Horizontal).toString(), "Page name");
    EXPECT_EQ(window->MSFlexGrid1->model()->headerData(0, Qt::Horizontal).toString(), "Pg#");
    // Names and numbers are shown without an image; the byte columns hold dashes until one is read
    // or loaded.
    EXPECT_EQ(cell(500, 2), "---");
    window.reset();
    open(0); // no file for the main unit: names empty, pages numbered
    EXPECT_EQ(cell(3, 1), "");
    EXPECT_EQ(cell(1023, 0), "1023");
}

TEST_F(FlashEEWindow, ClosingEndsTheSession) {
    placeModule(1, 19, 5);
    open(1);
    // Set by hand, as if an operation had been left unfinished: closing has to clear the flag even
    // when no transfer of this window is running.
    coreState().Busy = true;
    window->Command5->click();
    EXPECT_FALSE(window->isVisible());
    EXPECT_FALSE(coreState().Busy);
    // Slot and address go back to 0, the main unit, so later traffic is not sent to the module
    // that was being edited.
    EXPECT_EQ(linkState().Slot, 0);
    EXPECT_EQ(linkState().DeviceAddress, 0);
}

TEST_F(FlashEEWindow, TheByteColumnsShowTheirHeadingsWhole) {
    open(0);
    QHeaderView* header = window->MSFlexGrid1->horizontalHeader();
    // The bounds come from the model's own constants, so the loop follows the model if its byte
    // columns move.
    for (int column = FlashImageModel::FirstByteColumn; column < FlashImageModel::ColumnCount; ++column) {
        const QString heading = window->MSFlexGrid1->model()->headerData(column, Qt::Horizontal).toString();
        EXPECT_EQ(heading, QStringLiteral("DTA%1").arg(column - FlashImageModel::FirstByteColumn + 1));
        // The size hint is the width the header needs for its text in the current font; a narrower
        // section would cut the heading.
        EXPECT_GE(header->sectionSize(column), header->sectionSizeHint(column)) << heading.toStdString();
    }
}

} // namespace
