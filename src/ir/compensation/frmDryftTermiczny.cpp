/*
 * Edits the drift table of a module that also holds an on/off switch for the multipoint
 * correction. The constructor builds the controls, then reads the switch and the table under one
 * reading pause and lets the switch decide what can be edited. A click on the switch is written to
 * the module at once, apart from the Save button, and the check box goes back if that write fails.
 * Table capture, defaults and saving come from the base class.
 */
#include "ir/compensation/frmDryftTermiczny.h"

#include "core/CoreState.h"
#include "core/Prompter.h"
#include "ir/common/IrReadingPause.h"
#include "modules/base/DialogSeam.h"
#include "modules/base/ModuleCells.h"
#include "modules/base/WindowCaptions.h"
#include "modules/base/WindowParts.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

using modulewindow::Text;

frmDryftTermiczny::frmDryftTermiczny(QWidget* parent)
    : DriftTableDialog(QStringLiteral("frmDryftTermiczny"), parent) {
    using modulewindow::Button;
    auto* body = new QVBoxLayout(this);
    cbOnOffTempCorr = modulewindow::Named<QCheckBox>("cbOnOffTempCorr", this);
    cbOnOffTempCorr->setText(QStringLiteral("On/Off Multipoint temperature correction"));
    body->addWidget(cbOnOffTempCorr);
    frmMultiPoint = modulewindow::Group("frmMultiPoint", "Settings", this);
    frmMultiPoint->setLayout(buildTable(frmMultiPoint));
    body->addWidget(frmMultiPoint);
    btnDefault = Button(QStringLiteral("btnDefault"), QStringLiteral("Default"), this);
    btnSave = Button(QStringLiteral("btnSave"), QStringLiteral("Save"), this);
    Command1 = Button(QStringLiteral("Command1"), QStringLiteral("Close"), this);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    for (QPushButton* b : {btnDefault, btnSave, Command1})
        buttons->addWidget(b);
    body->addLayout(buttons);

    // The indexes are captured by value, so each button keeps its own curve and point after the
    // loops end.
    for (int c = 0; c < ir::drift::Curves; ++c)
        for (int k = 0; k < ir::drift::Points; ++k)
            connect(curves_[std::size_t(c)].capture[std::size_t(k)], &QPushButton::clicked, this,
                    [this, c, k] { capture(c, k, QStringLiteral("Text1"), QStringLiteral("Text22")); });
    connect(cbOnOffTempCorr, &QCheckBox::clicked, this, &frmDryftTermiczny::onSwitchClicked);
    connect(btnDefault, &QPushButton::clicked, this, &frmDryftTermiczny::setDefaults);
    connect(btnSave, &QPushButton::clicked, this, [this] { requestSave(); });
    connect(Command1, &QPushButton::clicked, this, &frmDryftTermiczny::reject);

    setEnabled(false);
    ApplyLanguage();
    {
        const ir::IrReadingPause pause;
        // The switch and the table are read under the same pause. ApplyServiceMode sits between
        // them and ApplyCorrectionSwitch runs last, so the latter has the final word on btnSave
        // and btnDefault, while cbOnOffTempCorr keeps the state the service mode gave it.
        ReadCorrectionSwitch();
        ApplyServiceMode();
        ReadDriftTable();
    }
    // Last, so that the switch decides the table.
    ApplyCorrectionSwitch();
    setEnabled(true);
}

void frmDryftTermiczny::OpenFor(QWidget& opener) {
    modulewindow::RunDialogWithOpener<frmDryftTermiczny>(opener, modulewindow::AfterDialog::ClearOpener);
}

void frmDryftTermiczny::ApplyLanguage() {
    using modulewindow::Key;
    std::vector<modulewindow::Caption> table{
        {objectName(), {Key("frmDrTerm_001")}},
        {"frmMultiPoint", {Key("frmZS_004")}},
        {"cbOnOffTempCorr", {Key("frmDrTerm_004")}},
        {"btnDefault", {Key("Txt_Default")}},
        {"btnSave", {Key("Txt_Save")}},
    };
    // Entries that repeat for each curve and point are added in loops, so the captions follow
    // Curves and Points. The capture buttons are addressed by the object names they already carry.
    for (int c = 0; c < ir::drift::Curves; ++c) {
        table.push_back({modulewindow::ElementName("Label2", c), {Key("TxtCpu_007")}});
        table.push_back({modulewindow::ElementName("Label8", c), {Key("frmSIR2_004")}});
        for (int k = 0; k < ir::drift::Points; ++k)
            table.push_back(
                {curves_[std::size_t(c)].capture[std::size_t(k)]->objectName(), {Key("Txt_Capture")}});
    }
    modulewindow::ApplyCaptions(*this, table);
}

void frmDryftTermiczny::ReadCorrectionSwitch() {
    // Any other value, or none, leaves the switch off.
    const auto state = modulecells::byteOf(modulecells::read(SwitchCell), SwitchByte);
    // A byte of 85 checks the box and 255 clears it. With 0, or when the read gave nothing,
    // neither branch runs and the box keeps the unchecked state it was created with.
    if (state == SwitchOn)
        cbOnOffTempCorr->setChecked(true);
    else if (state == SwitchOff)
        cbOnOffTempCorr->setChecked(false);
}

void frmDryftTermiczny::ApplyServiceMode() {
    const bool service = coreState().ServiceMode;
    for (const CurveBoxes& b : curves_)
        for (QPushButton* capture : b.capture)
            capture->setEnabled(service);
    // The list type is spelled out because the braces mix push buttons with a check box, from
    // which no common type could be deduced.
    for (QWidget* w : std::initializer_list<QWidget*>{btnSave, btnDefault, cbOnOffTempCorr})
        w->setEnabled(service);
}

void frmDryftTermiczny::ApplyCorrectionSwitch() {
    const bool on = cbOnOffTempCorr->isChecked();
    SetControlsEnabled(on);
    btnSave->setEnabled(on);
    btnDefault->setEnabled(on);
}

void frmDryftTermiczny::onSwitchClicked(bool on) {
    // While the dialog loads, the switch only shows what the module holds.
    if (!isEnabled()) {
        ApplyCorrectionSwitch();
        return;
    }
    // Qt has already flipped the box when clicked arrives, so on is the state the user wants, not
    // the one the module holds.
    requestTransfer("switch", [this, on] { writeSwitch(on); });
}

void frmDryftTermiczny::writeSwitch(bool on) {
    // The store is attempted only after the byte was written, and a failure of either step counts
    // as a failed transfer.
    if (!transfer([on] {
            return modulecells::writeByte(SwitchCell, SwitchByte, on ? SwitchOn : SwitchOff) &&
                   modulecells::store();
        })) {
        // The module keeps its state: so does the switch.
        cbOnOffTempCorr->setChecked(!on);
        writeFailed();
    }
    // Runs after success and failure alike and reads the box, so the table follows the restored
    // state too.
    ApplyCorrectionSwitch();
}

void frmDryftTermiczny::temperaturesRefused() {
    prompter().error(Text("frmDrTerm_003"), Text("frmDrTerm_002"));
}
