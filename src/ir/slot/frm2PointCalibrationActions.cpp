// Zeroing, span, chart and factory restore of the two-point calibration window.
#include "ir/slot/frm2PointCalibration.h"

#include "core/AppState.h"
#include "core/NumberText.h"
#include "core/Prompter.h"
#include "core/StandardBoxes.h"
#include "ir/common/frmRaport.h"
#include "ir/engine/IrState.h"
#include "link/Commands.h"
#include "link/DetectionHooks.h"
#include "link/LinkState.h"
#include "modules/base/WindowParts.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>

namespace {

using modulewindow::Text;

const QString SpanTitle = QStringLiteral("Single Point Calibration");
const QString RestoreTitle = QStringLiteral("Factory Calibration Restoring...");

// Only Yes counts as consent. After No or Cancel both callers return before they send anything to
// the module.
bool userIsSure(const QString& title) {
    return prompter().askedYes(Prompter::Icon::Warning, title, QStringLiteral("Are you sure?"),
                               Prompter::Buttons::YesNoCancel);
}

} // namespace

// The Job lasts to the end of the method, so its scope takes in the outcome box as well as the
// command.
void frm2PointCalibration::onZero() {
    Job job(*this);
    if (device_.ZeroChannel(0))
        prompter().information(modMain::DefaultTitle(), Text("TxtMsg_026"));
    else
        modulewindow::ShowWriteFailed();
}

void frm2PointCalibration::onRemoveZero() {
    Job job(*this);
    if (UsuwajZerowanie(0))
        prompter().information(QStringLiteral("Zeroing Removal"), Text("TxtMsg_046"));
    else
        modulewindow::ShowWriteFailed();
}

// The typed gas is checked, then confirmed, then sent, and only an answered command leads on to
// the chart. Each earlier return leaves the characteristic unread and the chart closed.
void frm2PointCalibration::onCalibrate() {
    const auto typed = modMain::NumberBoxValue(Text3->text());
    const std::uint8_t decimals = irState().IrDecimals;
    // Text that is not a number gives an empty SpanEntry and so ends in the general error below.
    // With decimals 2 a typed 12.5 becomes 1250; with code 255 a typed 500 becomes 50; with code 5
    // a typed 1 would be 100000, beyond the 30000 limit, and is refused.
    const ir::SpanEntry span = typed ? ir::SpanValue(*typed, decimals) : ir::SpanEntry{};
    // Tested before the missing value, so that the message names the decimal code and does not
    // blame the typed number.
    if (span.unknownCode) {
        prompter().error(SpanTitle,
                         QStringLiteral("Incorrect value of calibration gas! (decimal point code ") +
                             QString::number(decimals) + u')');
        return;
    }
    if (!span.value) {
        prompter().error(SpanTitle, QStringLiteral("Incorrect value of calibration gas!"));
        return;
    }
    if (!userIsSure(QStringLiteral("Ready for Single Point Calibration...")))
        return;
    // If the window is destroyed while a box is open, self turns null and onChart is not called on
    // a dead object.
    const QPointer<frm2PointCalibration> self(this);
    {
        Job job(*this);
        modRozkazy::CalibrateChannel(0, float(*span.value));
        // The outcome is taken from the link's NoAnswer flag, so it has to be tested before any
        // other exchange with the module.
        if (linkState().NoAnswer) {
            modulewindow::ShowWriteFailed();
            return;
        }
        prompter().information(QStringLiteral("Single Point Calibration..."), QStringLiteral("Done!"));
    }
    // The block above has closed its Job by now, so the chart does not start inside the
    // calibration's Job.
    if (self)
        onChart();
}

// Command6 stays disabled for the whole read and is enabled again whatever the outcome.
void frm2PointCalibration::CzytajCharakterystykeIR() {
    Command6->setEnabled(false);
    bool allRead = false;
    {
        Job job(*this);
        const bool stepRead = ir::ReadTwoPointStep();
        // The device call stands on the left of && so that both characteristics are read even when
        // cell 14 went unanswered. Swapped, a missing step would skip them.
        allRead = device_.CzytajCharakterystykeIR() == 0 && stepRead;
    }
    irState().TwoPointCharacteristicRead = allRead;
    Command6->setEnabled(true);
}

void frm2PointCalibration::onChart() {
    // Nothing is calculated here: the calculated curve's frame and boxes go.
    showChart([](frmRaport& chart) {
        chart.Check1(1)->setChecked(true);
        chart.findChild<QGroupBox*>(QStringLiteral("Frame2"))->hide();
        chart.Check1(2)->setChecked(false);
        chart.Check1(4)->setChecked(false);
    });
}

void frm2PointCalibration::onFactoryRestore() {
    if (!userIsSure(QStringLiteral("Ready for Factory Calibration Restoring...")))
        return;
    ir::IrDevice::FactoryRestore restore;
    {
        Job job(*this);
        // The whole window, Command6 included, takes no input while the entries are copied. It is
        // enabled again before any outcome box opens.
        setEnabled(false);
        restore = device_.RestoreFactoryCharacteristic();
        setEnabled(true);
        if (restore.done()) {
            // There are three outcomes: everything done, all entries copied but the last step
            // unanswered, or the copying stopped part way. The middle one must be told apart by
            // the entry count, or it would be reported as stopped at point #257.
            prompter().information(RestoreTitle, QStringLiteral("Done!"));
        } else if (restore.entriesCopied == ir::CharacteristicEntries) {
            // Every entry was copied; the zeroing's removal went unanswered.
            modulewindow::ShowWriteFailed();
        } else {
            ShowInStatusPanel(QStringLiteral("ERROR!"));
            // entriesCopied is a count, so the point that failed is one further: after 10 copied
            // entries the text says point #11/256 and 10 points restored.
            prompter().error(RestoreTitle,
                             QStringLiteral("Errors - Factory Calibration cannot be restored\n"
                                            "Stopped at point #%1/256; %2 points were restored.")
                                 .arg(restore.entriesCopied + 1)
                                 .arg(restore.entriesCopied));
        }
        // Reached after each outcome. The "ERROR!" in the panel therefore stays until the error
        // box is closed.
        ShowInStatusPanel(Text("TxtMDIG_043"));
    }
}
