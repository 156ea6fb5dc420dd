/*
 * Calibrates one NTC temperature channel at a reference resistance the user types, with the live
 * resistance, signal and temperature beside it. ShowFor picks the channel and runs the dialog; the
 * constructor builds the controls, hands the live boxes, the write control and the buttons to
 * NtcDialog and ends with load(). settings_ carries what CzytajNastawyIRNTC reads to
 * WypelnijForme, which shows it. A calibration that succeeds is followed by reread().
 */
#include "ir/compensation/diaRizuZANTCCalib.h"

#include "core/Prompter.h"
#include "core/StandardBoxes.h"
#include "ir/engine/IrState.h"
#include "link/LinkState.h"
#include "modules/base/DialogSeam.h"
#include "modules/base/WindowCaptions.h"
#include "modules/base/WindowParts.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

using modulewindow::Box;
using modulewindow::Label;
using modulewindow::Text;

} // namespace

diaRizuZANTCCalib::diaRizuZANTCCalib(int channel, QWidget* parent)
    : NtcDialog(QStringLiteral("diaRizuZANTCCalib"), "Txt_Halt", "TxtIRNTC_011", parent), channel_(channel) {
    setWindowTitle(QStringLiteral("RizuZA NTC channel calibration"));
    Text1 = Box(QStringLiteral("Text1"), this, "-32768", false);
    Text2 = Box(QStringLiteral("Text2"), this, "-8388608");
    Text3 = Box(QStringLiteral("Text3"), this, "65535");
    Text4 = Box(QStringLiteral("Text4"), this, "-8388608");
    Text5 = Box(QStringLiteral("Text5"), this, "-327.68");
    // Each box with its name before it and its unit after it: ohm (Label2, Label6) beside the
    // resistances, microvolts (Label4, Label8) beside the signals.
    auto* grid = new QGridLayout;
    // Takes three grid columns from the given one: name, box, unit. The call for Label5 starts at
    // column 3, so its box lands in column 4 and its unit in column 5. A null unit, as for the
    // temperature, leaves the third cell empty.
    const auto row = [&](int r, int column, const char* name, const char* caption, QLineEdit* box,
                         const char* unit, const char* unitCaption) {
        grid->addWidget(Label(QString::fromUtf8(name), QString::fromUtf8(caption), this), r, column);
        grid->addWidget(box, r, column + 1);
        if (unit)
            grid->addWidget(Label(QString::fromUtf8(unit), QString::fromUtf8(unitCaption), this), r,
                            column + 2);
    };
    row(0, 0, "Label1", "Reference resistance:", Text1, "Label2", "ohm");
    row(1, 0, "Label3", "Signal at the reference:", Text2, "Label4", "uV");
    row(0, 3, "Label5", "Resistance:", Text3, "Label6", "ohm");
    row(1, 3, "Label7", "Signal:", Text4, "Label8", "uV");
    row(2, 3, "Label10", "Temperature:", Text5, nullptr, nullptr);

    OKButton = modulewindow::Button(QStringLiteral("OKButton"), QStringLiteral("Calibrate"), this);
    Command2 = modulewindow::Button(QStringLiteral("Command2"), QStringLiteral("Measurements"), this);
    CancelButton = modulewindow::Button(QStringLiteral("CancelButton"), QStringLiteral("Close"), this);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(OKButton);
    buttons->addStretch();
    buttons->addWidget(Command2);
    buttons->addWidget(CancelButton);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(grid);
    layout->addLayout(buttons);
    // Ties the window to its size hint, so the user cannot resize it and it adapts when translated
    // captions change the width.
    layout->setSizeConstraint(QLayout::SetFixedSize);

    setLiveBoxes({{channel_, Text3, Text4, Text5}});
    setWriteControls({OKButton});
    setButtons(Command2, CancelButton);
    // The click goes through requestWrite, so OKButton_Click runs when that lets it and not
    // straight from the signal.
    connect(OKButton, &QPushButton::clicked, this,
            [this] { requestWrite("write", [this] { OKButton_Click(); }); });
    // Needs the finished controls, because captions are assigned by object name.
    ApplyLanguage();
    // Has to be called from this constructor: virtual calls made while the base class was still
    // being built would not reach the overrides here, and the boxes they fill would not exist yet.
    load();
}

int diaRizuZANTCCalib::ShowFor(QWidget& opener) {
    // Without a channel no dialog is built, so nothing is read from the module, and the caller
    // gets Rejected just as from a cancelled dialog.
    const auto channel = ntc::ChannelFor(linkState().ModuleType, irState().NtcChannel);
    if (!channel) {
        prompter().warning(modMain::DefaultTitle(), Text("TxtIRNTC_008"));
        return QDialog::Rejected;
    }
    diaRizuZANTCCalib dialog(*channel, &opener);
    return modulewindow::RunDialog(dialog);
}

void diaRizuZANTCCalib::ApplyLanguage() {
    using modulewindow::Fixed;
    using modulewindow::Key;
    modulewindow::ApplyCaptions(*this, {{objectName(), {Key("TxtIRNTC_001")}},
                                        {"OKButton", {Key("TxtMult_005")}},
                                        {"Command2", {Key("TxtIRNTC_011")}},
                                        {"CancelButton", {Key("Txt_Close")}},
                                        {"Label1", {Key("TxtIRNTC_002"), Fixed(":")}},
                                        {"Label3", {Key("TxtIRNTC_003"), Fixed(":")}},
                                        {"Label5", {Key("TxtIRNTC_004"), Fixed(":")}},
                                        {"Label7", {Key("TxtIRNTC_005"), Fixed(":")}},
                                        {"Label10", {Key("TxtIRNTC_006"), Fixed(":")}},
                                        {"Label2", {Key("TxtMult_014")}},
                                        {"Label6", {Key("TxtMult_014")}},
                                        {"Label4", {Key("TxtCpu_022"), Key("frmRel_019")}},
                                        {"Label8", {Key("TxtCpu_022"), Key("frmRel_019")}}});
}

void diaRizuZANTCCalib::CzytajNastawyIRNTC() {
    // The dialog can be gone by the time the read returns. The result therefore waits in a local
    // and goes into settings_ only if self still points to the dialog.
    const QPointer<diaRizuZANTCCalib> self(this);
    const ntc::Calibration read = ntc::ReadCalibration(channel_);
    if (self)
        settings_ = read;
}

void diaRizuZANTCCalib::WypelnijForme() {
    showSetting(Text1, settings_.reference);
    showSetting(Text2, settings_.signal);
}

void diaRizuZANTCCalib::OKButton_Click() {
    // The number is taken before the question is asked, so the user confirms only input that was
    // accepted, and the write uses that value whatever the box holds later.
    const auto reference = referenceIn(Text1);
    if (!reference)
        return;
    if (prompter().message(Prompter::Icon::Question, Text("TxtIRNTC_001"), Text("TxtIRNTC_007"),
                           Prompter::Buttons::OkCancel) != Prompter::Reply::Ok)
        return;
    // Tells two outcomes apart: done is the result of the calibration, open says whether the
    // dialog may still be used. The failure message needs open true and done false, so a dialog
    // that is gone reports nothing.
    bool done = false;
    const bool open = runWrite([this, &done, reference] {
        const QPointer<diaRizuZANTCCalib> self(this);
        done = ntc::Calibrate(channel_, *reference);
        if (done && self)
            reread();
    });
    if (open && !done)
        modulewindow::ShowWriteFailed();
}
