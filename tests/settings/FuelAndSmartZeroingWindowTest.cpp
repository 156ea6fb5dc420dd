// The fuel dialog and the smart-zeroing monitor, offscreen, through their named controls.
#include "settings/MainSettingsFixture.h"

#include "common/WhenModal.h"
#include "core/FuelTable.h"
#include "core/Waits.h"
#include "settings/SettingText.h"
#include "settings/SmartZeroingBuffer.h"
#include "settings/diaFuel.h"
#include "settings/frmBuforSmartZeroing.h"
#include "settings/frmMainSettings.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTimer>

namespace {

using modSettings::MainSettingsValues;
using modSettings::Setting;

// Opens the fuel dialog the way a user does, from a button of the main settings editor, and then
// looks at what the dialog did to the editor's boxes, values and marks. The dialog is modal, so
// the work inside it is handed over as a function before the button is pressed. Each setting is a
// pair, the value as read at index 0 and the edited one at index 1, and a mark shows that the two
// differ.
class FuelDialog : public MainSettingsFixture {
protected:
    // The fuel table is filled before the editor is built and before a test asks for an entry by
    // index. The bus record is cleared after the editor has opened, so an empty frames() later
    // means that the dialog sent nothing.
    void SetUp() override {
        MainSettingsFixture::SetUp();
        modMain::InitFuelTable();
        fitMainUnit(230, {14, 2, 3});
        editor = std::make_unique<frmMainSettings>();
        editor->show();
        bus.clearReceived();
    }
    void TearDown() override {
        editor.reset();
        MainSettingsFixture::TearDown();
    }

    // Opens the dialog from the editor's button and lets `act` work in it while it is up.
    void openFromEditor(const std::function<void(diaFuel&)>& act) {
        // The hook has to be in place before the click, since the click doesn't return until the
        // dialog is closed. If the function leaves the dialog open, whether by design or because
        // an ASSERT returned early from it, reject() closes it; otherwise the test would hang.
        WhenModal<diaFuel>([act](diaFuel& dialog) {
            act(dialog);
            if (dialog.isVisible())
                dialog.reject();
        });
        editor->Command5->click();
    }

    const FuelEntry& fuel(int i) const { return appState().FuelTable[std::size_t(i)]; }

    std::unique_ptr<frmMainSettings> editor;
};

TEST_F(FuelDialog, OpensOnTheFuelOfExactlyTheSameName) {
    struct Case {
        QString name;
        // The name must match to the letter: upper case or one trailing blank is enough to leave
        // the dialog without a choice, index -1.
        int chosen;
    } cases[] = {{fuel(5).Name, 5}, {fuel(5).Name.toUpper(), -1}, {fuel(5).Name + u' ', -1}};
    for (const Case& c : cases) {
        editor->txtFuelName->setText(c.name);
        // -2 is a value currentIndex() doesn't give, so a dialog that never opened can't pass for
        // one that opened without a choice.
        int chosen = -2;
        openFromEditor([&chosen](diaFuel& dialog) { chosen = dialog.Combo1->currentIndex(); });
        EXPECT_EQ(chosen, c.chosen) << c.name.toStdString();
    }
}

TEST_F(FuelDialog, OkFillsTheEditorsBoxesWhoseHandlersTakeAndMarkThem) {
    // The box and the value pair are first set to the opposite of what a gas needs, in both the
    // read and the edited copy. The change to kind 0 and its mark can then come only from pressing
    // OK.
    editor->chkFuelType->setChecked(false);
    editor->values().pair(Setting::FuelKind).setBoth(1);
    openFromEditor([](diaFuel& dialog) {
        EXPECT_EQ(dialog.Combo1->count(), FuelCount);
        dialog.Combo1->setCurrentIndex(2);
        dialog.Command2->click();
    });
    const FuelEntry& gas = fuel(2);
    ASSERT_EQ(gas.Unit, QStringLiteral("m3"));
    // The analyser keeps 20 characters of a name.
    EXPECT_EQ(editor->txtFuelName->text(), gas.Name.left(20));
    EXPECT_EQ(editor->txtHV->text(), modSettings::NumberText(gas.HeatingValue));
    EXPECT_TRUE(editor->chkFuelType->isChecked());
    EXPECT_EQ(editor->Label17->text(), "MJ/m3");
    MainSettingsValues& v = editor->values();
    EXPECT_EQ(v.value(Setting::FuelKind, 1), 0);
    // The values are kept as whole numbers: the heating value in tenths, the coefficient in
    // ten-thousandths, the dew point in tenths with 2732 added, so 50 becomes 3232. They are
    // rounded, not cut off.
    EXPECT_EQ(v.value(Setting::FuelHeatingValue, 1), qint64(std::nearbyint(gas.HeatingValue * 10)));
    EXPECT_EQ(v.value(Setting::FuelCoefficientA, 1), qint64(std::nearbyint(gas.ACoeff * 10000)));
    EXPECT_EQ(v.value(Setting::FuelDewPoint, 1), qint64(std::nearbyint(gas.Td * 10 + 2732)));
    EXPECT_TRUE(frmMainSettings::IsMarked(editor->Label15));
    EXPECT_TRUE(frmMainSettings::IsMarked(editor->chkFuelType));
    EXPECT_TRUE(frmMainSettings::IsMarked(editor->Label19));
    EXPECT_TRUE(frames().isEmpty()) << "nothing goes to the analyser";
}

TEST_F(FuelDialog, OkWithoutAChoiceAndCancelChangeNothing) {
    editor->txtFuelName->setText(QStringLiteral("My own fuel"));
    // A copy, taken after the name was typed, so the comparison at the end covers only what the
    // two dialogs did.
    const MainSettingsValues before = editor->values();
    // An own name matches no table entry, so OK is pressed with nothing chosen and has to close
    // the dialog without touching the editor.
    openFromEditor([](diaFuel& dialog) {
        ASSERT_EQ(dialog.Combo1->currentIndex(), -1);
        dialog.Command2->click();
        EXPECT_FALSE(dialog.isVisible());
    });
    openFromEditor([](diaFuel& dialog) {
        dialog.Combo1->setCurrentIndex(3);
        dialog.Command1->click();
    });
    EXPECT_EQ(editor->txtFuelName->text(), QStringLiteral("My own fuel"));
    // Walks through the whole settings table and all elements of each row, not just the fuel rows,
    // so a stray change elsewhere is found too.
    for (const modSettings::SettingRow& row : modSettings::SettingRows()) {
        for (int e = 0; e < row.count; ++e) {
            EXPECT_EQ(editor->values().pair(row.id, e).copy, before.pair(row.id, e).copy) << row.name;
        }
    }
}

TEST_F(FuelDialog, AFuelAlreadyEditedChangesAndMarksNothing) {
    const FuelEntry& oil = fuel(0);
    editor->txtFuelName->setText(oil.Name);
    // The editor holds exactly the fuel's values, as read.
    MainSettingsValues& v = editor->values();
    // The first OK fills the edited side with the fuel's own values. These are then copied to the
    // read side, which gives an editor that looks as if the analyser already held this fuel.
    openFromEditor([](diaFuel& dialog) { dialog.Command2->click(); });
    for (Setting s :
         {Setting::FuelCo2Max, Setting::FuelHeatingValue, Setting::FuelKind, Setting::FuelDewPoint})
        v.pair(s)[0] = v.pair(s)[1];
    v.FuelName[0] = v.FuelName[1];
    // The pairs were altered directly, past the editor's handlers, so the marks have to be worked
    // out again before the second OK is tried.
    editor->MarkChangedSettings();
    openFromEditor([](diaFuel& dialog) { dialog.Command2->click(); });
    for (QLabel* label : {editor->Label19, editor->Label7, editor->Label15, editor->Label9})
        EXPECT_FALSE(frmMainSettings::IsMarked(label)) << label->objectName().toStdString();
}

// Shows the smart-zeroing monitor over a unit whose buffer is filled so that each entry reveals
// its own number. Opening the window reads the list at once, while the clock arrives later with
// Timer1, so tests set the cells first, open, and then wait where the refresh is concerned. The
// unit and its cells belong to the base fixture; the monitor is destroyed before it.
class SmartZeroingMonitor : public MainSettingsFixture {
protected:
    void SetUp() override {
        MainSettingsFixture::SetUp();
        cpu = &fitMainUnit(27, {8, 8, 0});
        // The 30 entries sit in cells 130 to 159, each a sum of 15 readings offset by 8388608.
        // Divided by 15 and with the offset taken away, entry k shows as k, so the list gives its
        // order away by its numbers.
        for (int k = 0; k < 30; ++k)
            cpu->setCellValue(std::uint16_t(130 + k), std::uint32_t(15 * (8388608 + k)));
        // Seconds, minutes and hours, two decimal digits to a byte: the clock stands at 13:07:59.
        cpu->setCell(0, {0x59, 0x07, 0x13, 0}, 3);
    }
    void TearDown() override {
        monitor.reset();
        MainSettingsFixture::TearDown();
    }
    // Unlike a helper that clears the record, this one leaves the opening's frames and prompts in
    // place; a test that counts frames has to clear them itself.
    frmBuforSmartZeroing& open() {
        monitor = std::make_unique<frmBuforSmartZeroing>();
        monitor->show();
        return *monitor;
    }
    QStringList lines() const { return monitor->Text1->toPlainText().split(u'\n', Qt::SkipEmptyParts); }
    // Builds the row as the list words it, with three blanks after a one-digit number and one
    // after a two-digit number. Callers trim the real line first.
    static QString line(int number, int entry) {
        return QString::number(number) + (number >= 10 ? QStringLiteral(". ") : QStringLiteral(".   ")) +
               QString::number(entry);
    }

    sim::SimModule* cpu = nullptr;
    std::unique_ptr<frmBuforSmartZeroing> monitor;
};

TEST_F(SmartZeroingMonitor, ListsTheBufferNewestFirstFromTheIndex) {
    struct Case {
        int index;
        // From index 5 the list runs down to entry 0 and goes on at 29. An index beyond 29, such
        // as 30 or 200, is taken as 0, so the list starts with entry 0 and again continues at 29.
        QList<int> entriesFromTop;
    } cases[] = {
        {5, {5, 4, 3, 2, 1, 0, 29, 28}},
        {200, {0, 29, 28, 27}},
        {30, {0, 29, 28, 27}},
    };
    for (const Case& c : cases) {
        cpu->setCell(129, {std::uint8_t(c.index), 0, 0, 0});
        open();
        ASSERT_EQ(lines().size(), 30) << c.index;
        for (int k = 0; k < c.entriesFromTop.size(); ++k)
            EXPECT_EQ(lines()[k].trimmed(), line(k + 1, c.entriesFromTop[k])) << c.index;
        monitor.reset();
    }
}

TEST_F(SmartZeroingMonitor, ShowsAveragesWithAThousandsGapAndEmptyEntriesAsDashes) {
    // With index 0 the first line is entry 0 in cell 130 and the second is entry 29 in cell 159,
    // so these two cells are the ones prepared. Four bytes of 255 stand for an empty entry and
    // give dashes instead of a number.
    cpu->setCell(129, {0, 0, 0, 0});
    cpu->setCellValue(130, 15 * (8388608 + 1000));
    cpu->setCell(159, {255, 255, 255, 255});
    cpu->setCellValue(0, 15 * (8388608 + 1234567), 8);
    frmBuforSmartZeroing& w = open();
    EXPECT_EQ(lines()[0].trimmed(), QStringLiteral("1.   1 000"));
    EXPECT_EQ(lines()[1].trimmed(), QStringLiteral("2.    ---"));
    EXPECT_EQ(w.Text3->text(), QStringLiteral("1234567"));
    EXPECT_EQ(w.Text4->text(), QStringLiteral("01:02:05"));
    // -8388608 is what a stored sum of 0 would give, so the sign and two gaps have to work
    // together. A fraction such as 0.4 is shown as a whole number.
    EXPECT_EQ(modSettings::FormatThousands(-8388608), QStringLiteral("-8 388 608"));
    EXPECT_EQ(modSettings::FormatThousands(0.4), QStringLiteral("0"));
}

TEST_F(SmartZeroingMonitor, RefreshesTheClockMinimumAndDurationButNotTheList) {
    cpu->setCellValue(0, 15 * (8388608 + 1234567), 8);
    frmBuforSmartZeroing& w = open();
    const QString listBefore = w.Text1->toPlainText();
    // The entry is changed after the list was read. The list must stay as it was, while the clock
    // box, empty until the first refresh, fills and Text3 gets its thousands gaps.
    cpu->setCellValue(130, 15 * (8388608 + 777));
    ASSERT_TRUE(modMain::WaitUntil([&w] { return !w.txtZegarUrzadzenia->text().isEmpty(); },
                                   std::chrono::seconds(30)));
    EXPECT_EQ(w.txtZegarUrzadzenia->text(), QStringLiteral("13:07:59"));
    EXPECT_EQ(w.Text3->text(), QStringLiteral("1 234 567"));
    EXPECT_EQ(w.Text1->toPlainText(), listBefore);
    EXPECT_TRUE(frames().contains(bytes({17, 0, 0, 0, 3, 0, 0, 0})));
    EXPECT_TRUE(prompts.shown.isEmpty());
}

TEST_F(SmartZeroingMonitor, AnImpossibleClockIsReportedOnceWhileTheMessageIsOpen) {
    // 0x60 reads as 60 seconds, which no clock can show.
    cpu->setCell(0, {0x60, 0x07, 0x13, 0}, 3);
    frmBuforSmartZeroing& w = open();
    int framesWhileOpen = -1;
    // Runs while the message is open. For 600 ms events go on being handled, so a timer left
    // running would send frames or bring up a second message; both are ruled out by the counts
    // checked below.
    prompts.whenShown = [&] {
        // The refresh waits for the message: no command goes out while it is open.
        const qsizetype before = frames().size();
        modMain::WaitMs(600);
        framesWhileOpen = int(frames().size() - before);
        EXPECT_FALSE(w.Timer1->isActive());
    };
    ASSERT_TRUE(modMain::WaitUntil([this] { return !prompts.shown.isEmpty(); }, std::chrono::seconds(30)));
    // The function refers to a local variable and belongs to the first message only, so it is
    // taken out before the second message is provoked.
    prompts.whenShown = nullptr;
    EXPECT_EQ(prompts.shown[0].text, "The analyser clock gives an impossible time.");
    EXPECT_EQ(prompts.shown[0].title, "Analyser clock");
    EXPECT_EQ(prompts.shown[0].icon, Prompter::Icon::Error);
    EXPECT_EQ(framesWhileOpen, 0);
    EXPECT_EQ(prompts.shown.size(), 1);
    EXPECT_EQ(w.txtZegarUrzadzenia->text(), QStringLiteral("00:00:00"));
    EXPECT_TRUE(w.Timer1->isActive()) << "the refresh goes on";

    // No answer at all: the same message, and the window stays usable.
    w.Timer1->stop();
    bus.faults().silent = true;
    prompts.shown.clear();
    w.Timer1->start();
    ASSERT_TRUE(modMain::WaitUntil([this] { return !prompts.shown.isEmpty(); }, std::chrono::seconds(30)));
    EXPECT_EQ(prompts.shown[0].text, "The analyser clock gives an impossible time.");
    EXPECT_EQ(w.Text3->text(), QStringLiteral("---"));
    EXPECT_EQ(w.Text4->text(), QStringLiteral("---"));
    EXPECT_TRUE(w.Command1->isEnabled());
}

TEST_F(SmartZeroingMonitor, ClearingEmptiesEveryEntryAndRestartsTheRefresh) {
    cpu->setCell(129, {7, 0, 0, 0});
    frmBuforSmartZeroing& w = open();
    bus.clearReceived();
    w.Command1->click();
    const QList<QByteArray> writes = of(frames(), {16, 19});
    // One frame sets the index in cell 129 to 0, and 30 more fill cells 130 to 159 with 255, the
    // mark of an empty entry. The index goes first, and no store follows.
    ASSERT_EQ(writes.size(), 31);
    EXPECT_EQ(writes[0], bytes({16, 0, 129, 0, 0, 0, 0, 0}));
    for (int k = 0; k < 30; ++k)
        EXPECT_EQ(writes[1 + k], bytes({19, 0, std::uint8_t(130 + k), 0, 255, 255, 255, 255}));
    EXPECT_EQ(cpu->storeCount, 0);
    // The list is shown anew after clearing: still 30 numbered lines, now all dashes. The refresh
    // is running again at this point, and Command2 is what ends it.
    ASSERT_EQ(lines().size(), 30);
    for (int k = 0; k < 30; ++k)
        EXPECT_TRUE(lines()[k].endsWith(QStringLiteral(" ---"))) << lines()[k].toStdString();
    EXPECT_TRUE(lines()[0].startsWith(QStringLiteral("1.")));
    EXPECT_TRUE(w.Command1->isEnabled());
    EXPECT_TRUE(w.Timer1->isActive());
    w.Command2->click();
    EXPECT_FALSE(w.Timer1->isActive());
}

} // namespace
