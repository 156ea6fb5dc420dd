/*
 * Lets the user choose the measured gas, or none, and stores its code in the module. The
 * constructor marks the gas held in the newer IR settings without asking the module. Both buttons
 * ask for confirmation and then go through writeOrSayWhy() to ZapiszTypGazuDoEEPROM(), which keeps
 * what was read back in those shared settings. The dialog closes only when the module returned the
 * code that was sent; otherwise it stays open for another try.
 */
#include "ir/newer/frmTypIR.h"

#include "core/Prompter.h"
#include "ir/common/diaTypIR.h"
#include "ir/newer/NewerIrSettings.h"
#include "modules/base/WindowParts.h"

#include <QGroupBox>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>

namespace {

using modulewindow::Text;

QString gasTypeTitle() {
    return Text("TxtMsg_084");
}

} // namespace

frmTypIR::frmTypIR(QWidget* parent)
    : IrParameterDialog(QStringLiteral("frmTypIR"), QStringLiteral("RizuzA modul type (measured gas)"),
                        parent) {
    QGroupBox* Frame1 = gasGroup(GasCodes, Option1);
    Command1 = modulewindow::Button(QStringLiteral("Command1"), QStringLiteral("None"), this);
    auto* body = new QVBoxLayout;
    body->addWidget(Frame1);
    body->addWidget(Command1);
    layOut(body);
    // Makes Enter save the chosen gas and not trigger the button for none.
    OKButton->setDefault(true);
    using modulewindow::Key;
    applyCaptions({{objectName(), {Key("frmTIR_001")}},
                   {"Frame1", {Key("frmZS_004")}},
                   {"Command1", {Key("frmTIR_002")}}});
    connect(Command1, &QPushButton::clicked, this, &frmTypIR::onNoGas);

    const auto gas = ir::newerIrSettings().gas;
    // Options are numbered by position, not by gas code: code 32 is at position 5, so option 5 is
    // marked. An unread gas or a code outside the list, such as 255, marks nothing.
    const auto* at = gas ? std::find(GasCodes.begin(), GasCodes.end(), *gas) : GasCodes.end();
    Select(Option1, at != GasCodes.end() ? std::optional<int>(int(at - GasCodes.begin())) : std::nullopt);
}

bool frmTypIR::ZapiszTypGazuDoEEPROM(std::uint8_t code) {
    const auto readBack = diaTypIR::WriteGasShownIn(QStringLiteral("frmRizuZA2ch_lumen"), code);
    // Keeps what the module returned even if it differs from the request. Without an answer the
    // setting becomes empty, since the stored code is then unknown.
    ir::newerIrSettings().gas =
        readBack ? std::optional<std::uint8_t>(std::uint8_t(*readBack)) : std::nullopt;
    return readBack == code;
}

bool frmTypIR::writeOrSayWhy(std::uint8_t code) {
    bool kept = false;
    {
        // The inner block ends the saving state before the error box opens and waits for the user.
        Saving saving(*this);
        kept = ZapiszTypGazuDoEEPROM(code);
    }
    if (!kept)
        prompter().error(gasTypeTitle(), Text("TxtMsg_006"));
    return kept;
}

void frmTypIR::onSave() {
    const auto checked = CheckedIndex(Option1);
    if (!checked) {
        prompter().message(Prompter::Icon::None, windowTitle(), Text("TxtMsg_087"), Prompter::Buttons::Ok);
        return;
    }
    if (!prompter().askedYes(Prompter::Icon::Question, gasTypeTitle(), Text("TxtMsg_086"),
                             Prompter::Buttons::YesNo))
        return;
    // After a failure the error box has already been shown; this message follows it, and the
    // dialog stays open with the choice intact.
    if (!writeOrSayWhy(GasCodes[std::size_t(*checked)])) {
        prompter().message(Prompter::Icon::None, windowTitle(), Text("TxtMsg_087"), Prompter::Buttons::Ok);
        return;
    }
    prompter().message(Prompter::Icon::None, windowTitle(), Text("TxtMsg_088"), Prompter::Buttons::Ok);
    accept();
}

// Ignores the marked option, so it works with nothing chosen.
void frmTypIR::onNoGas() {
    constexpr std::uint8_t NoGas = 255;
    if (!prompter().askedYes(Prompter::Icon::Question, gasTypeTitle(), Text("TxtMsg_083"),
                             Prompter::Buttons::YesNo))
        return;
    if (!writeOrSayWhy(NoGas))
        return;
    prompter().message(Prompter::Icon::None, windowTitle(), Text("TxtMsg_085"), Prompter::Buttons::Ok);
    accept();
}
