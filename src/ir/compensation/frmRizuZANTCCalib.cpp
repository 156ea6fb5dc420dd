/*
 * Builds and runs a dialog that calibrates the two NTC channels of a module, resets them to
 * defaults and switches their sensor type. The constructor lays out one column per channel and
 * hands the live boxes, the writing buttons and the read and close buttons to the base class.
 * Settings travel from the module into types_ and settings_ and from there into the boxes, in two
 * separate methods. Each button goes through requestWrite to its handler, which asks or checks
 * first and then writes inside runWrite. Module commands can outlive the window, so the handlers
 * check a QPointer before they touch members again.
 */
#include "ir/compensation/frmRizuZANTCCalib.h"

#include "core/Prompter.h"
#include "modules/base/DialogSeam.h"
#include "modules/base/ModuleCells.h"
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
using modulewindow::Button;
using modulewindow::ElementName;
using modulewindow::Label;
using modulewindow::Text;

// The question of a calibration or a default: true on OK.
bool confirmed(const char* titleKey) {
    return prompter().message(Prompter::Icon::Question, Text(titleKey), Text("frmSIRCal_001"),
                              Prompter::Buttons::OkCancel) == Prompter::Reply::Ok;
}

} // namespace

frmRizuZANTCCalib::frmRizuZANTCCalib(QWidget* parent)
    : NtcDialog(QStringLiteral("frmRizuZANTCCalib"), "Txt_Stop", "Txt_Read", parent) {
    setWindowTitle(QStringLiteral("RizuZA NTC channel calibration"));
    auto* grid = new QGridLayout;
    grid->addWidget(Label(QStringLiteral("Label14"), QStringLiteral("Sensor type"), this), 0, 0);
    grid->addWidget(Label(QStringLiteral("Label1"), QStringLiteral("Reference resistance"), this), 1, 0);
    grid->addWidget(Label(QStringLiteral("Label3"), QStringLiteral("Signal at the reference (uV)"), this), 2,
                    0);
    grid->addWidget(Label(QStringLiteral("Label13"), QStringLiteral("Measurements"), this), 3, 0, 1, 3);
    grid->addWidget(Label(QStringLiteral("Label5"), QStringLiteral("Resistance"), this), 4, 0);
    grid->addWidget(Label(QStringLiteral("Label7"), QStringLiteral("Signal (uV)"), this), 5, 0);
    grid->addWidget(Label(QStringLiteral("Label10"), QStringLiteral("Temperature"), this), 6, 0);
    std::vector<LiveBoxes> live;
    std::vector<QWidget*> writing;
    // Starts at 1 because index 0 of the control arrays is unused. Command3 alone counts from 0,
    // hence the i - 1 wherever it appears.
    for (std::size_t i = 1; i < Channels; ++i) {
        const int k = int(i);
        Command3[i - 1] = Button(ElementName("Command3", k - 1), QStringLiteral("NTC640"), this);
        Text1[i] = Box(ElementName("Text1", k), this, "-32768", false);
        Text2[i] = Box(ElementName("Text2", k), this, "-8388608");
        Text3[i] = Box(ElementName("Text3", k), this, "65535");
        Text4[i] = Box(ElementName("Text4", k), this, "-8388608");
        Text5[i] = Box(ElementName("Text5", k), this, "-327.68");
        OKButton[i] = Button(ElementName("OKButton", k), QStringLiteral("Calibrate NTC%1").arg(k), this);
        Command1[i] = Button(ElementName("Command1", k), QStringLiteral("Default (NTC%1)").arg(k), this);
        const std::array<QWidget*, 8> cells{Command3[i - 1], Text1[i], Text2[i],    Text3[i],
                                            Text4[i],        Text5[i], OKButton[i], Command1[i]};
        // Column 0 belongs to the labels, so channel k takes column k. Grid row 3 holds the
        // heading that spans the columns, so cells from index 3 on move down by one: Text2 at
        // index 2 stays in row 2, Text3 at index 3 goes to row 4 and Command1 at index 7 to row 8.
        for (std::size_t row = 0; row < cells.size(); ++row)
            grid->addWidget(cells[row], int(row < 3 ? row : row + 1), k);
        live.push_back({channelOf(i), Text3[i], Text4[i], Text5[i]});
        writing.insert(writing.end(), {Command3[i - 1], OKButton[i], Command1[i]});
        // The index is captured by value in both lambdas, as the loop variable is gone by the time
        // a button is clicked.
        connect(OKButton[i], &QPushButton::clicked, this,
                [this, i] { requestWrite("write", [this, i] { OKButton_Click(i); }); });
        connect(Command1[i], &QPushButton::clicked, this,
                [this, i] { requestWrite("write", [this, i] { Command1_Click(i); }); });
        connect(Command3[i - 1], &QPushButton::clicked, this,
                [this, i] { requestWrite("write", [this, i] { Command3_Click(i); }); });
    }
    Command2 = Button(QStringLiteral("Command2"), QStringLiteral("Read"), this);
    CancelButton = Button(QStringLiteral("CancelButton"), QStringLiteral("Close"), this);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(Command2);
    buttons->addWidget(CancelButton);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(grid);
    layout->addLayout(buttons);
    layout->setSizeConstraint(QLayout::SetFixedSize);

    // The lists are moved into the base class, so live and writing must not be used after these
    // two calls.
    setLiveBoxes(std::move(live));
    setWriteControls(std::move(writing));
    setButtons(Command2, CancelButton);
    // Captions are assigned by object name, so the controls have to exist before this call.
    ApplyLanguage();
    load();
}

// The dialog lives on the stack and is destroyed when RunDialog returns, so no pointer to it may
// be kept beyond this call.
int frmRizuZANTCCalib::ShowFor(QWidget& opener) {
    frmRizuZANTCCalib dialog(&opener);
    return modulewindow::RunDialog(dialog);
}

// The channel number is fixed text beside the translated word, so one key serves both channels.
// The type buttons are not listed, because WypelnijForme sets their captions from the type that
// was read.
void frmRizuZANTCCalib::ApplyLanguage() {
    using modulewindow::Fixed;
    using modulewindow::Key;
    modulewindow::ApplyCaptions(*this, {{objectName(), {Key("frmSIRCal_004")}},
                                        {"Label14", {Key("frmSIRCal_005")}},
                                        {"Label1", {Key("frmSIRCal_006")}},
                                        {"Label3", {Key("frmSIRCal_007")}},
                                        {"Label13", {Key("frmSIRCal_008")}},
                                        {"Label5", {Key("frmSIRCal_009")}},
                                        {"Label7", {Key("frmSIRCal_010")}},
                                        {"Label10", {Key("frmSIRCal_011")}},
                                        {"OKButton_1", {Key("Txt_Calibrate"), Fixed(" NTC1")}},
                                        {"OKButton_2", {Key("Txt_Calibrate"), Fixed(" NTC2")}},
                                        {"Command1_1", {Key("Txt_Default"), Fixed(" (NTC1)")}},
                                        {"Command1_2", {Key("Txt_Default"), Fixed(" (NTC2)")}},
                                        {"Command2", {Key("Txt_Read")}},
                                        {"CancelButton", {Key("Txt_Close")}}});
}

// Reads type and calibration of both channels, index 1 from channel 2 and index 2 from channel 3.
// Each answer waits in a local variable until the window is known to exist, since storing it
// directly would write into a destroyed object.
void frmRizuZANTCCalib::CzytajNastawyIRNTC() {
    const QPointer<frmRizuZANTCCalib> self(this);
    for (std::size_t i = 1; i < Channels; ++i) {
        const auto type = ntc::ReadType(channelOf(i));
        if (!self)
            return;
        types_[i] = type;
        const ntc::Calibration calibration = ntc::ReadCalibration(channelOf(i));
        if (!self)
            return;
        settings_[i] = calibration;
    }
}

// Works only from types_ and settings_ and sends no command, so CzytajNastawyIRNTC has to run
// first for the boxes to show current values.
void frmRizuZANTCCalib::WypelnijForme() {
    for (std::size_t i = 1; i < Channels; ++i) {
        showSetting(Text1[i], settings_[i].reference);
        showSetting(Text2[i], settings_[i].signal);
        Command3[i - 1]->setText(ntc::TypeCaption(types_[i]));
    }
}

// False can also mean that the window has gone or that reread failed, and the error box appears
// here only for a failed store. Callers must not take false as a sign that the store itself was
// refused.
bool frmRizuZANTCCalib::storeAndReread() {
    const QPointer<frmRizuZANTCCalib> self(this);
    const bool stored = modulecells::store();
    if (!self)
        return false;
    if (!stored) {
        modulewindow::ShowWriteFailed();
        return false;
    }
    return reread();
}

// Runs the calibration of one channel in a fixed order: question, check of the reference,
// calibration, store, reread. Measuring starts only when the whole chain has succeeded.
void frmRizuZANTCCalib::OKButton_Click(std::size_t index) {
    // Cancelled, the module still stores and is read again, whatever the box holds.
    const bool calibrate = confirmed("frmSIRCal_002");
    // The 0 after a cancel only keeps the optional filled and is never written, because calibrate
    // is then false. An empty optional therefore means one thing, a box without a usable
    // reference, and ends the handler before any command.
    const auto reference = calibrate ? referenceIn(Text1[index]) : std::optional<int>(0);
    if (!reference)
        return;
    bool done = false;
    // The lambda sets done by reference and the result is used directly afterwards, so this relies
    // on runWrite finishing the write before it returns.
    const bool open = runWrite([this, &done, calibrate, index, reference] {
        const QPointer<frmRizuZANTCCalib> self(this);
        if (calibrate && !ntc::CalibrateNewer(channelOf(index), *reference)) {
            if (self)
                modulewindow::ShowWriteFailed();
            return;
        }
        // The pointer is tested first, as storeAndReread is a member call and the calibration
        // command may have outlasted the window.
        done = self && storeAndReread();
    });
    if (open && done)
        setMeasuring(true);
}

// A cancel skips only the writing of the defaults. The store command and the reread still follow,
// as they do for a cancelled calibration.
void frmRizuZANTCCalib::Command1_Click(std::size_t index) {
    const bool defaults = confirmed("frmSIRCal_003");
    runWrite([this, defaults, index] {
        const QPointer<frmRizuZANTCCalib> self(this);
        if (defaults && !ntc::WriteDefaults(channelOf(index))) {
            if (self)
                modulewindow::ShowWriteFailed();
            return;
        }
        if (self)
            storeAndReread();
    });
}

void frmRizuZANTCCalib::Command3_Click(std::size_t index) {
    // A type that was not read is not written back toggled.
    if (!types_[index]) {
        prompter().warning(windowTitle(), Text("TxtIRNTC_010"));
        return;
    }
    // Worked out from the last type read, before the write begins. types_ is not changed here but
    // by the reread, so a failed write leaves the button showing the old type.
    const std::uint8_t type = ntc::ToggledType(*types_[index]);
    runWrite([this, index, type] {
        const QPointer<frmRizuZANTCCalib> self(this);
        // Unlike the other two handlers, this one goes straight from the write to the reread,
        // without storeAndReread.
        const bool written = ntc::WriteType(channelOf(index), type);
        if (!self)
            return;
        if (written)
            reread();
        else
            modulewindow::ShowWriteFailed();
    });
}
