/*
 * Lets the user choose a channel's temperature sensor and edit its range in the channel's own
 * decimal scale. The kind of opener and the channel decide the caption of the first choice, which
 * choices are enabled and which code is handed back. ReadRange fills the boxes and keeps the
 * decimal code in decimals_, which WriteRange needs to turn the typed numbers back into stored
 * integers. Save hands the sensor to the opener and then writes the range.
 */
#include "modules/common/diaSensorTemp.h"

#include "core/Encodings.h"
#include "core/Prompter.h"
#include "link/WindowSequence.h"
#include "modules/base/DialogSeam.h"
#include "modules/base/WindowParts.h"
#include "modules/common/SensorTypeDevice.h"

#include <QButtonGroup>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

using modulewindow::Text;

} // namespace

diaSensorTemp::diaSensorTemp(QWidget* parent)
    : SensorTypeDialog(QStringLiteral("diaSensorTemp"), "TypCzujnikaTemp", parent) {
    typeGroup_ = modulewindow::Options(this, Frame1, "Option1", {QString(), "T3", "T4", "---"});
    auto* body = new QHBoxLayout;
    body->addWidget(Frame1);
    body->addWidget(Frame2);
    modulewindow::LayOutDialog(*this, body, OKButton, CancelButton);
    modulewindow::ConnectCommandButton(OKButton, [this] { onSave(); });
    // Without a channel the first choice stays without a caption, no range is read and Save
    // remains disabled.
    if (!takeChannel())
        return;
    // This opener_ is the kind of window, not the widget pointer of the same name that is private
    // to the base class. It must be set before the captions, the offered choices and the codes are
    // worked out.
    opener_ = sensortype::OpenerOf(openerName());
    typeGroup_->button(0)->setText(sensortype::OwnSensorCaption(opener_, channel()));
    for (int choice = 0; choice < sensortype::TemperatureChoiceCount; ++choice)
        typeGroup_->button(choice)->setEnabled(sensortype::TemperatureChoiceOffered(opener_, choice));
    modulewindow::CheckOption(typeGroup_, sensortype::TemperatureChoice(openerType()));
    ReadRange();
}

void diaSensorTemp::ReadRange() {
    sensortype::ChannelRange r;
    {
        const sequences::WindowSequence reload;
        r = sensortype::ReadRange(channel());
    }
    // Kept for WriteRange as well as for display. If either the decimal code or the range was not
    // read, the boxes show "---".
    decimals_ = r.decimals;
    const auto shown = [this](std::optional<int> value) {
        return value && decimals_ ? modMain::FormatByDecimalPoint(*value, *decimals_) : QStringLiteral("---");
    };
    txtRangeMin->setText(shown(r.range ? std::optional(r.range->minimum) : std::nullopt));
    txtRangeMax->setText(shown(r.range ? std::optional(r.range->maximum) : std::nullopt));
}

bool diaSensorTemp::WriteRange() {
    // The typed values in the channel's scale; without a known scale nothing can be written.
    const double scale = decimals_ ? modMain::GetDecimalDivisor(*decimals_) : std::nan("");
    // With a scale of 10, a typed 12.5 becomes 125. The NaN of an unknown scale fails the finite
    // check in TypedRange and comes back as NotANumber.
    const auto typed = sensortype::TypedRange(txtRangeMin->text(), txtRangeMax->text(), scale);
    if (const auto* error = std::get_if<sensortype::RangeError>(&typed)) {
        switch (*error) {
        case sensortype::RangeError::MaxBelowMin:
            prompter().error(windowTitle(), Text("TxtBlk_013"));
            break;
        case sensortype::RangeError::OutOfRange:
            // OutOfRange arises only with a finite scale, so decimals_ holds a value here. The
            // limit is shown in the channel's scale, as the user types it.
            prompter().error(windowTitle(), QStringLiteral("Max/Min (+/-)") +
                                                modMain::FormatByDecimalPoint(32768, *decimals_));
            break;
        case sensortype::RangeError::NotANumber:
            prompter().error(windowTitle(), Text("TxtBlk_015"));
            break;
        }
        return false;
    }
    setSaving(true);
    const bool kept = sensortype::WriteRange(channel(), std::get<sensortype::Range>(typed));
    setSaving(false);
    if (!kept)
        prompter().error(windowTitle(), Text("TxtBlk_015"));
    return kept;
}

void diaSensorTemp::onSave() {
    // With no sensor checked, Save does nothing: the opener is not changed and no range is
    // written.
    const auto choice = modulewindow::CheckedOption(typeGroup_);
    if (!choice)
        return;
    // The opener gets the sensor first; a range that fails leaves the dialog open.
    handBack(sensortype::TemperatureCode(opener_, channel(), *choice));
    // The range is written for every choice, "---" included, unlike in the pressure dialog. The
    // boxes must therefore hold a valid range before the dialog can close through Save.
    if (WriteRange())
        accept();
}
