// The two thermal-drift dialogs, offscreen on the simulated modules by their controls' names,
// opened for a small opener that has only the live boxes they capture from.
#include "ir/engine/IrDeviceFixture.h"
#include "ir/newer/NewerIrFixture.h"

#include "SimNewerIrModule.h"
#include "common/DecimalPoint.h"
#include "core/AppState.h"
#include "core/DialogOpener.h"
#include "core/Encodings.h"
#include "ir/compensation/diaDryftTermiczny.h"
#include "ir/compensation/frmDryftTermiczny.h"
#include "modules/base/ModuleWindowDriver.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include <functional>
#include <map>

namespace {

// Builds a control's name from its array, curve and point, both counted from 0: box("gas", 1, 4)
// is "gasC1_4".
QString box(const char* array, int curve, int point) {
    return QStringLiteral("%1C%2_%3").arg(QString::fromLatin1(array)).arg(curve).arg(point);
}

// An opener with the live boxes both dialogs capture from.
struct SmallOpener {
    // Registers its widget as the caller, which is where the dialogs look for the live boxes when
    // a capture button is clicked. It must therefore exist before a capture and outlive the
    // dialog.
    SmallOpener() {
        widget.setObjectName(QStringLiteral("frmRizuZA2ch"));
        for (const char* name : {"Text1", "Text14", "Text22", "Text25_4"})
            boxes[name] = addBox(name);
        dialogOpener().CallerForm = &widget;
    }
    // Resets the shared opener, so that it keeps no pointer to the widget that is about to go.
    ~SmallOpener() { dialogOpener() = DialogOpener{}; }
    QLineEdit* addBox(const char* name) {
        auto* b = new QLineEdit(&widget);
        b->setObjectName(QString::fromLatin1(name));
        return b;
    }
    QWidget widget;
    std::map<std::string, QLineEdit*> boxes;
};

// What both dialog fixtures share: the dialog opened on the module, and its saves.
template <typename Dialog> struct DriftDialogDriver : ModuleWindowDriver<Dialog> {
    // May be called again within a test: the new dialog loads from the module as it is now, and
    // the one before is destroyed once the new one is in place. Typed text is lost with it, but
    // what was saved stays in the module.
    Dialog& openDialog() {
        this->window = std::make_unique<Dialog>(&opener.widget);
        return *this->window;
    }
    SmallOpener opener;
};

// Keeps, in the order sent, whole-cell writes (19), one-byte writes (16) and stores (0), and drops
// reads, so a test can compare a save without the traffic around it.
QList<QByteArray> WritesOf(const QList<QByteArray>& frames) {
    QList<QByteArray> out;
    for (const QByteArray& f : frames)
        if (f.at(0) == 19 || f.at(0) == 16 || f.at(0) == 0)
            out << f;
    return out;
}

class OlderDriftDialog : public IrDeviceFixture, public DriftDialogDriver<diaDryftTermiczny> {
protected:
    void SetUp() override {
        IrDeviceFixture::SetUp();
        LoadEnglishTexts();
    }
    void TearDown() override {
        // The dialog has the opener's widget as its parent and is held by the window pointer too.
        // The opener is destroyed before the base class that holds that pointer, so without this
        // reset the widget would delete the dialog first and the pointer would delete it again.
        window.reset();
        resetAppState();
        IrDeviceFixture::TearDown();
    }
    QColor stateColour() { return control<QLabel>("Label3")->palette().color(QPalette::WindowText); }
    // Saves, and says which boxes were shown.
    QStringList save() {
        // Cleared first, so that the list returned holds the boxes of this save alone.
        prompts.shown.clear();
        click("Command13");
        return boxTexts();
    }
};

TEST_F(OlderDriftDialog, LoadShowsTheTableWithItsState) {
    openDialog();
    EXPECT_EQ(window->windowTitle(), "Multipoint Temperature Compensation");
    EXPECT_EQ(text("txtWzorzecC0"), "0");
    EXPECT_EQ(text("txtWzorzecC1"), "10000");
    EXPECT_EQ(text(box("gas", 1, 0)), "300042");
    EXPECT_EQ(text(box("temp", 0, 4)), dec("50.00"));
    EXPECT_TRUE(checked(box("chkUzyj", 0, 2)));
    EXPECT_FALSE(checked(box("chkUzyj", 0, 3)));
    EXPECT_EQ(text("Label3"), "ACTIVE");
    EXPECT_EQ(stateColour(), QColor(0, 128, 0));
    EXPECT_TRUE(WritesOf(frames()).isEmpty());
}

// Both curves need at least two ticked points for ACTIVE. Curve 1 starts with two: a click on
// point 1 leaves one, and a click on point 3 makes it two again. Points added to curve 0 cannot
// make up for curve 1.
TEST_F(OlderDriftDialog, TheStateNeedsTwoPointsInUseOnEachCurve) {
    openDialog();
    click(box("chkUzyj", 1, 1)); // curve 1 down to one point
    EXPECT_EQ(text("Label3"), "INACTIVE");
    EXPECT_EQ(stateColour(), QColor(200, 0, 0));
    click(box("chkUzyj", 0, 4)); // more on curve 0 does not help
    EXPECT_EQ(text("Label3"), "INACTIVE");
    click(box("chkUzyj", 1, 3));
    EXPECT_EQ(text("Label3"), "ACTIVE");
    EXPECT_EQ(stateColour(), QColor(0, 128, 0));
}

// Default fills the boxes only. As the frames are cleared just before it, the empty list at the
// end shows that neither Default nor Close reads or writes a thing.
TEST_F(OlderDriftDialog, DefaultThenCloseLeavesTheModuleAlone) {
    openDialog();
    bus.clearReceived();
    click("Command2");
    EXPECT_EQ(text("txtWzorzecC0"), "0");
    EXPECT_EQ(text("txtWzorzecC1"), "10000");
    for (int k = 0; k < 5; ++k) {
        EXPECT_EQ(text(box("gas", 0, k)), "100000");
        EXPECT_EQ(text(box("gas", 1, k)), "300000");
        // Temperatures are in hundredths of a degree: point 2 gives 3000, shown as 30.00.
        EXPECT_EQ(text(box("temp", 1, k)), modMain::FormatByDecimalPoint(1000 * (k + 1), 2));
        EXPECT_FALSE(checked(box("chkUzyj", 0, k)));
    }
    EXPECT_EQ(text("Label3"), "INACTIVE");
    click("Command1");
    EXPECT_EQ(window->result(), QDialog::Rejected);
    EXPECT_TRUE(frames().isEmpty());
}

TEST_F(OlderDriftDialog, SaveWritesTheBoxesStoresAndReadsBack) {
    openDialog();
    // Starts from the default table, so most of the expected bytes follow from known values, with
    // every point unticked until the next click.
    click("Command2");
    click(box("chkUzyj", 0, 0));
    // A signal captured as the windows show it, with blanks between the digit groups.
    opener.boxes["Text1"]->setText(QStringLiteral("1 669 675"));
    opener.boxes["Text14"]->setText(dec("23.50"));
    click(box("zlap", 1, 2));
    // A capture fills the signal and temperature but does not put the point in use.
    EXPECT_FALSE(checked(box("chkUzyj", 1, 2)));
    bus.clearReceived();
    EXPECT_EQ(save(), QStringList{"The settings have been saved."});

    const QList<QByteArray> writes = WritesOf(frames());
    // Two references, ten signals, ten temperatures and one store. Fatal, because the checks below
    // index into the list.
    ASSERT_EQ(writes.size(), 23);
    // The order is both references (416, 427), the signals of curve 0 (417 to 421) and curve 1
    // (428 to 432), then the temperatures of curve 0 (422 to 426) and curve 1 (433 to 437). So
    // write 9 is curve 1, point 2, in cell 430.
    EXPECT_EQ(writes[0], cellWrite(416, {0, 0, 0, 0}));
    EXPECT_EQ(writes[1], cellWrite(427, {16, 39, 0, 0}));
    // Signals are sent with 8388608 added, low byte first: 100000 becomes 8488608, which is 129 *
    // 65536 + 134 * 256 + 160.
    EXPECT_EQ(writes[2], cellWrite(417, {160, 134, 129, 0}));
    EXPECT_EQ(writes[9], cellWrite(430, {0x2B, 0x7A, 0x99, 0})); // 1669675 + 8388608
    // A temperature is sent in hundredths with 32768 added: 10.00 becomes 33768, or 131 * 256 +
    // 232. The third byte is 0 for a point in use and 1 for one that is not.
    EXPECT_EQ(writes[12], cellWrite(422, {232, 131, 0, 0}));     // in use
    EXPECT_EQ(writes[13], cellWrite(423, {0xD0, 0x87, 1, 0}));   // 20.00, not in use
    EXPECT_EQ(writes[19], cellWrite(435, {0x2E, 0x89, 1, 0}));   // 23.50
    EXPECT_EQ(writes[22], bytes({0, 1, 0, 0, 0, 0, 0, 0}));
    // Read back after the store.
    EXPECT_EQ(frames().last(), cellRead(437));
    // The typed blanks are gone because the box now shows the number read back from the module.
    EXPECT_EQ(text(box("gas", 1, 2)), "1669675");
    EXPECT_EQ(text(box("temp", 1, 2)), dec("23.50"));
}

TEST_F(OlderDriftDialog, CaptureTakesText25_4OnTypes28To30) {
    openDialog();
    opener.boxes["Text14"]->setText(dec("21.00"));
    opener.boxes["Text25_4"]->setText(dec("31.00"));
    // Types 27 and 28 stand on either side of the lower limit and 30 is the upper one. Each pass
    // captures into the same point, so the box must change from 21.00 to 31.00 when the type
    // reaches 28.
    for (const auto& [type, shown] : {std::pair{19, "21.00"}, {27, "21.00"}, {28, "31.00"}, {30, "31.00"}}) {
        linkState().ModuleType = std::uint8_t(type);
        click(box("zlap", 0, 1));
        EXPECT_EQ(text(box("temp", 0, 1)), dec(shown)) << type;
    }
}

// Both limits are included. Points that are not in use are checked too, so -20.01 stops the save
// although its point is unticked, and so does an empty box.
TEST_F(OlderDriftDialog, EveryTemperatureMustBeANumberFromMinus20To70) {
    const struct {
        QString box;
        QString text;
        bool saved;
    } cases[] = {
        {box("temp", 0, 0), dec("-20.00"), true},
        {box("temp", 1, 4), QStringLiteral("70"), true},
        {box("temp", 1, 4), dec("70.01"), false},
        {box("temp", 0, 3), dec("-20.01"), false}, // not in use
        {box("temp", 1, 0), QStringLiteral("warm"), false},
        {box("temp", 0, 2), QString(), false},
    };
    for (const auto& c : cases) {
        openDialog();
        setText(c.box, c.text);
        bus.clearReceived();
        prompts.shown.clear();
        click("Command13");
        // A full save makes 22 whole-cell writes: 2 references, 10 signals and 10 temperatures. A
        // refused one makes none.
        EXPECT_EQ(framesOf(19).size(), c.saved ? 22 : 0) << c.text.toStdString();
        ASSERT_EQ(prompts.shown.size(), 1);
        if (!c.saved) {
            EXPECT_EQ(prompts.shown[0].title, "Temperature compensation");
            EXPECT_EQ(prompts.shown[0].text, "Incorrect temperature values!");
            EXPECT_EQ(text(c.box), c.text); // the dialog stays with the typed box
        }
    }
}

// References are 24-bit numbers without a sign, so 16777216 is one too many and -5 is too low.
// Signals must fit 24 bits once 8388608 is added: 8388608 would give 16777216, and -8388609 would
// give -1.
TEST_F(OlderDriftDialog, ValuesTheCellsCannotHoldAreRefusedBeforeTheFirstWrite) {
    const struct {
        const char* box;
        const char* text;
    } cases[] = {
        {"txtWzorzecC0", "16777216"}, {"txtWzorzecC1", "-5"}, {"gasC1_4", "8388608"},
        {"gasC0_0", "-8388609"},      {"gasC0_1", "---"},     {"txtWzorzecC1", ""},
    };
    for (const auto& c : cases) {
        openDialog();
        setText(QString::fromLatin1(c.box), QString::fromLatin1(c.text));
        bus.clearReceived();
        EXPECT_EQ(
            save(),
            QStringList{"Not saved: every value of the drift table must be a number the module can hold."})
            << c.box << " " << c.text;
        EXPECT_TRUE(frames().isEmpty());
        EXPECT_EQ(text(QString::fromLatin1(c.box)), QString::fromLatin1(c.text));
    }
}

TEST_F(OlderDriftDialog, UnreadCellsShowDashesAndAreNeverWrittenBack) {
    // Set before the dialog opens, so its load gets no answer for the reference of curve 0 and for
    // the signal of point 2 (417 + 2). Their dashes are not numbers, so the save is refused and
    // cannot put a made-up value over cells that were not read.
    bus.module(1).silentCells = {416, 419};
    openDialog();
    EXPECT_EQ(text("txtWzorzecC0"), "---");
    EXPECT_EQ(text(box("gas", 0, 2)), "---");
    bus.clearReceived();
    EXPECT_EQ(save(),
              QStringList{"Not saved: every value of the drift table must be a number the module can hold."});
    EXPECT_TRUE(framesOf(19).isEmpty());
}

// Both faults strike the tenth write, cell 430, after nine cells were already taken. Without the
// store that follows a complete save, and without a read-back, the typed boxes stay for another
// try.
TEST_F(OlderDriftDialog, AWriteNotTakenStopsTheSaveWithoutStoreOrReadBack) {
    const struct {
        const char* fault;
        std::function<void(sim::SimModule&)> apply;
    } cases[] = {
        {"refused", [](sim::SimModule& m) { m.readOnly[430] = true; }},
        {"silent", [](sim::SimModule& m) { m.silentAfterFrames = m.framesHeard + 9; }},
    };
    for (const auto& c : cases) {
        // Clears the fault of the case before, so that the new dialog can load the whole table.
        bus.module(1).readOnly.clear();
        bus.module(1).silentAfterFrames = -1;
        openDialog();
        setText(box("gas", 1, 4), QStringLiteral("123456"));
        // Applied after the load, since the silence is counted from the frames heard so far: nine
        // more are answered and the tenth is not.
        c.apply(bus.module(1));
        bus.clearReceived();
        const int stores = bus.module(1).storeCount;
        EXPECT_EQ(save(), QStringList{"The module did not take the write; nothing was stored."}) << c.fault;
        EXPECT_EQ(bus.module(1).storeCount, stores) << c.fault;
        EXPECT_TRUE(framesOf(0).isEmpty()) << c.fault;
        EXPECT_TRUE(framesOf(17).isEmpty()) << c.fault;
        EXPECT_EQ(text(box("gas", 1, 4)), "123456") << c.fault;
        EXPECT_TRUE(window->isEnabled());
    }
}

class NewerDriftDialog : public NewerIrFixture, public DriftDialogDriver<frmDryftTermiczny> {
protected:
    void SetUp() override {
        NewerIrFixture::SetUp();
        coreState().ServiceMode = true;
        LoadEnglishTexts();
    }
    void TearDown() override {
        window.reset();
        resetAppState();
        NewerIrFixture::TearDown();
    }
    // The switch is byte 2 of cell 64; the other bytes are put back as they were.
    void setSwitch(std::uint8_t value) {
        sim::Cell c = bus.module(1).cell(64);
        c[2] = value;
        bus.module(1).setCell(64, c);
    }
    // The table's controls and Save, Default all enabled, or all disabled; nullopt when mixed.
    std::optional<bool> tableEnabled() {
        std::vector<QString> names{"txtWzorzecC0", "txtWzorzecC1", "btnSave", "btnDefault"};
        for (const char* array : {"gas", "temp", "chkUzyj", "zlap"})
            for (int c = 0; c < 2; ++c)
                for (int k = 0; k < 5; ++k)
                    names.push_back(box(array, c, k));
        int on = 0;
        for (const QString& name : names)
            on += enabled(name) ? 1 : 0;
        // A mixed table gives no value, which equals neither true nor false, so a test that
        // expects either one fails.
        return on == 0 ? std::optional(false) : on == int(names.size()) ? std::optional(true) : std::nullopt;
    }
};

// Only 85 means on; 7 and 0 count as off just like 255. The table is loaded even when it is
// disabled, and reading a code other than 85 or 255 does not make the dialog correct it in the
// module.
TEST_F(NewerDriftDialog, TheSwitchReadAtLoadDecidesTheTable) {
    const struct {
        std::uint8_t value;
        bool on;
    } cases[] = {{85, true}, {255, false}, {7, false}, {0, false}};
    for (const auto& c : cases) {
        setSwitch(c.value);
        bus.clearReceived();
        openDialog();
        EXPECT_EQ(window->windowTitle(), "Multipoint Temperature Compensation");
        EXPECT_EQ(checked("cbOnOffTempCorr"), c.on) << int(c.value);
        EXPECT_EQ(tableEnabled(), c.on) << int(c.value);
        EXPECT_EQ(text("txtWzorzecC1"), "10000");
        EXPECT_TRUE(WritesOf(frames()).isEmpty()) << int(c.value);
    }
}

// Starting from 7, which counts as off, the first click must write 85 and the second 255, each as
// a one-byte write to byte 2 of cell 64 with the rest of the cell untouched.
TEST_F(NewerDriftDialog, AClickOnTheSwitchWritesItStoresAndSetsTheTable) {
    setSwitch(7);
    openDialog();
    bus.clearReceived();
    click("cbOnOffTempCorr");
    EXPECT_EQ(WritesOf(frames()),
              (QList<QByteArray>{bytes({16, 1, 64, 0, 2, 85, 0, 0}), bytes({0, 1, 0, 0, 0, 0, 0, 0})}));
    EXPECT_EQ(bus.module(1).cell(64)[2], 85);
    EXPECT_EQ(tableEnabled(), true);

    bus.clearReceived();
    click("cbOnOffTempCorr");
    EXPECT_EQ(WritesOf(frames()).first(), bytes({16, 1, 64, 0, 2, 255, 0, 0}));
    EXPECT_EQ(tableEnabled(), false);
}

TEST_F(NewerDriftDialog, ASwitchWriteLeftUnansweredKeepsTheSwitchAsTheModuleHasIt) {
    openDialog();
    // Silenced only after the load, so the switch was read as on. The click itself flips the check
    // box at once; the dialog must set it back when the write gets no answer, and no store may
    // follow.
    bus.module(1).silentCells = {64};
    prompts.shown.clear();
    click("cbOnOffTempCorr");
    EXPECT_TRUE(checked("cbOnOffTempCorr"));
    EXPECT_EQ(tableEnabled(), true);
    EXPECT_EQ(boxTexts(), QStringList{"The module did not take the write; nothing was stored."});
    EXPECT_TRUE(framesOf(0).isEmpty());
}

TEST_F(NewerDriftDialog, CaptureTakesText1AndText22AndSaveWritesVerified) {
    openDialog();
    opener.boxes["Text1"]->setText(QStringLiteral("-1 234"));
    // A decoy: this dialog takes the temperature from Text22, and 99.00 would be refused at the
    // save if it were captured instead.
    opener.boxes["Text14"]->setText(dec("99.00"));
    opener.boxes["Text22"]->setText(dec("35.25"));
    click(box("zlap", 0, 4));
    // The capture copies the text as it stands, blank included. The save reads it as -1234, and
    // the read-back then shows it without the blank.
    EXPECT_EQ(text(box("gas", 0, 4)), "-1 234");
    EXPECT_EQ(text(box("temp", 0, 4)), dec("35.25"));
    bus.clearReceived();
    prompts.shown.clear();
    click("btnSave");
    EXPECT_EQ(boxTexts(), QStringList{"The settings have been saved."});
    EXPECT_EQ(bus.module(1).cell(421), (sim::Cell{0x2E, 0xFB, 0x7F, 0})); // -1234 + 8388608
    EXPECT_EQ(framesOf(0).size(), 1);
    EXPECT_EQ(text(box("gas", 0, 4)), "-1234");
}

TEST_F(NewerDriftDialog, RefusalsUseTheDictionaryAndABadEchoEndsTheSave) {
    openDialog();
    setText(box("temp", 0, 0), dec("70.01"));
    prompts.shown.clear();
    click("btnSave");
    ASSERT_EQ(prompts.shown.size(), 1);
    EXPECT_EQ(prompts.shown[0].title, "Temperature compensation");
    EXPECT_EQ(prompts.shown[0].text, "Incorrect temperature values!");

    // The temperature is put right first, so that the second save passes the check and reaches the
    // module. Its very first write comes back with a bad echo, so one write goes out and no store.
    setText(box("temp", 0, 0), dec("10.00"));
    module->corruptEchoes = 1;
    bus.clearReceived();
    prompts.shown.clear();
    click("btnSave");
    EXPECT_EQ(boxTexts(), QStringList{"The module did not take the write; nothing was stored."});
    EXPECT_EQ(framesOf(19).size(), 1);
    EXPECT_TRUE(framesOf(0).isEmpty());
}

} // namespace
