/*
 * Builds the frames, range boxes and buttons that the sensor-type dialogs share, and carries the
 * channel and the sensor code between a dialog and its opener. Only the range grid is laid out
 * here; the derived constructor fills the type group, arranges the frames and connects Save. It
 * then has to call takeChannel, because channel() stays 255 until a valid tag has been read.
 */
#include "modules/common/SensorTypeDialog.h"

#include "core/DialogOpener.h"
#include "core/Prompter.h"
#include "modules/base/WindowParts.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

SensorTypeDialog::SensorTypeDialog(const QString& name, const char* typeProperty, QWidget* parent)
    : ModuleDialog(name, parent), opener_(dialogOpener().CallerForm), typeProperty_(typeProperty) {
    setWindowTitle(QStringLiteral("Rodzaj sensora"));
    Frame1 = modulewindow::Group("Frame1", "Sensor Type", this);
    Frame2 = modulewindow::Group("Frame2", "Range", this);
    txtRangeMin = modulewindow::Box(QStringLiteral("txtRangeMin"), Frame2, "-32768.000", false);
    txtRangeMax = modulewindow::Box(QStringLiteral("txtRangeMax"), Frame2, "-32768.000", false);
    auto* range = new QGridLayout(Frame2);
    range->addWidget(modulewindow::Label(QStringLiteral("lblRangeMin"), QStringLiteral("Min range"), Frame2),
                     0, 0);
    range->addWidget(txtRangeMin, 0, 1);
    range->addWidget(modulewindow::Label(QStringLiteral("lblRangeMax"), QStringLiteral("Max range"), Frame2),
                     1, 0);
    range->addWidget(txtRangeMax, 1, 1);
    OKButton = modulewindow::Button(QStringLiteral("OKButton"), QStringLiteral("Save"), this);
    CancelButton = modulewindow::Button(QStringLiteral("CancelButton"), QStringLiteral("Close"), this);
}

// A missing opener gives an empty tag, which fails the conversion just as a text that is no number
// does. Tags "0" to "15" pass, while "16" and "-1" are refused and leave channel_ as it was.
bool SensorTypeDialog::takeChannel() {
    const QString tag = opener_ ? opener_->property("Tag").toString() : QString();
    bool ok = false;
    const int channel = tag.toInt(&ok);
    if (!ok || channel < 0 || channel > 15) {
        prompter().error(windowTitle(), QStringLiteral("Przekaz numer kanalu!"));
        OKButton->setEnabled(false);
        return false;
    }
    channel_ = channel;
    return true;
}

// An opener that lacks the property reads as 0, which both choice mappings turn into "---", as
// they do 255.
int SensorTypeDialog::openerType() const {
    return opener_ ? opener_->property(typeProperty_).toInt() : 255;
}

void SensorTypeDialog::handBack(std::uint8_t code) {
    if (opener_)
        opener_->setProperty(typeProperty_, int(code));
}

QString SensorTypeDialog::openerName() const {
    return opener_ ? opener_->objectName() : QString();
}
