// Filling the main settings editor's controls from the settings pairs, and taking them over.
#include "settings/frmMainSettings.h"

#include "blocks/BlockState.h"
#include "core/AppState.h"
#include "core/CodeTables.h"
#include "core/Encodings.h"
#include "core/ModuleKinds.h"
#include "core/NumberText.h"
#include "link/LinkState.h"
#include "settings/FuelNameText.h"
#include "settings/SettingText.h"
#include "spinbox/SpinnerBox.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QSpinBox>

using modSettings::NumberText;
using modSettings::OneDecimalText;
using modSettings::RowOf;

namespace {

// What a text box shows of a setting: (value - offset) / scale.
QString shown(const modSettings::MainSettingsValues& v, modSettings::Setting setting, int copy,
              int element = 0) {
    // The arithmetic runs in double, so the scale keeps its fraction: with an offset of 0 and a
    // scale of 10, a stored 215 reaches NumberText as 21.5. Element picks one cell of settings
    // that hold several, such as the fourteen factors.
    const modSettings::SettingRow& row = RowOf(setting);
    return NumberText((double(v.value(setting, copy, element)) - row.controlOffset) / row.controlScale);
}

// Gives a null pointer for a number outside the catalogue, so callers must test the result before
// use. Otherwise the pointer leads into the shared block table and must not be deleted.
const BlockInfo* catalogueEntry(qint64 block) {
    if (!BlockCatalogueTable::isEntry(int(block)))
        return nullptr;
    return &blockState().BlockTable[int(block)];
}

} // namespace

// Shows one copy of the settings in the controls; ReadControls goes the other way and stores into
// copy 1. Some steps depend on earlier ones: enableFlowControls refreshes the module type that the
// unit texts of fillDisplays and fillAuxChannel use, and fillAuxChannel looks at the radio buttons
// that fillGasRoute sets.
void frmMainSettings::WypelnijFormeWgTablic(int copy) {
    // The earlier state is put back at the end instead of a plain false, so a fill started inside
    // another one does not lower the flag too soon.
    const bool wasFilling = filling_;
    filling_ = true;
    const MainSettingsValues& v = values_;
    for (int i = 0; i < 14; ++i)
        Text1[std::size_t(i)]->setText(shown(v, Setting::PpmToMgFactors, copy, i));
    fillFuel(copy);
    // The arrows clamp to their range of 0 to 255 while the text box shows the stored number as it
    // is: 300 would give 255 here and "300" in the box.
    UpDown1->setValue(int(v.value(Setting::PumpCapacity, copy)));
    txtPump->setText(QString::number(v.value(Setting::PumpCapacity, copy)));
    txtNOinNOx->setText(shown(v, Setting::NoInNoxShare, copy));
    // A non-zero setting selects the first button, zero the second. Checking one is enough, as
    // radio buttons under one parent exclude each other.
    Option1[v.value(Setting::Co2FromO2, copy) ? 0 : 1]->setChecked(true);
    // Both check boxes share one value: bit 0 is Check1 and bit 1 is Check2, so 3 ticks both and 2
    // only the second.
    Check1->setChecked(v.value(Setting::FlowFlags, copy) & 1);
    Check2->setChecked(v.value(Setting::FlowFlags, copy) & 2);
    // The flow is stored in tenths: 15 is shown as 1.5.
    Text3->setText(OneDecimalText(double(v.value(Setting::MinimumFlow, copy)) / 10));
    chkResultHead->setChecked(v.value(Setting::ResultHead, copy) == 1);
    chkResultSize->setChecked(v.value(Setting::ResultSize, copy) == 1);
    txtResultSize->setText(QString::number(v.value(Setting::ResultSizeMB, copy)));
    EnableResultSizeBox();
    chkTargetActive->setChecked(v.value(Setting::TargetTemperatureOn, copy) == 1);
    txtTargetTemp->setText(shown(v, Setting::TargetTemperature, copy));
    txtTargetHysteresis->setText(shown(v, Setting::TargetHysteresis, copy));
    enableFlowControls();
    fillWorkMode(copy);
    if (modulekind::hasSensorConditionInZeroing(v.unit.type()))
        Check3->setChecked(v.value(Setting::SensorConditionInZeroing, copy) == 1);
    ChkDataStorage->setChecked(v.value(Setting::SdStorageOn, copy) == 1);
    txtMMCTickTime->setText(QString::number(v.value(Setting::SdStoragePeriod, copy)));
    txtMMCFileNr->setText(QString::number(v.value(Setting::SdFileNumber, copy)));
    fillDisplays(copy);
    // Has to come before fillAuxChannel, whose rows are formatted according to the button chosen
    // here.
    fillGasRoute(copy);
    fillAuxChannel(copy);
    txtBlowBackTime->setText(modMain::FormatBcd(int(v.value(Setting::BlowBackTime, copy))));
    const qint64 address = v.value(Setting::Rs485AddressSetting, copy);
    // Addresses 1 to 15 select entries 0 to 14. With another value the list shows no selection, so
    // that no wrong address is displayed.
    cbAddr485->setCurrentIndex(address >= 1 && address <= 15 ? int(address) - 1 : -1);
    filling_ = wasFilling;
}

void frmMainSettings::fillFuel(int copy) {
    const MainSettingsValues& v = values_;
    txtFuelName->setText(v.FuelName[copy].trimmed());
    for (const auto& [box, setting] : fuelNumberBoxes())
        box->setText(shown(v, setting, copy));
    // Zero means ticked. The box must be set before the unit label is refreshed, since the label
    // is derived from the box and not from the setting.
    chkFuelType->setChecked(v.value(Setting::FuelKind, copy) == 0);
    showUnitOfHeatingValue();
}

void frmMainSettings::fillWorkMode(int copy) {
    // The list is filled where it is offered: elsewhere the byte is another work mode.
    if (!modSettings::WorkModeListShown(values_.unit))
        return;
    // A mode outside 0 to 3 falls back to the first entry.
    const qint64 mode = values_.value(Setting::MiniWorkMode, copy);
    Combo1->setCurrentIndex(mode >= 0 && mode <= 3 ? int(mode) : 0);
    // The delay is matched by its text, not by position; a delay that is not in the list selects
    // the first entry.
    const int delayEntry = Combo2->findText(QString::number(values_.value(Setting::StartUpDelay, copy)));
    Combo2->setCurrentIndex(delayEntry >= 0 ? delayEntry : 0);
    const qint64 days = values_.value(Setting::StorageDays, copy);
    // Entry 0 stands for one day, so 30 days select entry 29, and more than 30 select entry 0.
    // Zero days give -1, no selection, which ReadControls turns back into 0 by adding one.
    Combo3->setCurrentIndex(days > 30 ? 0 : int(days) - 1);
}

void frmMainSettings::fillDisplays(int copy) {
    const MainSettingsValues& v = values_;
    for (int n = 0; n < 8; ++n) {
        // The flag is inverted: 0 ticks the box.
        chkDispAux[std::size_t(n)]->setChecked(v.value(Setting::DisplayAuxFlags, copy, n) == 0);
        const qint64 block = v.value(Setting::DisplayBlocks, copy, n);
        QLabel* label = lblDisplay[std::size_t(n)];
        const BlockInfo* info = catalogueEntry(block);
        // NoBlock is tested first, so an unused display shows dashes and question marks are left
        // for numbers the catalogue does not know. Only the last branch may use info, which is
        // null in the one before.
        if (block == NoBlock)
            label->setText(QStringLiteral("---"));
        else if (!info)
            label->setText(QStringLiteral("???"));
        else
            label->setText(info->ShortName + QStringLiteral(" [") +
                           modMain::GetUnitName(info->Unit, linkState().ModuleType) + u']');
        // The dictionary key carries the block number padded to three digits: block 7 looks up
        // TxtVarName_007.
        label->setToolTip(modMain::DictText(QStringLiteral("TxtVarName_%1").arg(block, 3, 10, QChar(u'0'))));
    }
    optDispModeWhenPurging[v.value(Setting::PurgingDisplayMode, copy) == 0 ? 0 : 1]->setChecked(true);
    // Only 1 and 2 select their own button; every other value selects button 0, which also keeps
    // the index inside the array.
    const qint64 measured = v.value(Setting::MeasurementDisplayMode, copy);
    optDispModeWhenMeasured[measured == 1 || measured == 2 ? std::size_t(measured) : 0]->setChecked(true);
}

void frmMainSettings::fillGasRoute(int copy) {
    const MainSettingsValues& v = values_;
    // Elements 0, 1 and 2 of the flags each drive one pair of buttons, zero choosing the first of
    // the pair.
    optGasRouteTypeOpen[v.value(Setting::GasRouteFlags, copy, 0) ? 1 : 0]->setChecked(true);
    optGasRouteTypeAux[v.value(Setting::GasRouteFlags, copy, 1) ? 1 : 0]->setChecked(true);
    optGasRouteTypePress[v.value(Setting::GasRouteFlags, copy, 2) ? 1 : 0]->setChecked(true);
    // This pair only displays the setting; the user cannot change it here.
    for (QRadioButton* option : optGasRouteTypeOpen)
        option->setEnabled(false);
    txtMediumPressLimit->setText(OneDecimalText(double(v.value(Setting::MediumPressureLimit, copy)) / 10));
}

// The row number doubles as the block number. The answer follows the button on the form, not the
// stored flag, so it is right only once fillGasRoute has run. The null test must stand before the
// look at Active.
bool frmMainSettings::gasRowFormatted(int row) const {
    const BlockInfo* info = catalogueEntry(row);
    return optGasRouteTypeAux[1]->isChecked() && info && info->Active;
}

void frmMainSettings::fillAuxChannel(int copy) {
    const MainSettingsValues& v = values_;
    const bool cutOffsWritten = Applies(RowOf(Setting::AuxCutOffs).write, v.unit);
    for (int i = 0; i < 14; ++i) {
        const bool formatted = gasRowFormatted(i);
        QCheckBox* gas = Check4[std::size_t(i)];
        QCheckBox* param = Check5[std::size_t(i)];
        // The two flag lists have opposite senses: 0 ticks the gas box, while non-zero ticks the
        // parameter box.
        gas->setChecked(v.value(Setting::AuxGasFlags, copy, i) == 0);
        param->setChecked(v.value(Setting::AuxParamFlags, copy, i) != 0);
        // Row 6, the NOx row, stays disabled whatever the route and block say.
        gas->setEnabled(formatted && i != 6);
        param->setEnabled(formatted && i != 6);
        const qint64 cutOff = v.value(Setting::AuxCutOffs, copy, i);
        QLineEdit* box = txtAuxCutOff[std::size_t(i)];
        const int decimals = blockState().BlockTable[i].Decimals;
        // 32767 is caught before any formatting and appears as dashes. Other cut-offs get the
        // block's decimals in a formatted row and are shown as the raw stored number elsewhere.
        box->setText(cutOff == 32767 ? QStringLiteral("---")
                     : formatted     ? modMain::FormatByDecimalPoint(double(cutOff), decimals)
                                     : QString::number(cutOff));
        // All fourteen boxes follow mode flag 1, independent of the row's own state.
        box->setEnabled(v.value(Setting::AuxModeFlags, copy, 1) != 0);
        // On the mini analysers these cells are the smart-zeroing buffer: shown, never written.
        box->setReadOnly(!cutOffsWritten);
        // The label array holds the gas names at 0 to 13 and the units from 14 on, so row 3 has
        // its unit in label 17.
        lblAuxChCut[std::size_t(14 + i)]->setText(
            formatted ? modMain::GetUnitName(blockState().BlockTable[i].Unit, linkState().ModuleType)
                      : QStringLiteral("---"));
    }
    for (int m = 0; m < 2; ++m)
        chkAuxMode[std::size_t(m)]->setChecked(v.value(Setting::AuxModeFlags, copy, m) != 0);
    upAuxMeasureTime->setValueSeconds(qint32(v.value(Setting::AuxMeasureTime, copy)));
    upAuxHoldoffTimeEE->setValueSeconds(qint32(v.value(Setting::AuxHoldOffTime, copy)));
    // Each time depends on its own mode flag: 0 for the measuring time, 1 for the hold-off time.
    upAuxMeasureTime->setEnabled(v.value(Setting::AuxModeFlags, copy, 0) != 0);
    upAuxHoldoffTimeEE->setEnabled(v.value(Setting::AuxModeFlags, copy, 1) != 0);
}

// Both fillFuel and ReadControls walk this table, so a box is shown and taken over under the same
// setting. It copies the box pointers, so buildFuelPage must have run. The fuel name is text and
// is handled apart.
std::array<std::pair<QLineEdit*, modSettings::Setting>, 9> frmMainSettings::fuelNumberBoxes() const {
    return {{{txtCO2Max, Setting::FuelCo2Max},
             {txtHV, Setting::FuelHeatingValue},
             {txtACoeff, Setting::FuelCoefficientA},
             {txtBCoeff, Setting::FuelCoefficientB},
             {txtALPHA, Setting::FuelAlpha},
             {txtO2rel, Setting::FuelO2Reference},
             {txtVss, Setting::FuelVss},
             {txtVair, Setting::FuelVair},
             {txtTd, Setting::FuelDewPoint}}};
}

void frmMainSettings::showUnitOfHeatingValue() {
    Label17->setText(modMain::DictText(chkFuelType->isChecked() ? QStringLiteral("Txt_MJ_m3")
                                                                : QStringLiteral("Txt_MJ_kg")));
}

// Besides switching the controls, this stores the current module type in the shared link state,
// where later steps of the fill read it.
void frmMainSettings::enableFlowControls() {
    LinkState& s = linkState();
    s.ModuleType = modMain::ModuleTypeInCurrentDevice(0);
    const std::uint8_t type = s.ModuleType;
    // Two combinations allow editing: a generation II type whose channel 0 type is 31, or a CPU
    // III type with slots whose channel 6 type is 133.
    const bool editable = (modulekind::isCpuGenerationII(type) && values_.ChannelType0 == 31) ||
                          (modulekind::isCpuIIIWithSlots(type) && values_.ChannelType6 == 133);
    for (QWidget* control : std::initializer_list<QWidget*>{Frame6, Check1, Label5, Text3})
        control->setEnabled(editable);
}

void frmMainSettings::ReadControls() {
    for (int i = 0; i < 14; ++i)
        takeNumber(Text1[std::size_t(i)], Setting::PpmToMgFactors, i);
    values_.FuelName[1] = modSettings::FuelNameField(txtFuelName->text());
    for (const auto& [box, setting] : fuelNumberBoxes())
        takeNumber(box, setting);
    takeNumber(txtTargetTemp, Setting::TargetTemperature);
    takeFuelKind();
    // Read from the arrows, not from the text box, so the stored capacity is within 0 to 255.
    values_.set(Setting::PumpCapacity, 1, UpDown1->value());
    // The factor is applied after the text has been converted: a converted 5 is stored as 500.
    values_.set(Setting::NoInNoxShare, 1,
                100 * modSettings::SettingValue(modSettings::TextValue(txtNOinNOx->text())));
    values_.set(Setting::Co2FromO2, 1, Option1[0]->isChecked() ? 1 : 0);
    values_.set(Setting::SdStorageOn, 1, ChkDataStorage->isChecked() ? 1 : 0);
    values_.set(Setting::SdStoragePeriod, 1,
                modSettings::SettingValue(modMain::LeadingNumber(txtMMCTickTime->text())));
    values_.set(Setting::SdFileNumber, 1,
                modSettings::SettingValue(modMain::LeadingNumber(txtMMCFileNr->text())));
    values_.set(Setting::TargetTemperatureOn, 1, chkTargetActive->isChecked() ? 1 : 0);
    // The same condition as in fillWorkMode. Where it fails the lists were not filled from the
    // settings, so their selection must not be stored.
    if (modSettings::WorkModeListShown(values_.unit)) {
        values_.set(Setting::MiniWorkMode, 1, Combo1->currentIndex());
        values_.set(Setting::StartUpDelay, 1, Combo2->currentText().toLongLong());
        values_.set(Setting::StorageDays, 1, Combo3->currentIndex() + 1);
    } else {
        for (Setting s : {Setting::MiniWorkMode, Setting::StartUpDelay, Setting::StorageDays})
            values_.takeOver(s);
    }
    // These are not read back from controls. A display label, for one, holds a name and unit, not
    // the block number.
    for (Setting s : {Setting::DisplayBlocks, Setting::DisplayAuxFlags, Setting::PurgingDisplayMode,
                      Setting::MeasurementDisplayMode, Setting::AuxGasFlags, Setting::GasRouteFlags,
                      Setting::MediumPressureLimit})
        values_.takeOver(s);
}
