// The memory editor keeps its image with the module and file it came from: a read is shown only
// to the module it was read from, and writing an image into a module asks first, with a warning
// when the image is another module's.
#include "FlashEEFixture.h"

#include "SimIrModule.h"
#include "SimSlotModules.h"

#include <QAbstractItemModel>
#include <QCheckBox>

namespace {

// Low byte first this is 3B EB 21 01, which is why the first byte column of page 3 is expected to
// show 3B.
constexpr std::uint32_t IrSerial = 19000123;
constexpr std::uint32_t ElchSerial = 33004512;

// An IR module in slot 1 and an electrochemical module in slot 2, each with its own serial
// number.
class FlashEEImageSource : public FlashEEWindow {
protected:
    // The base SetUp comes first because it loads the English texts that the tests compare. The
    // two assertions at the end tie the constants to the serial numbers the simulated modules
    // really hold; the expected texts and file names depend on them.
    void SetUp() override {
        FlashEEWindow::SetUp();
        placeModule(1, 19, 5);
        sim::SimIrModule::install(bus.module(1));
        placeModule(2, 33);
        sim::loadElchModule(bus.module(2));
        ASSERT_EQ(bus.module(1).cell(3), serialCell(IrSerial));
        ASSERT_EQ(bus.module(2).cell(3), serialCell(ElchSerial));
    }

    static sim::Cell serialCell(std::uint32_t serial) {
        // The casts keep the low 8 bits, so the serial number lands in the cell low byte first,
        // whatever the byte order of the machine.
        return {std::uint8_t(serial), std::uint8_t(serial >> 8), std::uint8_t(serial >> 16),
                std::uint8_t(serial >> 24)};
    }

    // The editor of slot reads its module whole and saves the read as name; it stays open.
    void readAndSave(int slot, const QString& name) {
        // Opening also clears the frames and prompts recorded so far, so what follows belongs to
        // this editor.
        open(slot);
        window->Command1->click();
        ASSERT_TRUE(flashImageState().FlashImageComplete);
        // The answer is queued before the click, because the file dialog is opened and answered
        // inside it.
        prompts.fileChoices = {{Prompter::FileOutcome::Chosen, dataPath(name)}};
        window->Command2->click();
        // A saved read counts as an image from a file from here on, which is what makes it
        // available for writing to a module.
        ASSERT_TRUE(window->ImageFromFile());
        // Just the messages are cleared; the file dialogs stay recorded, and tests look at the
        // last one for the proposed name.
        prompts.shown.clear();
    }
    // Loads a file into the open editor and leaves it ready to write. The frames and messages are
    // cleared at the end, so a test can take any later frame or prompt as the effect of its own
    // click.
    void loadFile(const QString& name) {
        prompts.fileChoices = {{Prompter::FileOutcome::Chosen, dataPath(name)}};
        window->Command3->click();
        ASSERT_TRUE(window->ImageFromFile()) << name.toStdString();
        ASSERT_TRUE(window->Command4->isEnabled());
        bus.clearReceived();
        prompts.shown.clear();
    }
    // Slot 2's memory with another serial number in cell 3, as a file.
    void writeElchFileWithSerial(const QString& name, std::uint32_t serial) {
        // The cells are copied straight from the simulated module, not through an editor. No read
        // is recorded as the source, and the file can be told apart by its serial number alone.
        ModuleMemoryImage image;
        for (int c = 0; c < ModuleMemoryImage::CellCount; ++c)
            image.setCell(c, bus.module(2).cell(std::uint16_t(c)));
        image.setCell(3, serialCell(serial));
        ASSERT_EQ(memimage::WriteImageFile(dataPath(name), image, ModuleMemoryImage::EditorFileTail), "");
    }
    // A snapshot of all cells, taken before and after a declined write to show that the module's
    // memory did not change.
    QList<sim::Cell> memoryOf(int slot) {
        QList<sim::Cell> cells;
        for (int c = 0; c < ModuleMemoryImage::CellCount; ++c)
            cells << bus.module(std::uint8_t(slot)).cell(std::uint16_t(c));
        return cells;
    }

    // Nothing of any image is shown, saved or written in the open editor.
    void expectNoImage(const std::string& where) const {
        // isVisibleTo asks about the grid relative to its window, so the result does not depend on
        // whether the window itself is on screen.
        EXPECT_FALSE(window->MSFlexGrid1->isVisibleTo(window.get())) << where;
        EXPECT_EQ(status(), "No memory image: read it from the module or from a file.") << where;
        EXPECT_EQ(cell(3, 2), "---") << where;
        EXPECT_EQ(window->Lbl300[3]->text(), "") << where;
        // The casts give the buttons one common pointer type, which the braced list needs for its
        // element type to be deduced.
        for (QWidget* w :
             {static_cast<QWidget*>(window->Command2), static_cast<QWidget*>(window->Command4),
              static_cast<QWidget*>(window->btnSaveEE), static_cast<QWidget*>(window->btnToClipboard)})
            EXPECT_FALSE(w->isEnabled()) << where << " " << w->objectName().toStdString();
    }
};

TEST_F(FlashEEImageSource, AReadIsShownOnlyInTheEditorOfTheModuleItCameFrom) {
    // The IR module read and saved: the name offered is the image's own serial number.
    readAndSave(1, "ir.bin");
    EXPECT_EQ(prompts.fileDialogs.last().request.proposedName, "19000123_FlashEE.bin");
    // The image state is global and outlives the window. Destroying the editor first also matters
    // because open() builds the new window before its assignment would release the old one.
    window.reset();

    // The electrochemical module's editor shows nothing of the IR read.
    open(2);
    EXPECT_EQ(moduleState().DeviceSerialText, "33004512");
    expectNoImage("slot 2");
    window.reset();

    // The IR module's editor shows its read again, under its own serial number.
    open(1);
    // The read was hidden from slot 2's editor, not discarded: it comes back without a new
    // transfer.
    EXPECT_TRUE(window->MSFlexGrid1->isVisibleTo(window.get()));
    EXPECT_EQ(status(), "  Read from the module: #19000123");
    EXPECT_EQ(cell(3, 2), "3B");
    EXPECT_TRUE(window->Command2->isEnabled());
    window.reset();

    // A module that is no longer the one read shows nothing either.
    struct Change {
        // One way in which slot 1 stops holding the module that was read; apply(false) makes the
        // change, and apply(true) takes it back.
        const char* what;
        std::function<void(bool undo)> apply;
    };
    const Change changes[] = {
        {"another module with its own serial number in the slot",
         [this](bool undo) { bus.module(1).setCellValue(3, undo ? IrSerial : 19000999); }},
        {"another module type in the slot",
         [](bool undo) {
             // The serial number stays the same here and the type goes from 19 to 20, so the type
             // alone must be enough to hide the read.
             linkState().ModuleTable[0][1] = {std::uint8_t(undo ? 19 : 20), 5, 0};
         }},
    };
    // Each change is made while no editor is open, checked in a new one and then undone. The last
    // step shows that the stored read survived the mismatch and that the next case starts from the
    // same state.
    for (const Change& change : changes) {
        change.apply(false);
        open(1);
        expectNoImage(change.what);
        window.reset();
        change.apply(true);
        open(1);
        EXPECT_EQ(status(), "  Read from the module: #19000123") << change.what;
        window.reset();
    }
}

TEST_F(FlashEEImageSource, ANewSerialNumberWrittenIntoPage3GoesWithTheRead) {
    open(2);
    window->Command1->click();
    // The bytes are typed in decimal: 33004999 is 199, 157, 247, 1 from the low byte up. Taken as
    // hexadecimal, 199 would be 409 and would be refused.
    window->cbHexFormat->setChecked(false);
    window->txtEEAddr->setText("3");
    for (int k = 0; k < 4; ++k)
        window->txtEEData[k]->setText(QString::number(serialCell(33004999)[std::size_t(k)]));
    window->btnSaveEE->click();
    ASSERT_EQ(bus.module(2).cell(3), serialCell(33004999));
    EXPECT_EQ(status(), "  Read from the module: #33004999");
    window.reset();
    // The module now reports the new serial number. Had the stored read kept the old one, this
    // editor would treat it as another module's image and show nothing.
    open(2);
    EXPECT_EQ(status(), "  Read from the module: #33004999");
    prompts.fileChoices = {{Prompter::FileOutcome::Chosen, dataPath("elch.bin")}};
    window->Command2->click();
    EXPECT_EQ(prompts.fileDialogs.last().request.proposedName, "33004999_FlashEE.bin");
}

TEST_F(FlashEEImageSource, WritingAsksFirstNamingTheImagesSourceAndTheTargetModule) {
    readAndSave(2, "elch.bin");
    window->Command4->click();
    // At least one prompt is required rather than exactly one, because the result of the write is
    // reported after the question.
    ASSERT_GE(prompts.shown.size(), 1);
    const ScriptedPrompter::Shown& question = prompts.shown.first();
    EXPECT_EQ(question.icon, Prompter::Icon::Question);
    EXPECT_EQ(question.buttons, Prompter::Buttons::YesNo);
    EXPECT_EQ(question.title, "Flash memory contents");
    EXPECT_EQ(question.text, "Image read from: DodeRiri, slot 2, serial number 33004512\n"
                             "Image file: " +
                                 dataPath("elch.bin") +
                                 "\n"
                                 "Target module: DodeRiri, slot 2, serial number 33004512\n"
                                 "\n"
                                 "Write this memory image into the target module?");
    // No reply was queued for this question, and the write went ahead: one frame for each of the
    // 1024 pages, then a single store.
    EXPECT_EQ(framesOf(19).size(), 1024);
    EXPECT_EQ(bus.module(2).storeCount, 1);

    // After a restart, a file of the module's own serial number names the file and the serial
    // number it holds.
    window.reset();
    // Forgets which module the image was read from. The question then has no source line, and the
    // serial number moves to the file line.
    resetFlashImageState();
    writeElchFileWithSerial("copy.bin", ElchSerial);
    open(2);
    loadFile("copy.bin");
    prompts.replies = {Prompter::Reply::No};
    window->Command4->click();
    ASSERT_EQ(prompts.shown.size(), 1);
    EXPECT_EQ(prompts.shown.first().icon, Prompter::Icon::Question);
    EXPECT_EQ(prompts.shown.first().text, "Image file: " + dataPath("copy.bin") +
                                              ", serial number 33004512\n"
                                              "Target module: DodeRiri, slot 2, serial number 33004512\n"
                                              "\n"
                                              "Write this memory image into the target module?");
    EXPECT_TRUE(frames().isEmpty());
}

TEST_F(FlashEEImageSource, AnotherModulesImageWarnsAndDeclinedWritesNothing) {
    // Expected in the first and third case, where the image's source module is known. The second
    // case has just a file, which tells nothing of a module type.
    const QString typeLine = "The image was read from a module of another type. Image / target: "
                             "RizuZA II CO2 (19) / DodeRiri (33)\n";
    // A way to get a foreign image into image.bin, and the whole warning it must raise in slot 2's
    // editor.
    struct Case {
        const char* what;
        std::function<void()> prepare; // leaves the image file "image.bin"
        QString expectedText;
    };
    const QString question = "\nWrite this memory image into the target module?";
    const QString target = "Target module: DodeRiri, slot 2, serial number 33004512\n";
    const Case cases[] = {
        {"the IR module's read, saved and loaded in slot 2",
         [this] {
             readAndSave(1, "image.bin");
             window.reset();
         },
         "Image read from: RizuZA II CO2, slot 1, serial number 19000123\n"
         "Image file: " +
             dataPath("image.bin") + "\n" + target + "\n" + typeLine +
             "The image holds another serial number (page 3). Image / target: 19000123 / 33004512\n" +
             question},
        {"a file of another serial number", [this] { writeElchFileWithSerial("image.bin", 33004999); },
         "Image file: " + dataPath("image.bin") + ", serial number 33004999\n" + target + "\n" +
             "The image holds another serial number (page 3). Image / target: 33004999 / 33004512\n" +
             question},
        {"a read of another module type with the same serial number",
         [this] {
             // The IR module borrows slot 2's serial number for the length of the read, so the
             // images differ in type alone and the serial number line must be absent. The module
             // gets its own number back once the file is saved.
             bus.module(1).setCellValue(3, ElchSerial);
             readAndSave(1, "image.bin");
             window.reset();
             bus.module(1).setCellValue(3, IrSerial);
         },
         "Image read from: RizuZA II CO2, slot 1, serial number 33004512\n"
         "Image file: " +
             dataPath("image.bin") + "\n" + target + "\n" + typeLine + question},
    };
    for (const Case& c : cases) {
        // Clears the source left by the case before; otherwise the plain file of the second case
        // could be shown as read from the IR module.
        resetFlashImageState();
        c.prepare();
        open(2);
        loadFile("image.bin");
        // Taken after the editor is open and the file loaded, so the comparison covers just the
        // declined write.
        const QList<sim::Cell> before = memoryOf(2);
        prompts.replies = {Prompter::Reply::No};
        window->Command4->click();
        // The warning is the one prompt: a declined write reports no result.
        ASSERT_EQ(prompts.shown.size(), 1) << c.what;
        EXPECT_EQ(prompts.shown.first().icon, Prompter::Icon::Warning) << c.what;
        EXPECT_EQ(prompts.shown.first().buttons, Prompter::Buttons::YesNo) << c.what;
        EXPECT_EQ(prompts.shown.first().text, c.expectedText) << c.what;
        EXPECT_TRUE(frames().isEmpty()) << c.what;
        EXPECT_EQ(memoryOf(2), before) << c.what;
        EXPECT_EQ(bus.module(2).storeCount, 0) << c.what;
        // Declining must leave the editor usable: the busy flag is released and the window stays
        // open.
        EXPECT_FALSE(coreState().Busy);
        EXPECT_TRUE(window->isVisible());
        window.reset();
    }
}

TEST_F(FlashEEImageSource, AWarningConfirmedWritesTheImageWhole) {
    writeElchFileWithSerial("image.bin", 33004999);
    open(2);
    loadFile("image.bin");
    prompts.replies = {Prompter::Reply::Yes};
    window->Command4->click();
    // The warning comes first and the result of the write second.
    ASSERT_EQ(prompts.shown.size(), 2);
    EXPECT_EQ(prompts.shown.first().icon, Prompter::Icon::Warning);
    EXPECT_EQ(prompts.shown.last().text, "The data were written to the module.");
    EXPECT_EQ(framesOf(19).size(), 1024);
    // Page 3 is written like the other pages, so the module takes over the foreign serial number
    // from the file.
    EXPECT_EQ(bus.module(2).cell(3), serialCell(33004999));
    EXPECT_EQ(bus.module(2).storeCount, 1);

    // The module goes on under the serial number written: its next read is filed under it.
    window->Command1->click();
    EXPECT_EQ(status(), "  Read from the module: #33004999");
    prompts.fileChoices = {{Prompter::FileOutcome::Chosen, dataPath("after.bin")}};
    window->Command2->click();
    EXPECT_EQ(prompts.fileDialogs.last().request.proposedName, "33004999_FlashEE.bin");
}

} // namespace
