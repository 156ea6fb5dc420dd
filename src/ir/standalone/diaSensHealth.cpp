/*
 * Shows a detector's health in a small dialog that refreshes itself. The constructor builds the
 * panel and the button, captions them and starts the timer; each tick has the device status read
 * and passes the health value from the shared status to the panel.
 */
#include "ir/standalone/diaSensHealth.h"

#include "link/DeviceIdentity.h"
#include "modules/base/WindowCaptions.h"
#include "modules/base/WindowParts.h"

#include <QPushButton>
#include <QVBoxLayout>

namespace {
constexpr int HealthTickMs = 1000;
}

diaSensHealth::diaSensHealth(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("diaSensHealth"));
    setWindowTitle(QStringLiteral("Sensor Health"));
    Frame1 = new ir::HealthPanel({"Frame1", "ProgressBar1", "Label1", "Label2", "Label3", "Label4"},
                                 {false, true}, this);
    Frame1->setTitle(QStringLiteral("Health"));
    OKButton = modulewindow::Button(QStringLiteral("OKButton"), QStringLiteral("OK"), this);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(Frame1);
    layout->addWidget(OKButton, 0, Qt::AlignRight);
    layout->setSizeConstraint(QLayout::SetFixedSize);
    using modulewindow::Key;
    // Captions are matched by object name, so the widgets must exist by now under exactly these
    // names.
    modulewindow::ApplyCaptions(*this, {{objectName(), {Key("frmHealth_004")}},
                                        {"Frame1", {Key("frmHealth_003")}},
                                        {"OKButton", {Key("Txt_Close")}},
                                        {"Label1", {Key("frmHealth_001")}},
                                        {"Label2", {Key("frmHealth_002")}}});
    connect(OKButton, &QPushButton::clicked, this, &QDialog::accept);
    connect(&Timer1, &QTimer::timeout, this, &diaSensHealth::Timer1_Timer);
    // The timer is a member, so its ticks end at the latest with the dialog.
    Timer1.start(HealthTickMs);
}

void diaSensHealth::Timer1_Timer() {
    modMain::ReadDeviceStatus(false);
    Frame1->showHealth(deviceStatus().StatusHealth);
}
