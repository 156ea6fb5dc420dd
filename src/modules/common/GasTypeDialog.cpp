/*
 * Builds the choice groups and value boxes of a gas-type dialog and keeps the maximum and zero
 * shift in stored units behind the text shown. Present sets the choices first and the boxes last,
 * since the boxes are scaled by the chosen decimal option. In the DecimalPoint scale a finished
 * edit updates the stored value and a new choice redraws both boxes from it; in the Raw scale the
 * boxes hold stored whole numbers and this class ties no redraw to the choices. The checked
 * getters read the box texts at save time, not the stored values.
 */
#include "modules/common/GasTypeDialog.h"

#include "core/Prompter.h"
#include "modules/base/WindowCaptions.h"
#include "modules/base/WindowParts.h"

#include <QButtonGroup>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include <cmath>

namespace {

using modulewindow::ElementName;
using modulewindow::Named;

using modulewindow::CheckedOption;
using modulewindow::CheckOption;

// The radio buttons of a group, by their ids.
template <std::size_t N> void take(std::array<QRadioButton*, N>& options, const QButtonGroup* group) {
    // Relies on the group numbering its buttons from 0; an id without a radio button leaves a null
    // pointer in the array.
    for (std::size_t i = 0; i < N; ++i)
        options[i] = qobject_cast<QRadioButton*>(group->button(int(i)));
}

} // namespace

GasTypeDialog::GasTypeDialog(const QString& name, bool offersUnit, Scale scale, QWidget* parent)
    : ModuleDialog(name, parent), scale_(scale) {
    setWindowTitle(QStringLiteral("ZuveVodav module - Tox channel gas type"));
    Frame2 = modulewindow::Group("Frame2", "Gas", this);
    gasGroup_ = modulewindow::Options(this, Frame2, "Option1",
                                      {"CO", "NO", "NO2", "SO2", "H2S", "H2", "NH3", "Cl2", "HCl", "---"});
    take(Option1, gasGroup_);

    // The decimal point with the factor each choice shows the values at.
    Frame1 = modulewindow::Group("Frame1", "DP", this);
    decimalGroup_ = modulewindow::DecimalPointOptions(this, Frame1, "Option3");
    take(Option3, decimalGroup_);

    Frame4 = modulewindow::Group("Frame4", "Unit", this);
    unitGroup_ = modulewindow::Options(this, Frame4, "Option2", {"ppm", "%"});
    take(Option2, unitGroup_);
    // Only hidden when not offered: the unit group still exists, so a preset's unit goes on
    // deciding between the ppm and % labels.
    Frame4->setVisible(offersUnit);

    Frame6 = modulewindow::Group("Frame6", "Max range", this);
    Text4 = modulewindow::Box(QStringLiteral("Text4"), Frame6, "-32768.000", false);
    Label3 = modulewindow::Label(QStringLiteral("Label3"), QStringLiteral("ppm"), Frame6);
    modulewindow::InRow(Frame6, {Text4, Label3});
    Frame3 = modulewindow::Group("Frame3", "ZeroShift", this);
    Text1 = modulewindow::Box(QStringLiteral("Text1"), Frame3, "-32768.000", false);
    Label2 = modulewindow::Label(QStringLiteral("Label2"), QStringLiteral("ppm"), Frame3);
    modulewindow::InRow(Frame3, {Text1, Label2});

    OKButton = modulewindow::Button(QStringLiteral("OKButton"), QStringLiteral("Save"), this);
    CancelButton = modulewindow::Button(QStringLiteral("CancelButton"), QStringLiteral("Close"), this);
    body_ = new QGridLayout;
    body_->addWidget(Frame2, 0, 0, 4, 1);
    body_->addWidget(Frame1, 0, 1);
    body_->addWidget(Frame4, 1, 1);
    body_->addWidget(Frame6, 2, 1);
    body_->addWidget(Frame3, 3, 1);
    modulewindow::LayOutDialog(*this, body_, OKButton, CancelButton);

    // Raw boxes do not depend on the decimal point, and a redraw there would replace typed text
    // with the stored value, as no edit is taken over into it.
    if (scale_ == Scale::DecimalPoint) {
        connect(decimalGroup_, &QButtonGroup::idClicked, this, &GasTypeDialog::ShowValues);
        connect(unitGroup_, &QButtonGroup::idClicked, this, &GasTypeDialog::ShowValues);
        connect(Text4, &QLineEdit::editingFinished, this, [this] { takeTyped(Text4, sngRange); });
        connect(Text1, &QLineEdit::editingFinished, this, [this] { takeTyped(Text1, sngZeroShift); });
    }
}

void GasTypeDialog::Present(const gastype::Preset& preset) {
    channel_ = preset.channel;
    CheckOption(gasGroup_, preset.type ? gastype::GasOption(*preset.type, otherTypesAsNoGas_) : std::nullopt);
    CheckOption(decimalGroup_, preset.decimals ? gastype::DecimalOption(*preset.decimals) : std::nullopt);
    CheckOption(unitGroup_, preset.unit ? gastype::UnitOption(*preset.unit) : std::nullopt);
    sngZeroShift = preset.zeroShift ? std::optional<double>(*preset.zeroShift) : std::nullopt;
    sngRange = preset.maximum ? std::optional<double>(*preset.maximum) : std::nullopt;
    // Must follow the choices above, which give the factor and the unit label.
    ShowValues();
}

void GasTypeDialog::ShowValues() {
    const QString unit = percentChosen() ? QStringLiteral("%") : QStringLiteral("ppm");
    Label2->setText(unit);
    Label3->setText(unit);
    if (scale_ == Scale::Raw) {
        const auto whole = [](std::optional<double> v) {
            return v ? QString::number(std::llround(*v)) : QStringLiteral("---");
        };
        Text4->setText(whole(sngRange));
        Text1->setText(whole(sngZeroShift));
        return;
    }
    // Both boxes are drawn from stored units each time, so switching the decimal point loses no
    // digits: stored 125 reads 12.5 at option 2, 1.25 at option 3 and 125 again at option 1.
    Text4->setText(gastype::DisplayText(sngRange, decimalOption()));
    Text1->setText(gastype::DisplayText(sngZeroShift, decimalOption()));
}

void GasTypeDialog::takeTyped(QLineEdit* box, std::optional<double>& stored) {
    // A text that is no number stays as typed; Save refuses it.
    if (const auto value = gastype::StoredValue(box->text(), decimalOption())) {
        // The typed number is divided by the current factor, so 12.5 at option 2 is kept as 125;
        // the redraw then brings the text into the option's form.
        stored = value;
        ShowValues();
    }
}

std::optional<int> GasTypeDialog::gasOption() const {
    return CheckedOption(gasGroup_);
}

std::optional<int> GasTypeDialog::decimalOption() const {
    return CheckedOption(decimalGroup_);
}

bool GasTypeDialog::percentChosen() const {
    // With neither unit checked the id is -1, which counts as ppm.
    return unitGroup_->checkedId() == 1;
}

std::optional<std::uint8_t> GasTypeDialog::checkedZeroShift(const QString& message) {
    // Raw takes the number as it stands, 0..255; otherwise 2.5 at option 2 gives the byte 25.
    const std::optional<int> value =
        scale_ == Scale::Raw ? gastype::WholeNumber(Text1->text(), 0, 255)
                             : std::optional<int>(gastype::ZeroShiftByte(Text1->text(), decimalOption()));
    if (!value) {
        prompter().message(Prompter::Icon::None, windowTitle(), message, Prompter::Buttons::Ok);
        return std::nullopt;
    }
    return std::uint8_t(*value);
}

std::optional<int> GasTypeDialog::checkedMaximum() {
    // Option 1 has the factor 1, so a raw text passes through Maximum unscaled.
    const std::optional<int> shownOption = scale_ == Scale::Raw ? std::optional<int>(1) : decimalOption();
    const auto maximum = gastype::Maximum(Text4->text(), shownOption);
    if (!maximum) {
        // Names the box and the range it takes (a larger number is saved as the largest).
        const QString range =
            QStringLiteral(" 0..") + gastype::DisplayText(gastype::LargestMaximum, shownOption);
        prompter().message(Prompter::Icon::None, windowTitle(),
                           modulewindow::Text("TxtMsg_077a") + u'\n' + modulewindow::Text("TxtMsg_058") +
                               range,
                           Prompter::Buttons::Ok);
        return std::nullopt;
    }
    // One the cell cannot hold is saved as the largest it can, and the box says so.
    if (*maximum == gastype::LargestMaximum) {
        // At option 3 a typed 400 means 40000 stored, which becomes 32767 and shows as 327.67. A
        // text that means exactly 32767 takes this path too, with the same result.
        sngRange = gastype::LargestMaximum;
        Text4->setText(scale_ == Scale::Raw ? QString::number(gastype::LargestMaximum)
                                            : gastype::DisplayText(sngRange, decimalOption()));
    }
    return maximum;
}

void GasTypeDialog::setSaving(bool saving) {
    // Disabling the whole dialog keeps the choices and boxes from changing while the writes wait
    // for the module.
    setEnabled(!saving);
    ModuleDialog::setSaving(saving);
}
