// What each control of the main settings editor does with its setting when the user edits it.
#include "settings/frmMainSettings.h"

#include "blocks/BlockState.h"
#include "blocks/frmBlock.h"
#include "core/AppState.h"
#include "core/CoreState.h"
#include "core/Encodings.h"
#include "core/NumberText.h"
#include "core/Prompter.h"
#include "link/CommandLayer.h"
#include "link/Commands.h"
#include "link/LinkState.h"
#include "link/PointerScope.h"
#include "link/WindowSequence.h"
#include "settings/FuelNameText.h"
#include "settings/SettingText.h"
#include "settings/SmartZeroingBuffer.h"
#include "settings/diaFuel.h"
#include "settings/frmBuforSmartZeroing.h"
#include "spinbox/SpinnerBox.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QStackedWidget>
#include <QTimer>
#include <QTreeWidget>

#include <cmath>

using modSettings::RowOf;
using modSettings::SettingValue;
using modSettings::TextValue;

namespace {

// The factors of rows 0..13 that the default button puts back.
const char* const defaultFactors[14] = {"1.428", "1.964", "0.716", "1.25", "1.34",  "2.056", "2.056",
                                        "2.86",  "1.521", "0.09",  "0.76", "3.164", "1.627", "1"};

// The connecting lambda takes no parameters, so it fits a signal of any signature and its
// arguments are dropped; handlers read the control itself instead. The connection is bound to the
// receiver and ends when the receiver is destroyed.
template <typename Signal, typename Sender>
void onChange(Sender* sender, Signal signal, QObject* receiver, std::function<void()> handler) {
    QObject::connect(sender, signal, receiver, [handler = std::move(handler)] { handler(); });
}

} // namespace

// The take step runs even while the form is being filled, so a control set from code also writes
// copy 1; filling_ holds back only the marking. Marking comes after the take because it has to see
// the new value.
void frmMainSettings::edited(const std::function<void()>& take) {
    take();
    if (!filling_)
        MarkChangedSettings();
}

void frmMainSettings::takeNumber(QLineEdit* box, Setting setting, int element) {
    // The row's scale and offset turn what the box shows into what is stored: with scale 10 and
    // offset 0, an entry of 12.5 becomes 125.
    const modSettings::SettingRow& row = RowOf(setting);
    values_.set(setting, 1, SettingValue(TextValue(box->text()) * row.controlScale + row.controlOffset),
                element);
}

void frmMainSettings::takeFuelKind() {
    // The flag is inverted: a ticked box stores 0, an unticked one 1. It is stored before the
    // heating value's unit is refreshed.
    values_.set(Setting::FuelKind, 1, chkFuelType->isChecked() ? 0 : 1);
    showUnitOfHeatingValue();
}

void frmMainSettings::takeFlowFlags() {
    // Two boxes share one setting, Check1 as bit 0 and Check2 as bit 1, so both ticked give 3 and
    // Check2 alone gives 2. A change of either box rebuilds the whole value.
    values_.set(Setting::FlowFlags, 1, 2 * int(Check2->isChecked()) + int(Check1->isChecked()));
}

void frmMainSettings::takeMinimumFlow() {
    const double flow = TextValue(Text3->text());
    // Replacing the text emits textChanged at once, which calls this method again with 200 and
    // stores 2000. The return keeps the outer call from storing the larger entry afterwards.
    if (flow > 200) {
        Text3->setText(modSettings::OneDecimalText(200)); // whose change takes it
        return;
    }
    // The flow is kept in tenths, so 12.5 is stored as 125.
    values_.set(Setting::MinimumFlow, 1, SettingValue(flow * 10));
}

void frmMainSettings::takeTargetHysteresis() {
    // Kept in hundredths and capped at 255: an entry of 1 gives 100, while 3 gives 300 and is
    // stored as 255. The box keeps the text as typed.
    const qint64 hysteresis = SettingValue(TextValue(txtTargetHysteresis->text()) * 100);
    values_.set(Setting::TargetHysteresis, 1, hysteresis >= 256 ? 255 : hysteresis);
}

void frmMainSettings::takeBlowBackTime() {
    const QString text = txtBlowBackTime->text();
    // An entry that is not a number or is above 60 becomes 60, and a negative one becomes 0. Each
    // replacement comes back here through textChanged and is stored by that inner call, hence the
    // returns.
    if (!modMain::IsNumeric(text) || TextValue(text) > 60) {
        txtBlowBackTime->setText(QStringLiteral("60"));
        return;
    }
    if (TextValue(text) < 0) {
        txtBlowBackTime->setText(QStringLiteral("0"));
        return;
    }
    // The time is stored as BCD, not as a plain number. When the conversion yields nothing, copy 1
    // keeps its former value.
    if (const auto bcd = modMain::ToBcd(TextValue(text)))
        values_.set(Setting::BlowBackTime, 1, *bcd);
}

void frmMainSettings::takeCutOff(int row) {
    const QString text = txtAuxCutOff[std::size_t(row)]->text();
    if (!modMain::IsNumeric(text))
        return;
    // The divisor follows the decimals of the row's block while the row's Check4 box is enabled:
    // with a divisor of 10, an entry of 2.5 is stored as 25. For a disabled row the number is
    // stored unscaled.
    const double divisor = Check4[std::size_t(row)]->isEnabled()
                               ? modMain::GetDecimalDivisor(blockState().BlockTable[row].Decimals)
                               : 1.0;
    values_.set(Setting::AuxCutOffs, 1, SettingValue(TextValue(text) * divisor), row);
}

void frmMainSettings::takeAuxTime(SpinnerBox* box, Setting setting) {
    // An unfinished entry keeps the last complete time.
    if (box->ValueTime().contains(u'_'))
        return;
    values_.set(setting, 1, box->ValueSeconds());
}

void frmMainSettings::takeGasRowFlag(Setting setting, const std::array<QCheckBox*, 14>& boxes, int row,
                                     int flagWhenTicked) {
    // The two groups of boxes have opposite polarity. With flagWhenTicked 0 a tick stores 0 and no
    // tick stores 1; with flagWhenTicked 1 it is the other way round.
    const int flag = boxes[std::size_t(row)]->isChecked() ? flagWhenTicked : 1 - flagWhenTicked;
    values_.set(setting, 1, flag, row);
    // NOx is measured where NO is.
    if (row == 4) {
        // setChecked does not emit clicked, so the handler of row 6 will not run and its flag has
        // to be stored here. The coupling is one-way: a click on row 6 leaves row 4 alone.
        values_.set(setting, 1, flag, 6);
        boxes[6]->setChecked(flag == flagWhenTicked);
    }
}

void frmMainSettings::chooseWorkMode(int entry) {
    values_.set(Setting::MiniWorkMode, 1, entry);
    // Entry 2 brings up the start-up delay, the storage days and the zeroing button; entry 3
    // brings up the cycle duration text instead. Other entries hide both groups.
    for (QWidget* w : std::initializer_list<QWidget*>{Combo2, Label6, Combo3, Label29, Command6})
        w->setVisible(entry == 2);
    Label30->setVisible(entry == 3);
    Text4->setVisible(entry == 3);
    // The timer polls the analyser for the cycle duration, so it runs only while that text is
    // wanted and the unit has the work mode list. Any other choice stops it.
    if (entry == 3 && modSettings::WorkModeListShown(values_.unit))
        Timer1->start();
    else
        Timer1->stop();
}

void frmMainSettings::chooseAddress(int entry) {
    const qint64 address = entry + 1;
    values_.set(Setting::Rs485AddressSetting, 1, address);
    // Copy 0 holds the address as last read. Choosing that one again needs no probe, since the
    // connected analyser itself would answer there.
    const qint64 read = values_.value(Setting::Rs485AddressSetting, 0);
    if (address != read) {
        PointerScope hourglass(Qt::WaitCursor);
        const QPointer<frmMainSettings> self(this);
        {
            // The address goes into the upper four bits of the byte: address 3 is sent as 48, and
            // 15, the highest accepted below, as 240.
            modRozkazy::SendCommand(std::uint8_t(address * 16), modRozkazy::CmdIdentify, 0, 0, 0, 0, 0, 0,
                                    true, 3, 8, 8);
        }
        // The window may have been destroyed while the command ran, so no member may be touched
        // before this check.
        if (!self)
            return;
        // Any answer means that another analyser has this address.
        if (!linkState().NoAnswer) {
            prompter().information(windowTitle(), modMain::DictText(QStringLiteral("TxtMsg_154")));
            // The former address is put back in both copy 1 and the list; a value outside 1 to 15
            // leaves the list without a selection. setCurrentIndex does not emit activated, so
            // this does not start another probe.
            values_.set(Setting::Rs485AddressSetting, 1, read);
            cbAddr485->setCurrentIndex(read >= 1 && read <= 15 ? int(read) - 1 : -1);
        }
        // Silence is the good result here, so the flag is cleared and does not stand as a failed
        // exchange for code that looks at it later.
        linkState().NoAnswer = false;
    }
    MarkChangedSettings();
}

void frmMainSettings::chooseDisplayBlock(int display) {
    BlockState& blocks = blockState();
    // The shared block state carries the choice both ways: the display's present block goes in
    // before the picker opens, and whatever is there when it closes is taken as the new one. The
    // dialog's result is not consulted.
    blocks.SelectedBlock = std::uint8_t(values_.value(Setting::DisplayBlocks, 1, display));
    blocks.BlockTable[NoBlock].Active = true;
    const QPointer<frmMainSettings> self(this);
    frmBlock picker(this);
    picker.exec();
    if (!self)
        return;
    values_.set(Setting::DisplayBlocks, 1, blocks.SelectedBlock, display);
    // The auxiliary flags of the displays are brought up to date before the refill, so that the
    // controls show the flags belonging to the new block.
    modSettings::CopyAuxFlagsToDisplays(values_);
    WypelnijFormeWgTablic(1);
    MarkChangedSettings();
}

void frmMainSettings::chooseGasRouteAux(int option) {
    if (FormLoading)
        return;
    values_.set(Setting::GasRouteFlags, 1, option == 1 ? 1 : 0, 1);
    if (option == 0)
        prompter().information(windowTitle(), modMain::DictText(QStringLiteral("TxtTT_065")));
    // The whole form is filled again from copy 1, keeping unsaved edits. This handler hangs on
    // clicked, which a fill does not emit, so the refill does not lead back here.
    WypelnijFormeWgTablic(1);
    MarkChangedSettings();
}

// Unlike the other controls, this box writes straight to the analyser and bypasses the settings
// pairs, so it neither marks a change nor waits for the save button.
void frmMainSettings::writeSensorCondition() {
    const std::uint8_t value = Check3->isChecked() ? 85 : 0;
    const QPointer<frmMainSettings> self(this);
    {
        modRozkazy::WriteCellByte(13, 1, value);
        modRozkazy::ReadCell(13);
    }
    if (!self)
        return;
    // The write is checked by reading the cell back: no answer, or a byte other than the 85 or 0
    // just sent, counts as a failure.
    if (linkState().NoAnswer || linkState().CellBytes[2] != value)
        prompter().error(windowTitle(), QStringLiteral("Error, don't save."));
}

void frmMainSettings::openFuelDialog() {
    diaFuel dialog(this);
    dialog.exec();
}

void frmMainSettings::openSmartZeroing() {
    frmBuforSmartZeroing monitor(this);
    monitor.exec();
}

void frmMainSettings::showCycleDuration() {
    // No poll inside another sequence, nor before a click that waits for its turn.
    if (!sequences::PollMayStart())
        return;
    // The timer rests during the poll, so a slow answer cannot let a second tick in. The early
    // return above leaves it running.
    Timer1->stop();
    const QPointer<frmMainSettings> self(this);
    QString text;
    {
        // The sequence lasts only for this block, so it has ended before the window is touched or
        // the timer restarted.
        const sequences::WindowSequence poll;
        text = modSettings::CycleDurationText();
    }
    if (!self)
        return;
    Text4->setText(text);
    // The mode is looked at again because the user may have chosen another while the poll ran;
    // only mode 3 restarts the timer.
    if (values_.value(Setting::MiniWorkMode, 1) == 3 && modSettings::WorkModeListShown(values_.unit))
        Timer1->start();
}

void frmMainSettings::connectFuelEdits() {
    // The box and setting are copied into the outer lambda, which outlives the loop. The inner one
    // may capture by reference, because edited() runs it before returning.
    for (const auto& [box, setting] : fuelNumberBoxes())
        onChange(box, &QLineEdit::textChanged, this,
                 [this, box = box, setting = setting] { edited([&] { takeNumber(box, setting); }); });
    onChange(txtFuelName, &QLineEdit::textChanged, this, [this] {
        edited([this] { values_.FuelName[1] = modSettings::FuelNameField(txtFuelName->text()); });
    });
    onChange(chkFuelType, &QCheckBox::toggled, this, [this] { edited([this] { takeFuelKind(); }); });
    connect(Command5, &QPushButton::clicked, this, &frmMainSettings::openFuelDialog);
    for (int i = 0; i < 14; ++i)
        onChange(Text1[std::size_t(i)], &QLineEdit::textChanged, this, [this, i] {
            edited([this, i] { takeNumber(Text1[std::size_t(i)], Setting::PpmToMgFactors, i); });
        });
    // The defaults go in as text, so each factor that differs reaches copy 1 through its box's
    // textChanged, just like a typed one.
    connect(Command4, &QPushButton::clicked, this, [this] {
        for (int i = 0; i < 14; ++i)
            Text1[std::size_t(i)]->setText(QString::fromLatin1(defaultFactors[i]));
    });
}

void frmMainSettings::connectAuxEdits() {
    for (int i = 0; i < 14; ++i) {
        // The rows listen to clicked rather than toggled, so ticking them from code while filling
        // stores nothing. Check4 stores 0 for a tick, Check5 stores 1.
        onChange(Check4[std::size_t(i)], &QCheckBox::clicked, this,
                 [this, i] { edited([this, i] { takeGasRowFlag(Setting::AuxGasFlags, Check4, i, 0); }); });
        onChange(Check5[std::size_t(i)], &QCheckBox::clicked, this,
                 [this, i] { edited([this, i] { takeGasRowFlag(Setting::AuxParamFlags, Check5, i, 1); }); });
        onChange(txtAuxCutOff[std::size_t(i)], &QLineEdit::textChanged, this,
                 [this, i] { edited([this, i] { takeCutOff(i); }); });
    }
    for (int m = 0; m < 2; ++m)
        onChange(chkAuxMode[std::size_t(m)], &QCheckBox::clicked, this, [this, m] {
            values_.set(Setting::AuxModeFlags, 1, chkAuxMode[std::size_t(m)]->isChecked() ? 1 : 0, m);
            WypelnijFormeWgTablic(1);
            MarkChangedSettings();
        });
    onChange(upAuxMeasureTime, &SpinnerBox::Change, this,
             [this] { edited([this] { takeAuxTime(upAuxMeasureTime, Setting::AuxMeasureTime); }); });
    onChange(upAuxHoldoffTimeEE, &SpinnerBox::Change, this,
             [this] { edited([this] { takeAuxTime(upAuxHoldoffTimeEE, Setting::AuxHoldOffTime); }); });
    for (int m = 0; m < 2; ++m) {
        // Both buttons of a pair emit toggled on a change, and only the one now checked stores its
        // index: going from 0 to 1, button 0 is ignored and button 1 stores 1.
        onChange(optGasRouteTypeOpen[std::size_t(m)], &QRadioButton::toggled, this, [this, m] {
            if (optGasRouteTypeOpen[std::size_t(m)]->isChecked())
                edited([this, m] { values_.set(Setting::GasRouteFlags, 1, m, 0); });
        });
        connect(optGasRouteTypeAux[std::size_t(m)], &QRadioButton::clicked, this,
                [this, m] { chooseGasRouteAux(m); });
        onChange(optGasRouteTypePress[std::size_t(m)], &QRadioButton::toggled, this, [this, m] {
            if (!optGasRouteTypePress[std::size_t(m)]->isChecked())
                return;
            // The pressure limit applies only to option 1, so its box and label are enabled or
            // disabled together with the flag.
            edited([this, m] {
                values_.set(Setting::GasRouteFlags, 1, m, 2);
                txtMediumPressLimit->setEnabled(m == 1);
                lblMediumPressLimit->setEnabled(m == 1);
            });
        });
    }
    onChange(txtMediumPressLimit, &QLineEdit::textChanged, this,
             [this] { edited([this] { takeNumber(txtMediumPressLimit, Setting::MediumPressureLimit); }); });
}

void frmMainSettings::connectEdits() {
    connectFuelEdits();
    connectAuxEdits();
    // One button is enough to watch, since the pair is exclusive: choosing the other unchecks this
    // one and stores 0.
    onChange(Option1[0], &QRadioButton::toggled, this, [this] {
        edited([this] { values_.set(Setting::Co2FromO2, 1, Option1[0]->isChecked() ? 1 : 0); });
    });
    onChange(txtNOinNOx, &QLineEdit::textChanged, this, [this] {
        edited([this] {
            values_.set(Setting::NoInNoxShare, 1, 100 * SettingValue(TextValue(txtNOinNOx->text())));
        });
    });
    // The value is also stored directly, because setText emits nothing when the box already reads
    // 97.
    connect(Command2, &QPushButton::clicked, this, [this] {
        txtNOinNOx->setText(QStringLiteral("97"));
        edited([this] { values_.set(Setting::NoInNoxShare, 1, 9700); });
    });
    // Text and spin box drive each other, and the loop ends because setting an unchanged value
    // emits nothing. Only the spin box's handler stores the capacity, so text such as 300 or
    // letters leaves copy 1 as it was.
    onChange(txtPump, &QLineEdit::textChanged, this, [this] {
        const QString text = txtPump->text();
        const double value = std::nearbyint(TextValue(text));
        if (modMain::IsNumeric(text) && value >= 0 && value <= 255)
            UpDown1->setValue(int(value));
    });
    onChange(UpDown1, &QSpinBox::valueChanged, this, [this] {
        txtPump->setText(QString::number(UpDown1->value()));
        edited([this] { values_.set(Setting::PumpCapacity, 1, UpDown1->value()); });
    });
    connect(Command1, &QPushButton::clicked, this, [this] { UpDown1->setValue(200); });
    for (QCheckBox* box : {Check1, Check2})
        onChange(box, &QCheckBox::toggled, this, [this] { edited([this] { takeFlowFlags(); }); });
    onChange(Text3, &QLineEdit::textChanged, this, [this] { edited([this] { takeMinimumFlow(); }); });
    onChange(chkTargetActive, &QCheckBox::toggled, this, [this] {
        edited(
            [this] { values_.set(Setting::TargetTemperatureOn, 1, chkTargetActive->isChecked() ? 1 : 0); });
    });
    onChange(txtTargetTemp, &QLineEdit::textChanged, this,
             [this] { edited([this] { takeNumber(txtTargetTemp, Setting::TargetTemperature); }); });
    onChange(txtTargetHysteresis, &QLineEdit::textChanged, this,
             [this] { edited([this] { takeTargetHysteresis(); }); });
    connect(Command7, &QPushButton::clicked, this, [this] {
        txtTargetTemp->setText(QStringLiteral("28"));
        txtTargetHysteresis->setText(QStringLiteral("1"));
        chkTargetActive->setChecked(true);
    });
    // currentIndexChanged also fires when code sets the index, so the visible controls and the
    // timer follow the mode during a fill too.
    onChange(Combo1, &QComboBox::currentIndexChanged, this,
             [this] { edited([this] { chooseWorkMode(Combo1->currentIndex()); }); });
    onChange(Combo2, &QComboBox::currentIndexChanged, this, [this] {
        // The delay is the number shown in the entry, whereas the storage days below come from the
        // position: the first entry means 1 day.
        edited([this] { values_.set(Setting::StartUpDelay, 1, Combo2->currentText().toLongLong()); });
    });
    onChange(Combo3, &QComboBox::currentIndexChanged, this, [this] {
        edited([this] { values_.set(Setting::StorageDays, 1, Combo3->currentIndex() + 1); });
    });
    // The monitor reads the analyser as it opens.
    connect(Command6, &QPushButton::clicked, this, [this] {
        sequences::RunUserAction(
            this, "zeroing", [this] { openSmartZeroing(); }, sequences::GreyWhileWaiting(this));
    });
    onChange(txtBlowBackTime, &QLineEdit::textChanged, this,
             [this] { edited([this] { takeBlowBackTime(); }); });
    // Only a user's click may write to the analyser, hence clicked and not toggled.
    connect(Check3, &QCheckBox::clicked, this, [this] {
        sequences::RunUserAction(
            this, "sensor", [this] { writeSensorCondition(); }, sequences::GreyWhileWaiting(this));
    });
    onChange(ChkDataStorage, &QCheckBox::toggled, this, [this] {
        edited([this] { values_.set(Setting::SdStorageOn, 1, ChkDataStorage->isChecked() ? 1 : 0); });
    });
    onChange(txtMMCTickTime, &QLineEdit::textChanged, this, [this] {
        edited([this] {
            values_.set(Setting::SdStoragePeriod, 1,
                        SettingValue(modMain::LeadingNumber(txtMMCTickTime->text())));
        });
    });
    // The minimum of 10 waits until editing ends; applied on each keystroke, it would replace the
    // 1 of a 15 still being typed. Service mode allows shorter periods.
    connect(txtMMCTickTime, &QLineEdit::editingFinished, this, [this] {
        if (!coreState().ServiceMode && modMain::LeadingNumber(txtMMCTickTime->text()) < 10)
            txtMMCTickTime->setText(QStringLiteral("10"));
    });
    onChange(txtMMCFileNr, &QLineEdit::textChanged, this, [this] {
        edited([this] {
            values_.set(Setting::SdFileNumber, 1, SettingValue(modMain::LeadingNumber(txtMMCFileNr->text())));
        });
    });
    connect(Command8, &QPushButton::clicked, this, [this] {
        txtMMCFileNr->setText(QStringLiteral("0"));
        txtMMCTickTime->setText(QStringLiteral("30"));
        ChkDataStorage->setChecked(true);
    });
    for (int n = 0; n < 8; ++n) {
        connect(CmdDispChange[std::size_t(n)], &QPushButton::clicked, this,
                [this, n] { chooseDisplayBlock(n); });
        // The flag is inverted: a ticked box stores 0.
        onChange(chkDispAux[std::size_t(n)], &QCheckBox::toggled, this, [this, n] {
            edited([this, n] {
                values_.set(Setting::DisplayAuxFlags, 1, chkDispAux[std::size_t(n)]->isChecked() ? 0 : 1, n);
            });
        });
    }
    for (int m = 0; m < 2; ++m)
        onChange(optDispModeWhenPurging[std::size_t(m)], &QRadioButton::toggled, this, [this, m] {
            if (optDispModeWhenPurging[std::size_t(m)]->isChecked())
                edited([this, m] { values_.set(Setting::PurgingDisplayMode, 1, m == 1 ? 1 : 0); });
        });
    for (int m = 0; m < 3; ++m)
        onChange(optDispModeWhenMeasured[std::size_t(m)], &QRadioButton::toggled, this, [this, m] {
            if (optDispModeWhenMeasured[std::size_t(m)]->isChecked())
                edited([this, m] { values_.set(Setting::MeasurementDisplayMode, 1, m); });
        });
    onChange(chkResultHead, &QCheckBox::toggled, this, [this] {
        edited([this] { values_.set(Setting::ResultHead, 1, chkResultHead->isChecked() ? 1 : 0); });
    });
    onChange(chkResultSize, &QCheckBox::toggled, this, [this] {
        edited([this] {
            values_.set(Setting::ResultSize, 1, chkResultSize->isChecked() ? 1 : 0);
            EnableResultSizeBox();
        });
    });
    // The size is taken only when editing ends. Anything not numeric, not above 0 or above 1024
    // becomes 5 first, so the value stored is the corrected one; 1024 itself is accepted.
    connect(txtResultSize, &QLineEdit::editingFinished, this, [this] {
        const QString text = txtResultSize->text();
        if (!modMain::IsNumeric(text) || TextValue(text) <= 0 || TextValue(text) > 1024)
            txtResultSize->setText(QStringLiteral("5"));
        edited([this] {
            values_.set(Setting::ResultSizeMB, 1, SettingValue(TextValue(txtResultSize->text())));
        });
    });
    // activated fires only for a user's choice, so filling the list never probes an address. The
    // entry is captured by value because the action may have to wait for its turn.
    connect(cbAddr485, &QComboBox::activated, this, [this](int entry) {
        sequences::RunUserAction(
            this, "address", [this, entry] { chooseAddress(entry); }, sequences::GreyWhileWaiting(this));
    });
    // Building or filling the tree can move the current item, and the guard keeps that from
    // switching pages.
    connect(treeSettings, &QTreeWidget::currentItemChanged, this, [this] {
        if (!filling_)
            ShowSelectedPage();
    });
    connect(Command3, &QPushButton::clicked, this, [this] {
        sequences::RunUserAction(
            this, "save", [this] { save(); }, sequences::GreyWhileWaiting(this));
    });
    connect(CancelButton, &QPushButton::clicked, this, &frmMainSettings::close);
    connect(Timer1, &QTimer::timeout, this, &frmMainSettings::showCycleDuration);
}
