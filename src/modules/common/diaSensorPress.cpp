/*
 * Lets the user choose a channel's pressure or flow sensor and, for differential pressure, its
 * range, unit and decimal point. The constructor takes the channel and the current code from the
 * opener, reads the stored range into read_ and lets onChoice fill the boxes from it. On Save the
 * sensor code goes to the opener, and WriteRange sends the rest to the module when the choice has
 * a range. The button ids are the choice numbers of the sensor-type rules, so both must keep the
 * same order.
 */
#include "modules/common/diaSensorPress.h"

#include "core/Prompter.h"
#include "link/WindowSequence.h"
#include "modules/base/DialogSeam.h"
#include "modules/base/WindowParts.h"
#include "modules/common/GasTypeChoices.h"
#include "modules/common/SensorTypeDevice.h"

#include <QButtonGroup>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>

namespace {

using modulewindow::Text;

} // namespace

diaSensorPress::diaSensorPress(QWidget* parent)
    : SensorTypeDialog(QStringLiteral("diaSensorPress"), "TypCzujnikaPress", parent) {
    // The empty captions belong to choices 0, 1 and 4, whose translated texts are set below.
    typeGroup_ =
        modulewindow::Options(this, Frame1, "Option1",
                              {QString(), QString(), QStringLiteral("T1"), QStringLiteral("---"), QString()});
    typeGroup_->button(2)->setEnabled(false);
    // The kinds in the words of the CPU's gas-type dialog, which offers the same ones.
    const QString differential =
        modulewindow::TextOr("TxtTypElch_013", QStringLiteral("Pomiar ciśnienia różnicowego"));
    typeGroup_->button(0)->setText(differential + QStringLiteral(" [Pa]"));
    typeGroup_->button(1)->setText(
        modulewindow::TextOr("TxtTypElch_015", QStringLiteral("Pomiar przepływu wewn.")));
    typeGroup_->button(4)->setText(differential + QStringLiteral(" [hPa]"));
    Frame3 = modulewindow::Group("Frame3", "DP", this);
    decimalGroup_ = modulewindow::DecimalPointOptions(this, Frame3, "Option3");
    auto* body = new QHBoxLayout;
    body->addWidget(Frame1);
    body->addWidget(Frame3);
    body->addWidget(Frame2);
    modulewindow::LayOutDialog(*this, body, OKButton, CancelButton);
    connect(typeGroup_, &QButtonGroup::idClicked, this, &diaSensorPress::onChoice);
    modulewindow::ConnectCommandButton(OKButton, [this] { onSave(); });
    // Without a channel the opener is given 255, the code of "---", and nothing is read.
    // takeChannel has already shown its message and disabled Save.
    if (!takeChannel()) {
        handBack(255);
        return;
    }
    // The order matters: onChoice needs both the checked button and the range in read_. It is
    // called directly because idClicked answers to clicks and not to a button checked by code.
    // Type 18 thus shows the stored range, while 255 selects "---" and shows 0 and 200.
    modulewindow::CheckOption(typeGroup_, sensortype::PressureChoice(openerType()));
    ReadRange();
    SetChoices();
    onChoice(typeGroup_->checkedId());
}

void diaSensorPress::ReadRange() {
    sensortype::ChannelRange r;
    {
        const sequences::WindowSequence reload;
        r = sensortype::ReadRange(channel());
    }
    // Kept and not shown at once, so that onChoice can bring the stored range back whenever a
    // ranged sensor is chosen again.
    read_ = r.range;
    modulewindow::CheckOption(decimalGroup_, r.decimals ? gastype::DecimalOption(*r.decimals) : std::nullopt);
}

void diaSensorPress::SetChoices() {
    for (int choice = 0; choice < sensortype::PressureChoiceCount; ++choice)
        typeGroup_->button(choice)->setEnabled(sensortype::PressureChoiceOffered(channel(), choice));
}

// Each click refills both boxes, so numbers typed before a change from Pa to hPa give way to the
// values last read. For the other sensors the fixed 0 and 200 are display only; onSave does not
// write them.
void diaSensorPress::onChoice(int choice) {
    // Only the differential-pressure sensors have a range of their own.
    const bool ranged = sensortype::PressureChoiceHasRange(choice);
    const auto number = [](std::optional<int> v) { return v ? QString::number(*v) : QStringLiteral("---"); };
    txtRangeMin->setText(ranged ? number(read_ ? std::optional(read_->minimum) : std::nullopt)
                                : QStringLiteral("0"));
    txtRangeMax->setText(ranged ? number(read_ ? std::optional(read_->maximum) : std::nullopt)
                                : QStringLiteral("200"));
    txtRangeMin->setEnabled(ranged);
    txtRangeMax->setEnabled(ranged);
}

bool diaSensorPress::WriteRange() {
    // Scale 1 takes the numbers as they are stored, whatever decimal point is chosen: 12.5 is
    // rounded to 12.
    const auto typed = sensortype::TypedRange(txtRangeMin->text(), txtRangeMax->text(), 1.0);
    if (const auto* error = std::get_if<sensortype::RangeError>(&typed)) {
        prompter().error(windowTitle(),
                         Text(*error == sensortype::RangeError::MaxBelowMin ? "TxtBlk_013" : "TxtBlk_015"));
        return false;
    }
    const int choice = typeGroup_->checkedId();
    setSaving(true);
    // Only choice 4 gives unit 6; any other gives 7. The unit and decimal code go out in the same
    // call as the range, and one that does not come back makes the whole write count as failed.
    const bool kept = sensortype::WritePressureRange(
        channel(), std::get<sensortype::Range>(typed), sensortype::PressureUnit(choice),
        gastype::DecimalCode(modulewindow::CheckedOption(decimalGroup_)));
    setSaving(false);
    if (!kept)
        prompter().error(windowTitle(), Text("TxtBlk_015"));
    return kept;
}

void diaSensorPress::onSave() {
    const auto choice = modulewindow::CheckedOption(typeGroup_);
    if (!choice)
        return;
    // The opener gets the code before the range is written and keeps it if that write fails.
    // Internal flow, for example, hands back 133 and closes without writing anything here.
    handBack(sensortype::PressureCode(*choice));
    if (!sensortype::PressureChoiceHasRange(*choice) || WriteRange())
        accept();
}
