// The setting controls: lamp, regulation, corrections, zeroing, calibration gas, date, and the
// dialogs the window opens.
#include "ir/newer/frmRizuZA2ch_lumen.h"

#include "core/AppState.h"
#include "core/NumberText.h"
#include "core/Prompter.h"
#include "core/StandardBoxes.h"
#include "ir/common/IrWindowParts.h"
#include "ir/engine/IrCorrections.h"
#include "ir/engine/IrState.h"
#include "ir/newer/FrmDividerIR.h"
#include "ir/newer/NewerIrControls.h"
#include "ir/newer/NewerIrSettings.h"
#include "ir/newer/NewerIrWrites.h"
#include "ir/newer/frmAVRTimeIR.h"
#include "ir/newer/frmTypIR.h"
#include "ir/newer/frmZeroShift.h"
#include "modules/base/DialogSeam.h"
#include "modules/base/WindowParts.h"
#include "modules/common/frmSerialIR.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>

namespace {

using modMain::DictText;

QString text(const char* key) {
    return DictText(QString::fromLatin1(key));
}

// The general message for a setting that was not taken. The setting writers return a plain false
// both for a value out of range and for a wrong or absent read-back, so this text has to serve for
// either.
void showFailed() {
    prompter().error(modMain::DefaultTitle(), text("TxtMsg_p_006"));
}

// The order is part of the data. These gases follow the sensor's own gas, which is item 0, so
// propane is item 3. The item number is what CalibrationGasCode() turns into the module's code, so
// inserting or moving an entry would write a different gas.
const std::array<const char*, 5> CalibrationGases{"CH4 (metan)", "C2H6 (etan)", "C3H8 (propan)",
                                                  "C4H10 (butan)", "C5H12 (pentan)"};

} // namespace

// The numbers passed on here choose the setting inside the shared handlers, so they must agree
// with the order those handlers use.
void frmRizuZA2ch_lumen::connectControls() {
    connect(Command23, &QPushButton::clicked, this, [this] { onLampButton(0); });
    connect(Command26, &QPushButton::clicked, this, [this] { onLampButton(1); });
    connect(Command27, &QPushButton::clicked, this, [this] { onLampButton(2); });
    connect(Command21, &QPushButton::clicked, this, &frmRizuZA2ch_lumen::onPotentiometers);
    for (int k = 0; k < 2; ++k)
        connect(Command22[std::size_t(k)], &QPushButton::clicked, this, [this, k] { onAmplitude(k); });
    connect(Command13, &QPushButton::clicked, this, [this] { onCorrection(0); });
    connect(Command8, &QPushButton::clicked, this, [this] { onCorrection(1); });
    connect(Command15, &QPushButton::clicked, this, [this] { onCorrection(2); });
    connect(Command11, &QPushButton::clicked, this, &frmRizuZA2ch_lumen::onZeroing);
    connect(Command5, &QPushButton::clicked, this, &frmRizuZA2ch_lumen::onRemoveZero);
    connect(Command24, &QPushButton::clicked, this, &frmRizuZA2ch_lumen::onDate);
    // This signal also fires when code changes the list, not only on the user's choice. That is
    // why FillCalibrationGasList() raises fillingGasList_ and onCalibrationGas() tests it.
    connect(cbCalibGasList, &QComboBox::currentIndexChanged, this, &frmRizuZA2ch_lumen::onCalibrationGas);
}

// The pattern of the three lamp writers: text out of range is refused before anything is sent,
// then the value is written, and what came back is stored, shown and compared. If 300 was accepted
// and 299 comes back, the box shows 299 and the result is false.
bool frmRizuZA2ch_lumen::ZapiszNastDAC(const QString& typed) {
    const auto value = ir::WholeInRange(typed, 0, ir::LampDacMax);
    if (!value)
        return false;
    Job job(*this);
    const auto back = ir::WriteLampDac(int(*value));
    // Stored even after a failure: an empty read-back clears the remembered value, so the old one
    // is not taken for current.
    ir::newerIrSettings().lampDac = back;
    txtDAC->setText(back ? QString::number(*back) : QStringLiteral("---"));
    // An empty optional never equals a number, so a missing read-back gives false without a test
    // of its own.
    return back == *value;
}

bool frmRizuZA2ch_lumen::ZapiszNastFreq(const QString& typed) {
    // Unlike the DAC and the width, the frequency has a lower limit of its own, so 0 is not taken
    // for granted as a valid entry.
    const auto value = ir::WholeInRange(typed, ir::LampFrequencyMin, ir::LampFrequencyMax);
    if (!value)
        return false;
    Job job(*this);
    // The first argument selects the lamp byte: 0 is the frequency here, 1 the width in
    // ZapiszNastWyp().
    const auto back = ir::WriteLampByte(0, int(*value));
    ir::newerIrSettings().lampFrequency = back;
    txtFreq->setText(back ? QString::number(*back) : QStringLiteral("---"));
    return back == *value;
}

bool frmRizuZA2ch_lumen::ZapiszNastWyp(const QString& typed) {
    // The limit is one byte, although the box is made wide enough for four digits.
    const auto value = ir::WholeInRange(typed, 0, 255);
    if (!value)
        return false;
    Job job(*this);
    const auto back = ir::WriteLampByte(1, int(*value));
    ir::newerIrSettings().lampDuty = back;
    txtWyp->setText(back ? QString::number(*back) : QStringLiteral("---"));
    return back == *value;
}

void frmRizuZA2ch_lumen::onLampButton(int which) {
    // The pointer turns null if the window is destroyed while the write is running; nothing of the
    // window may be touched before it has been tested.
    const QPointer<frmRizuZA2ch_lumen> self(this);
    const bool ok = which == 0   ? ZapiszNastDAC(txtDAC->text())
                    : which == 1 ? ZapiszNastFreq(txtFreq->text())
                                 : ZapiszNastWyp(txtWyp->text());
    if (!self)
        return;
    // After a success all settings are read again, which also brings the other boxes up to date.
    // After a failure the box is left with what the writer put there, or with the typed text if it
    // was out of range.
    if (ok)
        ReadAndShowSettings();
    else
        showFailed();
}

// Writes both potentiometers as a pair. Both texts are checked first, so a bad auxiliary value
// does not leave the base one already changed.
bool frmRizuZA2ch_lumen::ZapiszNastPotencjometru(const QString& baseText, const QString& auxText) {
    const auto base = ir::WholeInRange(baseText, 0, 255);
    const auto aux = ir::WholeInRange(auxText, 0, 255);
    if (!base || !aux)
        return false;
    const QPointer<frmRizuZA2ch_lumen> self(this);
    std::optional<std::pair<std::uint8_t, std::uint8_t>> back;
    {
        // The braces end the job before the reading is switched on below.
        Job job(*this);
        back = ir::WritePotentiometers(int(*base), int(*aux), potWaitTicks_);
        if (!self)
            return false;
        ir::NewerIrSettings& s = ir::newerIrSettings();
        // Both remembered values are set together or cleared together, since they come from one
        // read-back.
        s.potBase = back ? std::optional(back->first) : std::nullopt;
        s.potAux = back ? std::optional(back->second) : std::nullopt;
        txtPote[0]->setText(back ? QString::number(back->first) : QStringLiteral("---"));
        txtPote[1]->setText(back ? QString::number(back->second) : QStringLiteral("---"));
    }
    // Both halves must match: with 10 and 20 typed and 10 and 21 read back, the boxes show 10 and
    // 21 and the result is false. The window is tested again because the job has ended in between.
    if (!self || !back || back->first != *base || back->second != *aux)
        return false;
    // Leaves the window reading after a success, even if the reading was off before.
    setReading(true);
    return true;
}

void frmRizuZA2ch_lumen::onPotentiometers() {
    const QPointer<frmRizuZA2ch_lumen> self(this);
    // The write runs first and self is looked at afterwards. False can also mean that the window
    // is gone, and then no message is shown.
    if (!ZapiszNastPotencjometru(txtPote[0]->text(), txtPote[1]->text()) && self)
        showFailed();
}

// Sends one amplitude, index 0 for the base channel and 1 for the auxiliary one. The result rests
// on whether WriteAmplitude() reports success; no value is compared here. Text out of range
// returns false without a message, while a failed write reports itself.
bool frmRizuZA2ch_lumen::ZapiszNastAmplitudy(const QString& typed, int index) {
    const auto value = ir::WholeInRange(typed, ir::Offset24Min, ir::Offset24Max);
    if (!value)
        return false;
    const QPointer<frmRizuZA2ch_lumen> self(this);
    bool answered = false;
    {
        Job job(*this);
        answered = ir::WriteAmplitude(std::int32_t(*value), index);
    }
    if (!self)
        return false;
    if (!answered) {
        modulewindow::ShowWriteFailed("TxtIrLumen_001");
        return false;
    }
    // Starts the regulation countdown from the beginning, also when an earlier one was still
    // running: the bar goes back to empty and the count to 4.
    ProgressBar1->setValue(0);
    ProgressBar1->show();
    countdown_ = 4;
    setReading(true);
    return true;
}

void frmRizuZA2ch_lumen::onAmplitude(int index) {
    const QPointer<frmRizuZA2ch_lumen> self(this);
    const QString typed = txtAmpli[std::size_t(index)]->text();
    // The range is tested here as well because the writer refuses such text silently. Its result
    // can then be ignored below, as it shows its own message when the write fails.
    if (!ir::WholeInRange(typed, ir::Offset24Min, ir::Offset24Max)) {
        showFailed();
        return;
    }
    ZapiszNastAmplitudy(typed, index);
}

// The number must be 0, 1 or 2 and is not checked. It picks both the texts and the box, so the
// table and the choice of box must keep the same order: CO2, CH4, O2.
void frmRizuZA2ch_lumen::onCorrection(int which) {
    static const struct {
        const char* prompt;
        const char* title;
        const char* saved;
        ir::Correction correction;
    } kinds[] = {
        {"Enter new correction factor for CO2", "Correction for CO2", "TxtMsg_p_036", ir::Correction::Co2},
        {"Enter new correction factor for CH4", "Correction for CH4", "TxtMsg_p_063", ir::Correction::Ch4},
        {"Enter new correction factor for O2\n(negative value!)", "Correction for O2", "TxtMsg_p_040",
         ir::Correction::O2},
    };
    const auto& kind = kinds[which];
    QLineEdit* box = which == 0 ? Text12 : which == 1 ? Text16 : Text3;
    const bool o2 = kind.correction == ir::Correction::O2;
    const std::optional<QString> typed =
        prompter().input(QString::fromLatin1(kind.prompt), QString::fromLatin1(kind.title), box->text());
    // Cancelling or leaving the text blank keeps the present correction and sends nothing.
    if (!typed || typed->trimmed().isEmpty())
        return;
    const ir::NewerCorrection parsed = ir::ParseNewerCorrection(*typed, o2);
    // The O2 correction is entered as a negative number, so a positive one gets its own
    // explanation instead of the general refusal.
    if (parsed.entry == ir::NewerCorrectionEntry::PositiveO2) {
        prompter().warning(text("TxtMsg_p_039"), text("TxtMsg_p_038"));
        return;
    }
    if (parsed.entry == ir::NewerCorrectionEntry::Refused) {
        prompter().error(modMain::DefaultTitle(), text("TxtMsg_p_037"));
        return;
    }
    const QPointer<frmRizuZA2ch_lumen> self(this);
    ir::CorrectionWrite written;
    {
        // The job covers only the write, so it is over before the message box waits for the user.
        Job job(*this);
        written = ir::WriteCorrection(kind.correction, parsed.cellValue);
    }
    if (!self)
        return;
    // The box shows what the module holds now, even when that differs from the number typed.
    box->setText(written.readBack ? ir::CorrectionText(kind.correction, *written.readBack)
                                  : QStringLiteral("---"));
    // Equal to the number typed: a fraction that was rounded is reported as not taken.
    const double typedValue = modMain::NumberBoxValue(*typed).value_or(0);
    // For O2 the sign is turned before comparing, because the module's value is the typed one
    // without its minus: -12 typed agrees with 12 read back. For CO2 and CH4 the numbers must be
    // equal as they stand.
    const bool kept =
        written.written && written.readBack && double(*written.readBack) == (o2 ? -typedValue : typedValue);
    if (kept)
        prompter().information(modMain::DefaultTitle(), text(kind.saved));
    else
        prompter().error(modMain::DefaultTitle(), text("TxtMsg_p_037"));
}

// The answer is carried out of the job's block, so that the message appears only after the job has
// ended and the window is known to exist.
void frmRizuZA2ch_lumen::onZeroing() {
    const QPointer<frmRizuZA2ch_lumen> self(this);
    bool answered = false;
    {
        Job job(*this);
        answered = ir::ZeroMeasuringChannel();
    }
    if (!self)
        return;
    if (answered)
        prompter().information(modMain::DefaultTitle(), text("TxtMsg_p_035"));
    else
        modulewindow::ShowWriteFailed("TxtIrLumen_001");
}

void frmRizuZA2ch_lumen::onRemoveZero() {
    const QPointer<frmRizuZA2ch_lumen> self(this);
    bool answered = false;
    {
        Job job(*this);
        answered = modCalibrationIR::UsuwajZerowanie(0);
    }
    if (!self)
        return;
    if (answered)
        prompter().message(Prompter::Icon::None, modMain::DefaultTitle(), text("TxtMsg_p_062"),
                           Prompter::Buttons::Ok);
    else
        modulewindow::ShowWriteFailed("TxtIrLumen_001");
}

// The sensor's own gas is taken from Text6, so that box must be filled before this is called.
// Clearing, adding and selecting each may emit the index signal; without the flag, filling the
// list would ask the user about a change nobody made.
void frmRizuZA2ch_lumen::FillCalibrationGasList() {
    fillingGasList_ = true;
    cbCalibGasList->clear();
    cbCalibGasList->addItem(Text6->text());
    for (const char* gas : CalibrationGases)
        cbCalibGasList->addItem(QString::fromLatin1(gas));
    const auto code = ir::newerIrSettings().calibrationGas;
    // A code that could not be read is passed on as 255; the item found is remembered as the one
    // to fall back to.
    gasItem_ = ir::CalibrationGasItem(code ? *code : 255);
    cbCalibGasList->setCurrentIndex(gasItem_);
    fillingGasList_ = false;
}

void frmRizuZA2ch_lumen::onCalibrationGas(int item) {
    // Passes over changes made by code, a choice of the current item, and the index -1 that a
    // combo box reports when nothing is selected.
    if (fillingGasList_ || item == gasItem_ || item < 0 || item >= cbCalibGasList->count())
        return;
    // Returns the list to the last accepted gas. With item 2 in force, choosing 4 and answering no
    // puts 2 back, and the flag keeps that step from asking again.
    const auto back = [this] {
        fillingGasList_ = true;
        cbCalibGasList->setCurrentIndex(gasItem_);
        fillingGasList_ = false;
    };
    if (!prompter().askedYes(Prompter::Icon::Question, modMain::DefaultTitle(), text("frmSIR2_038"),
                             Prompter::Buttons::YesNo)) {
        back();
        return;
    }
    const QPointer<frmRizuZA2ch_lumen> self(this);
    const std::uint8_t code = ir::CalibrationGasCode(item);
    bool answered = false;
    {
        Job job(*this);
        answered = ir::WriteCalibrationGas(code);
    }
    if (!self)
        return;
    if (!answered) {
        modulewindow::ShowWriteFailed("TxtIrLumen_001");
        back();
        return;
    }
    // The remembered code and item change only after the module has answered, so until then back()
    // still leads to the former gas.
    ir::newerIrSettings().calibrationGas = code;
    gasItem_ = item;
    prompter().information(modMain::DefaultTitle(), text("frmSIR2_039"));
}

void frmRizuZA2ch_lumen::onDate() {
    // Only a yes goes on; no and cancel both leave the date as it is.
    if (!prompter().askedYes(Prompter::Icon::Question, QStringLiteral("Date of manufacture"),
                             QStringLiteral("Do you want to change the date of manufacture for this module?"),
                             Prompter::Buttons::YesNoCancel))
        return;
    const QPointer<frmRizuZA2ch_lumen> self(this);
    {
        Job job(*this);
        modCalibrationIR::OdeslijDateKalibracji();
    }
    // The result of sending the date is not examined here; reading the settings again follows in
    // either case.
    if (self)
        ReadAndShowSettings();
}

void frmRizuZA2ch_lumen::onAveragingTimes() {
    modulewindow::RunDialogNamingOpener<frmAVRTimeIR>(*this);
}

void frmRizuZA2ch_lumen::onSerialNumber() {
    const QPointer<frmRizuZA2ch_lumen> self(this);
    modulewindow::RunDialogNamingOpener<frmSerialIR>(*this);
    // The settings are read again however the dialog ended, so a cancelled dialog also costs a
    // full read.
    if (self)
        ReadAndShowSettings();
}

void frmRizuZA2ch_lumen::onRange() {
    irwindow::RunWithReadingPaused(*this, [this] {
        const QPointer<frmRizuZA2ch_lumen> self(this);
        modulewindow::RunDialogWithOpener<frmZakresIR>(*this, modulewindow::AfterDialog::KeepOpener);
        // The range dialog's value is taken from the shared IR state. Copying it keeps the newer
        // settings in step without reading everything again.
        if (self)
            ir::newerIrSettings().deltaPpm = irState().IrDeltaPpm;
    });
}

// Copies just the five values that concern the display of the result, instead of reading all
// settings again as onZeroShift() does.
void frmRizuZA2ch_lumen::onDivider() {
    const QPointer<frmRizuZA2ch_lumen> self(this);
    modulewindow::RunDialogWithOpener<FrmDividerIR>(*this, modulewindow::AfterDialog::ClearOpener);
    if (!self)
        return;
    // What the dialog read back is what the reading shows its result by.
    const IrState& state = irState();
    ir::NewerIrSettings& s = ir::newerIrSettings();
    s.unit = state.IrUnit;
    s.decimals = state.IrDecimals;
    s.divider = state.IrDivider;
    s.rounder = state.IrRounder;
    s.rounder1 = state.IrRounder1;
}

void frmRizuZA2ch_lumen::onZeroShift() {
    const QPointer<frmRizuZA2ch_lumen> self(this);
    modulewindow::RunDialogWithOpener<frmZeroShift>(*this, modulewindow::AfterDialog::ClearOpener);
    if (self)
        ReadAndShowSettings();
}

void frmRizuZA2ch_lumen::onGasType() {
    // The dialog writes the gas name into this window itself.
    frmTypIR dialog(this);
    modulewindow::RunDialog(dialog);
}
