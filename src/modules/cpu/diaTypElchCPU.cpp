/*
 * Lets the user change the gas or measurement kind of a CPU channel together with its scale, and
 * writes the result to the module. OpenFor puts the channel and the opener's name into shared
 * state, builds the dialog, presets it and runs it modally. A change of kind passes through
 * onKind, which keeps kind_ in step with the radio buttons and locks the gas choice for the other
 * kinds. Saving collects the inputs, then writes them, and only a complete write reloads the
 * opener and closes the dialog. The shared selected channel decides whether kinds other than gas
 * are possible.
 */
#include "modules/cpu/diaTypElchCPU.h"

#include "core/DialogOpener.h"
#include "core/Prompter.h"
#include "link/LinkState.h"
#include "modules/base/DialogSeam.h"
#include "modules/base/ModuleState.h"
#include "modules/base/WindowCaptions.h"
#include "modules/base/WindowParts.h"
#include "modules/common/GasTypeDevice.h"

#include <QButtonGroup>
#include <QGridLayout>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include <algorithm>

namespace {

using modulewindow::ElementName;
using modulewindow::Text;

// Channel 0 of the generation II CPU: the type code of each measurement kind but the gas.
constexpr std::array<std::uint8_t, 4> kindCodes{0, 18, 19, 31};

} // namespace

diaTypElchCPU::diaTypElchCPU(QWidget* parent)
    : GasTypeDialog(QStringLiteral("diaTypElchCPU"), true, Scale::DecimalPoint, parent) {
    otherTypesAsNoGas_ = true;
    setWindowTitle(QStringLiteral("Typ gazu w kanale Tox"));
    Frame5 = modulewindow::Group("Frame5", "Tox0 Type", this);
    kindGroup_ = new QButtonGroup(this);
    auto* kinds = new QVBoxLayout(Frame5);
    const std::array<const char*, 4> captions{"Pomiar elektrochemiczny", "Pomiar ciśnienia różnicowego",
                                              "Pomiar ciśnienia atmosf.", "Pomiar przepływu wewn."};
    for (int k = 0; k < 4; ++k) {
        Option4[std::size_t(k)] = modulewindow::Named<QRadioButton>(ElementName("Option4", k), Frame5);
        Option4[std::size_t(k)]->setText(QString::fromUtf8(captions[std::size_t(k)]));
        kindGroup_->addButton(Option4[std::size_t(k)], k);
        kinds->addWidget(Option4[std::size_t(k)]);
    }
    body()->addWidget(Frame5, 4, 0, 1, 2);
    // The channel comes from shared state while the dialog is being built, so SelectedChannel has
    // to be set before the constructor runs, as OpenFor does.
    Frame5->setVisible(moduleState().SelectedChannel == 0);
    OKButton->setText(QStringLiteral("Zapisz"));
    CancelButton->setText(QStringLiteral("Zamknij"));
    Frame2->setTitle(QStringLiteral("Gaz"));
    Frame3->setTitle(QStringLiteral("ZeroShift"));

    using modulewindow::Key;
    modulewindow::ApplyCaptions(*this, {{"Frame2", {Key("TxtTypElch_003")}},
                                        {"Frame5", {Key("TxtTypElch_011")}},
                                        {"Option4_0", {Key("TxtTypElch_012")}},
                                        {"Option4_1", {Key("TxtTypElch_013")}},
                                        {"Option4_2", {Key("TxtTypElch_014")}},
                                        {"Option4_3", {Key("TxtTypElch_015")}},
                                        {"Frame6", {Key("TxtTypElch_016")}},
                                        {"Frame3", {Key("TxtTypElch_004")}},
                                        {"OKButton", {Key("Txt_Save")}},
                                        {"CancelButton", {Key("Txt_Cancel")}}});
    // idClicked follows clicks but not setChecked, so code that checks a button itself must also
    // call onKind.
    connect(kindGroup_, &QButtonGroup::idClicked, this, &diaTypElchCPU::onKind);
    modulewindow::ConnectCommandButton(OKButton, [this] { onSave(); });
}

void diaTypElchCPU::OpenFor(QWidget& opener, int channel,
                            const std::optional<channelblock::ChannelDescriptor>& descriptor) {
    dialogOpener().CallerFormName = opener.objectName();
    ModuleState& m = moduleState();
    m.SelectedChannel = channel;
    gastype::Preset preset;
    preset.channel = channel;
    preset.type = m.ChannelTypes[std::size_t(channel)];
    // Without a descriptor the unit and decimals keep the defaults of the preset, while type, zero
    // shift and maximum still come from the module tables.
    if (descriptor) {
        preset.unit = descriptor->unit;
        preset.decimals = descriptor->decimals;
    }
    preset.zeroShift = m.ChannelZeroShifts[std::size_t(channel)];
    preset.maximum = m.ChannelRanges[std::size_t(channel)];
    diaTypElchCPU dialog(&opener);
    dialog.setWindowTitle(Text("TxtTypElch_002") + QStringLiteral(", ") + Text("TxtTypElch_001") +
                          QString::number(channel));
    dialog.Present(preset);
    modulewindow::RunDialog(dialog);
}

void diaTypElchCPU::Present(const gastype::Preset& preset) {
    GasTypeDialog::Present(preset);
    // Types 9 to 17 are treated as gases, so they open on kind 0 for every channel.
    if (preset.type && *preset.type >= 9 && *preset.type <= 17) {
        Option4[0]->setChecked(true);
        onKind(0);
        return;
    }
    // Channel 0 of a pressure or flow kind opens on its kind, so that saving it unchanged keeps
    // the kind rather than writing "no gas".
    const auto kind = std::find(kindCodes.begin() + 1, kindCodes.end(), preset.type.value_or(0));
    if (moduleState().SelectedChannel == 0 && kind != kindCodes.end()) {
        const int k = int(kind - kindCodes.begin());
        Option4[std::size_t(k)]->setChecked(true);
        onKind(k);
    }
}

void diaTypElchCPU::onKind(int k) {
    // Channels other than 0 have no choice of kind, so they count as gas whatever k is.
    const int kind = moduleState().SelectedChannel == 0 ? k : 0;
    // The first change (the opener's preset) and the one that undoes a refused change pass quietly.
    if (!suppressWarning_ && !firstLoad_ && kind != previousKind_ &&
        prompter().message(Prompter::Icon::Warning, QStringLiteral("APress"),
                           Text("TxtTypElch_008") + QStringLiteral("\n\n") + Text("TxtTypElch_009"),
                           Prompter::Buttons::YesNo) == Prompter::Reply::No) {
        // The flag is raised before the old button is checked again and onKind calls itself. That
        // inner call skips the question, restores the state of the old kind and clears the flag,
        // so the next real change asks again.
        suppressWarning_ = true;
        Option4[std::size_t(previousKind_)]->setChecked(true);
        onKind(previousKind_);
        return;
    }
    // The gas options matter only for kind 0, so they are locked for the pressure and flow kinds.
    Frame2->setEnabled(kind == 0);
    kind_ = kind;
    previousKind_ = kind;
    suppressWarning_ = false;
    firstLoad_ = false;
}

bool diaTypElchCPU::ZapiszTypGazuDoEEPROM(std::uint8_t type, int channel) {
    return gastype::WriteGasType(type, channel);
}

void diaTypElchCPU::onSave() {
    // Everything typed and chosen is checked before the first write; the zero shift only where
    // the channel has one (cell 60 of the types 144 and 152 holds the O2 calibration).
    const auto zeroShiftByte =
        gastype::CpuZeroShiftByte(dialogOpener().CallerFormName, linkState().ModuleType, channel());
    // Starts at 0 rather than empty, so a channel without a zero shift passes the test below.
    // Empty then means only that the typed value was not accepted.
    std::optional<std::uint8_t> zeroShift = 0;
    if (zeroShiftByte)
        zeroShift =
            checkedZeroShift(Text("TxtMsg_055") + u'\n' + Text("TxtMsg_058") + QStringLiteral(" 0..25ppm"));
    if (!zeroShift)
        return;
    std::uint8_t type = 0;
    if (kind_ == 0) {
        // A gas needs a chosen option; without one the save ends with a message before anything is
        // written.
        const auto gas = gasOption();
        if (!gas) {
            prompter().message(Prompter::Icon::None, windowTitle(), Text("TxtMsg_060"),
                               Prompter::Buttons::Ok);
            return;
        }
        type = gastype::GasCode(*gas);
    } else {
        // Kinds 1, 2 and 3 give the codes 18, 19 and 31, and the gas option is not looked at.
        type = kindCodes[std::size_t(kind_)];
    }
    const auto maximum = checkedMaximum();
    if (!maximum)
        return;
    // Placed after the last check, so the notice appears only when the write really follows.
    if (kind_ != 0)
        prompter().information(QStringLiteral("Tox2 Type"), Text("TxtTypElch_010"));

    setSaving(true);
    const bool written = write(zeroShiftByte, *zeroShift, type, *maximum);
    // Ended before the result is looked at, so the dialog has left its saving state when it stays
    // open after an error.
    setSaving(false);
    if (!written) {
        prompter().error(windowTitle(), Text("TxtMsg_096"));
        return;
    }
    modulewindow::ReloadCaller();
    accept();
}

bool diaTypElchCPU::write(std::optional<int> zeroShiftByte, std::uint8_t zeroShift, std::uint8_t type,
                          int maximum) {
    const int ch = channel();
    // The zero shift goes first, and a channel without one skips this step instead of failing it.
    // zeroShiftByte picks the byte within cell 60.
    if (zeroShiftByte && !gastype::WriteZeroShift(ch, 60, *zeroShiftByte, zeroShift))
        return false;
    // Each step runs only when the one before it succeeded. A failure partway leaves the earlier
    // settings written, and saving again repeats them all from the start.
    return ZapiszTypGazuDoEEPROM(type, ch) &&
           gastype::WriteDecimalCode(ch, gastype::DecimalCode(decimalOption()), true) &&
           gastype::WriteUnit(ch, percentChosen() ? 1 : 0) && gastype::WriteMaximum(ch, maximum);
}
