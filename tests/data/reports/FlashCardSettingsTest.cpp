// The flash-card report field settings, offscreen, through the window's named controls, against
// the simulated main unit.
#include "blocks/CatalogueFixture.h"

#include "SimMainSettings.h"
#include "blocks/OutputsState.h"
#include "common/WindowUnderTest.h"
#include "data/reports/frmFlashCardSettings.h"
#include "link/DetectionHooks.h"
#include "modules/base/DialogSeam.h"

#include <QGroupBox>
#include <QLabel>
#include <QPointer>
#include <QPushButton>

#include <functional>

namespace {

using Reply = Prompter::Reply;

// The tests work at two ends: they press the window's controls, then check the frames on the
// simulated bus and the cells of the simulated module. Field i, counted from 0, is byte i % 4 of
// cell 62 + i / 4, so field 6 is the third byte of cell 63 and is named Display 7 in messages.
class FlashCardSettings : public CatalogueFixture {
protected:
    void SetUp() override {
        CatalogueFixture::SetUp();
        resetOutputsState();
        // The fixture keeps only a pointer to the module, so tests can change its cells and read
        // them back while the window is open.
        cpu = &fitModule(0, 230, {14, 2, 3});
        cpu->setCell(62, {0, 1, 3, 14});
        cpu->setCell(63, {4, 15, 255, 16});
        cpu->setCell(64, {0x03, 0x03, 0, 0}); // displays 1 and 2 fitted
        linkState().NoAnswer = false;
        // The hook only counts its calls, so a test can check that closing the window did not
        // trigger it.
        detectionHooks().refreshMenus = [this](bool) { ++sessionsEnded; };
    }
    void TearDown() override {
        // The window is destroyed first, while the hooks and the outputs state it may use are
        // still there. The two hooks are then cleared because their lambdas hold this fixture and
        // must not outlive it.
        window.destroy();
        modulewindow::dialogRunner() = nullptr;
        detectionHooks().refreshMenus = nullptr;
        resetOutputsState();
        CatalogueFixture::TearDown();
    }
    // The bus is cleared before the window is built, since loading already sends frames and these
    // have to stay readable. Messages are cleared afterwards, so the tests count only those that
    // follow the opening.
    frmFlashCardSettings& open() {
        bus.clearReceived();
        window.open(new frmFlashCardSettings);
        prompts.shown.clear();
        return *window.window;
    }
    QPushButton* button(const QString& name) const { return window.control<QPushButton>(name); }
    QPushButton* field(int i) const { return button(QStringLiteral("btnDisplay_%1").arg(i)); }
    // The runner takes the place of the picker dialog: it sets the selected block and returns
    // Accepted without showing anything. It has to be installed before the click, which opens the
    // dialog within the call, and it stays installed until the next choice or TearDown.
    void choose(int i, int block) {
        modulewindow::dialogRunner() = [this, block](QDialog&) {
            // This is read while the picker would be open, because the flag of the none block
            // matters at that moment.
            pickerOfferedNone = blockState().BlockTable[NoBlock].Active;
            blockState().SelectedBlock = block;
            return int(QDialog::Accepted);
        };
        field(i)->click();
    }
    bool closeWindow() {
        // With delete-on-close left on, the visibility could not be read after closing and the
        // fixture's later destroy() would meet a deleted window.
        window->setAttribute(Qt::WA_DeleteOnClose, false);
        button(QStringLiteral("btnClose"))->click();
        // The result is false when the window refused to close, for instance after Cancel.
        return !window->isVisible();
    }
    QList<QByteArray> writes() const { return framesOf(19); }
    // In both frame kinds the third byte is the cell. Byte 0 is 17 for a read and 19 for a write,
    // and a write carries its four data bytes at the end.
    static QByteArray read(int cell) { return bytes({17, 0, cell, 0, 0, 0, 0, 0}); }
    static QByteArray write(int cell, std::array<int, 4> d) {
        return bytes({19, 0, cell, 0, d[0], d[1], d[2], d[3]});
    }

    SimModule* cpu = nullptr;
    WindowUnderTest<frmFlashCardSettings> window;
    int sessionsEnded = 0;
    // It starts as true so that the check for false also proves that the picker ran.
    bool pickerOfferedNone = true;
};

TEST_F(FlashCardSettings, FieldsOfFittedDisplaysFollowThem) {
    open();
    for (int i = 0; i < 8; ++i) {
        // Fields 0 and 1 follow the two fitted displays, so they are locked and show their label;
        // the other six can be chosen and hide it. The label text is the same in both cases.
        EXPECT_EQ(field(i)->isEnabled(), i >= 2) << i;
        auto* label = window->findChild<QLabel*>(QStringLiteral("lblDisplayDevice_%1").arg(i));
        ASSERT_NE(label, nullptr);
        // isHidden asks for the label's own flag, so the answer does not depend on whether its
        // parent is on screen.
        EXPECT_EQ(label->isHidden(), i >= 2) << i;
        EXPECT_EQ(label->text(), "as the display");
        EXPECT_TRUE(field(i)->styleSheet().isEmpty()) << i;
    }
    EXPECT_TRUE(field(0)->text().startsWith(blockState().BlockTable[0].ShortName + QStringLiteral(" [")));
    EXPECT_FALSE(button(QStringLiteral("btnDisplaySave"))->isEnabled());
    EXPECT_EQ(window->windowTitle(), "Report settings");
    EXPECT_EQ(window->findChild<QGroupBox*>(QStringLiteral("Frame1"))->title(),
              "Report fields / Display 1..8");
}

TEST_F(FlashCardSettings, LoadingReadsCells64Then62And63) {
    bus.clearReceived();
    // The window is only built here, not opened through the helper, so the frames compared are
    // those sent by the constructor. The list is compared whole, which fixes the order and allows
    // no further read.
    window.window = new frmFlashCardSettings;
    EXPECT_EQ(frames(), (QList<QByteArray>{read(64), read(62), read(63)}));
}

TEST_F(FlashCardSettings, ChangedFieldIsRedUntilItIsTheReadBlockAgain) {
    open();
    // Field 4 was read as block 4, so 9 is a change and the later choice of 4 takes it back. The
    // mark and the save button depend on the difference from the read value, not on whether the
    // picker was used.
    choose(4, 9);
    EXPECT_FALSE(pickerOfferedNone);
    EXPECT_EQ(field(4)->styleSheet(), frmFlashCardSettings::ChangedStyle());
    EXPECT_TRUE(button(QStringLiteral("btnDisplaySave"))->isEnabled());
    EXPECT_TRUE(field(4)->text().startsWith(blockState().BlockTable[9].ShortName + QStringLiteral(" [")));
    choose(4, 4);
    EXPECT_TRUE(field(4)->styleSheet().isEmpty());
    EXPECT_FALSE(button(QStringLiteral("btnDisplaySave"))->isEnabled());
    // With the read block restored, closing asks nothing.
    EXPECT_TRUE(closeWindow());
    EXPECT_TRUE(prompts.shown.isEmpty());
}

TEST_F(FlashCardSettings, SaveWritesBothCellsWholeThenReadsAgain) {
    open();
    choose(4, 9);
    bus.clearReceived();
    button(QStringLiteral("btnDisplaySave"))->click();
    // Only field 4 changed, but a write carries four fields at once, so its three neighbours go
    // along as they were read. Cell 62 is sent too, with unchanged values, and the three reads
    // follow in the order of loading.
    EXPECT_EQ(frames(), (QList<QByteArray>{write(62, {0, 1, 3, 14}), write(63, {9, 15, 255, 16}), read(64),
                                           read(62), read(63)}));
    EXPECT_TRUE(prompts.shown.isEmpty());
    EXPECT_TRUE(field(4)->styleSheet().isEmpty());
    EXPECT_FALSE(button(QStringLiteral("btnDisplaySave"))->isEnabled());
    EXPECT_EQ(cpu->cell(63), (sim::Cell{9, 15, 255, 16}));
}

TEST_F(FlashCardSettings, ClosingAfterAChange) {
    open();
    choose(6, 9);
    // The reply is queued before the close, which asks its question within the call.
    prompts.replies = {Reply::Cancel};
    EXPECT_FALSE(closeWindow());
    ASSERT_EQ(prompts.shown.size(), 1);
    EXPECT_EQ(prompts.shown[0].icon, Prompter::Icon::Warning);
    EXPECT_EQ(prompts.shown[0].title, "Warning");
    EXPECT_EQ(prompts.shown[0].text, "The report fields have been changed.\nSave them in the analyser?");
    // Cancel keeps both the window and the edit, so the same change can still be saved below.
    EXPECT_EQ(outputsState().DisplaySources[OutputsState::Edited][6], 9);
    EXPECT_EQ(field(6)->styleSheet(), frmFlashCardSettings::ChangedStyle());
    // Yes saves without reading again and closes.
    bus.clearReceived();
    prompts.replies = {Reply::Yes};
    EXPECT_TRUE(closeWindow());
    // The list holds two writes and no read, unlike the save button, which reads the cells again.
    EXPECT_EQ(frames(), (QList<QByteArray>{write(62, {0, 1, 3, 14}), write(63, {4, 15, 9, 16})}));
    EXPECT_EQ(sessionsEnded, 0);
}

TEST_F(FlashCardSettings, NoOnClosingWritesNothing) {
    open();
    choose(3, 9);
    prompts.replies = {Reply::No};
    EXPECT_TRUE(closeWindow());
    EXPECT_TRUE(writes().isEmpty());
    EXPECT_EQ(sessionsEnded, 0);
}

// An unanswered source cell used to read as block 255 in four fields, which the save then
// wrote back.
TEST_F(FlashCardSettings, IncompleteReadRefusesTheSave) {
    // The fault has to be set before opening, because loading sends the reads. It is lifted right
    // after, so the missing writes later are the window's decision and not the bus's.
    bus.script = sim::leaveUnanswered(17, 63);
    open();
    bus.script = nullptr;
    EXPECT_FALSE(window->state().readWhole);
    // Field 2 lies in cell 62, which was answered. The save is refused all the same, since it
    // would also send cell 63, whose values are unknown.
    choose(2, 9);
    button(QStringLiteral("btnDisplaySave"))->click();
    EXPECT_TRUE(writes().isEmpty());
    ASSERT_EQ(prompts.shown.size(), 1);
    EXPECT_EQ(prompts.shown[0].text,
              "The report fields were not read from the analyser, so nothing is saved. Close the "
              "window and open it again.");
    prompts.replies = {Reply::Yes};
    // Yes cannot be carried out, so the window stays open instead of closing over an unsaved
    // change.
    EXPECT_FALSE(closeWindow());
    EXPECT_TRUE(writes().isEmpty());
    EXPECT_EQ(cpu->cell(63), (sim::Cell{4, 15, 255, 16}));
}

TEST_F(FlashCardSettings, UnansweredWriteIsReported) {
    open();
    choose(2, 9);
    bus.script = sim::leaveUnanswered(19, 62);
    button(QStringLiteral("btnDisplaySave"))->click();
    ASSERT_FALSE(prompts.shown.isEmpty());
    // The message has two parts: the first says that the save broke off, the second names the
    // fields that do not read back as sent. Field 2 is named as Display 3, since displays count
    // from 1.
    EXPECT_EQ(prompts.shown[0].text,
              "The settings could not be saved: the analyser did not answer.\nThese settings were "
              "not saved: the analyser did not answer, or it reads back another value:\nDisplay 3");
    // The save stops at the first unanswered write, so cell 63 is never sent.
    EXPECT_FALSE(framesOf(19).contains(write(63, {4, 15, 255, 16})));
    bus.script = nullptr;
}

// The writes' answers carry no refusal: the read after the save decides, and a field the main
// unit does not hold as sent is named (this window has no success box).
TEST_F(FlashCardSettings, FieldsNotKeptAreNamed) {
    const QString notKept =
        "These settings were not saved: the analyser did not answer, or it reads back another value:";
    const QString stopped = "The settings could not be saved: the analyser did not answer.";
    // Each case gives the fault, the field to change and the full message expected. showsAsRead is
    // false where the field cannot fall back to the main unit's value because the read-back itself
    // failed.
    const struct {
        const char* what;
        std::function<void()> fault;
        int field;
        QString text;
        bool showsAsRead = true;
    } cases[] = {
        {"acknowledged but not kept", [this] { cpu->readOnly[63] = true; }, 4,
         notKept + QStringLiteral("\nDisplay 5")},
        {"the first write unanswered", [this] { bus.script = sim::leaveUnanswered(19, 62); }, 2,
         stopped + u'\n' + notKept + QStringLiteral("\nDisplay 3")},
        {"the second write unanswered", [this] { bus.script = sim::leaveUnanswered(19, 63); }, 6,
         stopped + u'\n' + notKept + QStringLiteral("\nDisplay 7")},
        // Display 7 was sent as 255 (none), which is also what an unanswered read leaves.
        {"a read-back unanswered", [this] { bus.script = sim::leaveUnanswered(17, 63); }, 4,
         notKept + QStringLiteral("\nDisplay 5\nDisplay 6\nDisplay 7\nDisplay 8"), false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case opens a new window and sets its fault only after the load and the choice, so
        // the fault hits the save and not the first read.
        open();
        // The text is taken before the choice, to be compared with the field after the failed
        // save.
        const QString asRead = field(c.field)->text();
        choose(c.field, 9);
        c.fault();
        button(QStringLiteral("btnDisplaySave"))->click();
        ASSERT_EQ(prompts.shown.size(), 1);
        EXPECT_EQ(prompts.shown[0].icon, Prompter::Icon::Error);
        EXPECT_EQ(prompts.shown[0].text, c.text);
        if (c.showsAsRead) {
            EXPECT_EQ(field(c.field)->text(), asRead) << "the field shows what the main unit holds";
        }
        // The faults are lifted before the next case, whose load needs every answer.
        bus.script = nullptr;
        cpu->readOnly.clear();
        window.destroy();
    }
}

TEST_F(FlashCardSettings, OfflineAnalyserLeavesEveryFieldFollowingItsDisplay) {
    // No cell can be read, so it is unknown which displays are fitted. All eight fields stay
    // locked, nothing can be changed, and closing asks nothing.
    bus.faults().silent = true;
    open();
    for (int i = 0; i < 8; ++i)
        EXPECT_FALSE(field(i)->isEnabled()) << i;
    EXPECT_FALSE(button(QStringLiteral("btnDisplaySave"))->isEnabled());
    EXPECT_TRUE(closeWindow());
}

} // namespace
