// The averaging-time dialog: its rows by opener, each value written with read-back and one
// store after all, the times handed back, and what it refuses.
#include "modules/cpu/CpuGen3WindowFixture.h"

#include "modules/common/AveragingContract.h"
#include "modules/common/diaAVRTime.h"

#include <QComboBox>
#include <QGroupBox>
#include <QPushButton>

namespace {

using modulewindow::ElementName;

// The rows depend on the opener's name and, for the mini window, on the module type as well:
// frmMiniOrvixRizuZA has seven rows with type 29 but only three with type 26. Row numbers are
// channels and may have gaps, as in 0, 1, 9.
TEST(AveragingContract, RowsListsAndHandBackByOpener) {
    struct Case {
        const char* caller;
        int moduleType;
        QList<int> rows;
        QList<int> lengths;
        bool rounders;
        QStringList writeBack;
    } cases[] = {
        {"frmOrvixCPU",
         245,
         {0, 1, 2, 3},
         {30, 30, 30, 30},
         false,
         {"txtUsred_0", "txtUsred_1", "txtUsred_2", "txtUsred_3"}},
        {"frmOrvixCPU_3", 230, {0, 1, 2, 3, 4, 5, 6, 7, 8}, QList<int>(9, 15), true, {}},
        {"frmZuveVodav", 115, {0, 1, 2, 3, 4, 5, 6, 7, 8, 9}, QList<int>(10, 30), false, {}},
        {"frmDodeRiri", 33, {0, 1, 2, 3, 4, 5, 6}, QList<int>(7, 30), false, {}},
        {"frmRizuZA2ch", 19, {0, 1, 9}, {60, 240, 30}, false, {"Text9_0", "Text9_1", "Text9_9"}},
        {"frmMiniOrvixRizuZA",
         29,
         {0, 1, 2, 3, 4, 5, 6},
         {60, 60, 15, 15, 15, 15, 15},
         false,
         {"Text20_0", "Text20_1", "Text20_2", "Text20_3", "Text20_4", "Text20_5", "Text20_6"}},
        {"frmMiniOrvixRizuZA", 26, {0, 1, 2}, {60, 60, 60}, false, {"Text9_0", "Text9_1", "Text9_9"}},
        {"frmRuveRaza",
         50,
         {0, 1, 2, 3, 4, 5, 6, 7, 8, 9},
         QList<int>(10, 30),
         false,
         {"", "", "", "", "", "", "", "", "", ""}},
    };
    for (const Case& c : cases) {
        const avrtime::Contract contract =
            avrtime::ContractFor(QString::fromLatin1(c.caller), std::uint8_t(c.moduleType));
        QList<int> rows, lengths;
        QStringList writeBack;
        // Spreads the rows into parallel lists, so that one comparison covers their number, their
        // order and their values.
        for (const avrtime::Row& row : contract.rows) {
            rows << row.channel;
            lengths << row.listLength;
            writeBack << row.writeBack;
        }
        EXPECT_EQ(rows, c.rows) << c.caller;
        EXPECT_EQ(lengths, c.lengths) << c.caller;
        EXPECT_EQ(contract.rounders, c.rounders) << c.caller;
        // A case that leaves the names out does not check them; it makes no claim that the rows
        // have none.
        if (!c.writeBack.isEmpty()) {
            EXPECT_EQ(writeBack, c.writeBack) << c.caller;
        }
    }
    // The mini window of types 25..27 shows channel 2's time in Text9(9).
    EXPECT_EQ(avrtime::ContractFor("frmMiniOrvixRizuZA", 27).rows[2].writeBackChannel, 2);
}

class AveragingDialog : public CpuGen3Window {
protected:
    // Runs the dialog as the opener shows it: set chooses entries, then Save is pressed.
    void runWith(const std::function<void(QDialog&)>& set) {
        // This only installs the runner; the dialog opens later, on the test's click. By then
        // runWith has returned, so set is captured by value, because a reference to the parameter
        // could be dangling.
        modulewindow::dialogRunner() = [this, set](QDialog& dialog) {
            set(dialog);
            dialog.findChild<QPushButton*>("OKButton")->click();
            // The result is read straight after the click, so the whole save, with its writes and
            // read-backs, has to be over when click() returns.
            accepted = dialog.result() == QDialog::Accepted;
            return dialog.result();
        };
    }
    static QComboBox* combo(QDialog& d, const char* array, int row) {
        return d.findChild<QComboBox*>(ElementName(array, row));
    }
    // Each channel's cell lies 16 after the previous one, starting at 268: channel 1 is at 284 and
    // channel 9 at 268 + 144 = 412. Byte 0 holds the time and byte 1 the rounder.
    static QByteArray timeWrite(int channel, int byte, int value) {
        return byteWrite(268 + 16 * channel, byte, value);
    }

    // Starts false and is set only by the runner, so a dialog that never opened counts as not
    // accepted.
    bool accepted = false;
};

TEST_F(AveragingDialog, TheCpuWindowsTimesAndRoundersAreWrittenWithReadBackThenStoredOnce) {
    open(230);
    runWith([](QDialog& d) {
        combo(d, "Combo1", 2)->setCurrentIndex(11); // 12 s
        combo(d, "Combo2", 4)->setCurrentIndex(0);  // rounder 1
    });
    click("Command11");
    QList<QByteArray> expected;
    // Every row is written, changed or not. Tox channels 2 and 3 start with 10 s and rounder 5,
    // the others with 5 s and rounder 10; the two edits replace channel 2's time with 12 and
    // channel 4's rounder with 1. Nine rows of four frames and one store make 37 frames.
    for (int ch = 0; ch < 9; ++ch) {
        const bool tox = ch == 2 || ch == 3;
        const int time = ch == 2 ? 12 : tox ? 10 : 5;
        const int rounder = ch == 4 ? 1 : tox ? 5 : 10;
        expected << timeWrite(ch, 0, time) << cellRead(268 + 16 * ch) << timeWrite(ch, 1, rounder)
                 << cellRead(268 + 16 * ch);
    }
    expected << store();
    EXPECT_EQ(frames(), expected);
    EXPECT_TRUE(accepted);
    EXPECT_EQ(text("txtUsred_2"), "12");
    EXPECT_EQ(moduleState().AvrRounders[4], 1);
    EXPECT_FALSE(coreState().Busy);
}

// The chosen index 2 means 3 s while the module stays at 5 s. Row 0 passes because its unchanged
// values match on read-back, which takes four frames; row 1 adds one write and one read, and the
// mismatch ends the save at six.
TEST_F(AveragingDialog, TheFirstValueTheModuleDoesNotKeepStopsTheSaveWithoutStore) {
    open(230);
    bus.module(0).keepOldValues = true; // every write acknowledged, none kept
    runWith([](QDialog& d) { combo(d, "Combo1", 1)->setCurrentIndex(2); });
    click("Command11");
    EXPECT_FALSE(accepted);
    EXPECT_EQ(boxTexts(), QStringList{SaveFailed});
    // Row 0 went through unchanged; row 1's time came back as it was.
    EXPECT_EQ(frames().size(), 6);
    EXPECT_EQ(frames().last(), cellRead(284));
    // The state holds what was read back, not the 3 s that was chosen.
    EXPECT_EQ(moduleState().AvrTimes[1], 5);
    EXPECT_EQ(text("txtUsred_1"), "5");

    // A module that falls silent at any step gets the message too, and never a store.
    bus.module(0).keepOldValues = false;
    // Each number breaks the save at another step: 0 leaves the first write unanswered, 1 its
    // read-back, 3 the read-back of row 0's rounder. With 36 all nine rows get through and only
    // the store goes unanswered.
    for (int answered : {0, 1, 3, 36}) {
        // What a failed row read back is forgotten; the rows get their times again.
        for (auto& time : moduleState().AvrTimes)
            time = 5;
        for (auto& rounder : moduleState().AvrRounders)
            rounder = 10;
        bus.clearReceived();
        prompts.shown.clear();
        // The silence is counted from the frames already heard, so the count must start again at
        // zero for each round.
        bus.module(0).framesHeard = 0;
        bus.module(0).silentAfterFrames = answered;
        click("Command11");
        EXPECT_FALSE(accepted) << answered;
        EXPECT_EQ(boxTexts(), QStringList{SaveFailed}) << answered;
        EXPECT_EQ(bus.module(0).storeCount, 0) << answered;
    }
}

TEST_F(AveragingDialog, ValuesOutsideTheListsOpenEmptyAndAreRefusedBeforeAnyWrite) {
    open(230);
    ModuleState& m = moduleState();
    m.AvrTimes[0] = 20; // more than the 15 s the list holds
    m.AvrTimes[1] = 0;
    m.AvrTimes[3].reset();    // not read
    m.AvrRounders[5].reset(); // not read: not "1", which would switch the O2 channel's resolution
    // A rounder that was read but is not in the list opens at index 0, the entry for 1, whereas
    // channel 5's unread one opens at -1, with nothing chosen.
    m.AvrRounders[6] = 7;
    int rows[4] = {};
    int rounders[3] = {};
    modulewindow::dialogRunner() = [&](QDialog& d) {
        rows[0] = combo(d, "Combo1", 0)->currentIndex();
        rows[1] = combo(d, "Combo1", 1)->currentIndex();
        rows[2] = combo(d, "Combo1", 2)->currentIndex();
        rows[3] = combo(d, "Combo1", 3)->currentIndex();
        rounders[0] = combo(d, "Combo2", 5)->currentIndex();
        rounders[1] = combo(d, "Combo2", 6)->currentIndex();
        rounders[2] = combo(d, "Combo2", 2)->currentIndex();
        EXPECT_TRUE(d.findChild<QGroupBox*>("frmRounder")->isEnabled());
        EXPECT_EQ(combo(d, "Combo1", 8)->count(), 15);
        EXPECT_FALSE(combo(d, "Combo1", 9)->isVisibleTo(&d));
        // Rows 0, 1 and 3 all lack a time, yet the refusal names channel 0 alone: the check stops
        // at the first incomplete row. After those three are filled, the second refusal names
        // channel 5.
        d.findChild<QPushButton*>("OKButton")->click();
        // Chosen again, the rounder still lacks: refused the same way.
        combo(d, "Combo1", 0)->setCurrentIndex(0);
        combo(d, "Combo1", 1)->setCurrentIndex(0);
        combo(d, "Combo1", 3)->setCurrentIndex(0);
        d.findChild<QPushButton*>("OKButton")->click();
        return d.result();
    };
    click("Command11");
    // An entry's index is its time less one, so the 10 s of channel 2 gives 9. The times 20, 0 and
    // unread all give -1.
    EXPECT_EQ((std::vector<int>(rows, rows + 4)), (std::vector<int>{-1, -1, 9, -1}));
    EXPECT_EQ((std::vector<int>(rounders, rounders + 3)), (std::vector<int>{-1, 0, 1}));
    ASSERT_EQ(prompts.shown.size(), 2);
    EXPECT_EQ(prompts.shown[0].title, "Averaging times, channel 0");
    EXPECT_EQ(prompts.shown[0].text, "Choose a value in every row.");
    EXPECT_EQ(prompts.shown[1].title, "Averaging times, channel 5");
    // At the second refusal rows 0 to 4 were complete, and still nothing was sent: all rows have
    // to pass before the first write.
    EXPECT_TRUE(frames().isEmpty());
}

// Windows of later issues, standing in by their control names.
std::unique_ptr<QWidget> standIn(const char* name, const QStringList& labels, const QStringList& boxes) {
    // The caller owns the window, and the window as parent owns its labels and boxes. It has to
    // stay alive while the dialog is built and saved, since the labels are taken from it and the
    // times are handed back to it.
    auto window = std::make_unique<QWidget>();
    // The dialog is told its opener only by name, through CallerFormName, so the object name has
    // to be the same text.
    window->setObjectName(QString::fromLatin1(name));
    for (const QString& l : labels) {
        auto* label = new QLabel(QStringLiteral("label ") + l, window.get());
        label->setObjectName(l);
    }
    for (const QString& b : boxes) {
        auto* box = new QLineEdit(QStringLiteral("gas ") + b, window.get());
        box->setObjectName(b);
    }
    return window;
}

TEST_F(AveragingDialog, IrOpenersGetTheirRowsLabelsAndTimesWithoutRounders) {
    const auto ir =
        standIn("frmRizuZA2ch", {"Label21", "Label33", "Label34"}, {"Text9_0", "Text9_1", "Text9_9"});
    dialogOpener().CallerFormName = "frmRizuZA2ch";
    // Clears the times left by other rows, so that only the three set below have a value.
    moduleState().AvrTimes = {};
    moduleState().AvrTimes[0] = 50;
    moduleState().AvrTimes[1] = 200;
    moduleState().AvrTimes[9] = 3;
    {
        // The opener's name must be set before this line: rows, labels and lists are already in
        // place once the dialog is constructed.
        diaAVRTime dialog;
        EXPECT_EQ(dialog.findChild<QLabel*>("Label1_1")->text(), "label Label33");
        EXPECT_EQ(combo(dialog, "Combo1", 1)->count(), 240);
        EXPECT_EQ(combo(dialog, "Combo1", 1)->currentIndex(), 199);
        EXPECT_FALSE(dialog.findChild<QGroupBox*>("frmRounder")->isEnabled());
        EXPECT_EQ(combo(dialog, "Combo2", 0)->count(), 0);
        EXPECT_FALSE(combo(dialog, "Combo1", 2)->isVisibleTo(&dialog));
        combo(dialog, "Combo1", 9)->setCurrentIndex(6);
        dialog.findChild<QPushButton*>("OKButton")->click();
        EXPECT_EQ(dialog.result(), QDialog::Accepted);
    }
    // Three rows give a write and a read-back each, then one store. No write goes to byte 1,
    // because this opener has no rounders.
    EXPECT_EQ(frames(), (QList<QByteArray>{timeWrite(0, 0, 50), cellRead(268), timeWrite(1, 0, 200),
                                           cellRead(284), timeWrite(9, 0, 7), cellRead(412), store()}));
    EXPECT_EQ(ir->findChild<QLineEdit*>("Text9_9")->text(), "7");

    // The mini analyser of types 25..27: channel 2's time goes to Text9(9).
    bus.clearReceived();
    const auto mini = standIn("frmMiniOrvixRizuZA", {}, {"Text9_0", "Text9_1", "Text9_9"});
    dialogOpener().CallerFormName = "frmMiniOrvixRizuZA";
    // Type 26 selects the three-row contract; type 29 would ask for seven rows, most of which have
    // no time here. Channel 0 still has the 50 s from the first dialog, which fits the 60 s list.
    linkState().ModuleType = 26;
    moduleState().AvrTimes[1] = 20;
    moduleState().AvrTimes[2] = 40;
    {
        diaAVRTime dialog;
        dialog.findChild<QPushButton*>("OKButton")->click();
    }
    EXPECT_EQ(framesOf(16).size(), 3);
    EXPECT_EQ(mini->findChild<QLineEdit*>("Text9_9")->text(), "40");
}

TEST_F(AveragingDialog, TheElectrochemicalWindowNamesItsRowsByGas) {
    const auto elch = standIn("frmDodeRiri", {"Label1_0", "Label1_5", "Label1_6"}, {"Text1_0", "Text1_5"});
    dialogOpener().CallerFormName = "frmDodeRiri";
    diaAVRTime dialog;
    EXPECT_EQ(dialog.findChild<QLabel*>("Label1_0")->text(), "label Label1_0 (gas Text1_0)");
    EXPECT_EQ(dialog.findChild<QLabel*>("Label1_6")->text(), "label Label1_6");
    EXPECT_FALSE(combo(dialog, "Combo1", 7)->isVisibleTo(&dialog));
}

} // namespace
