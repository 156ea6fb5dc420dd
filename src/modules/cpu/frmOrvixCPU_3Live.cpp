// The live reading of the window and its CSV recording.
#include "modules/cpu/frmOrvixCPU_3.h"

#include "core/StandardBoxes.h"
#include "modules/base/ChannelBlockDevice.h"
#include "modules/cpu/SensCpuLog.h"

#include <QCheckBox>
#include <QDateTime>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>

namespace dev = channelblock::device;

// Each channel takes two commands, signal first and result second, and its texts change as soon as
// each answer arrives. The progress bar also serves as the pass's own record of how many channels
// were finished.
ModuleForm::Pass frmOrvixCPU_3::readLivePass() {
    QProgressBar* progress = progressBar();
    progress->setMaximum(cpu3::ChannelCount);
    progress->setValue(0);
    for (int ch = 0; ch < cpu3::ChannelCount; ++ch) {
        if (!passGoesOn())
            break;
        Row& row = rows_[std::size_t(ch)];
        // An unanswered command leaves the texts and the progress where they are.
        const auto signal = dev::readLiveSignal(ch);
        if (!signal)
            return Pass::Unanswered;
        row.signal->setText(channelblock::formatSignal(signal->microvolts));
        row.digits->setText(QString::number(signal->digits));
        // The reading can be switched off between the two commands. Leaving here skips the
        // progress step of this channel, so the pass cannot count as complete.
        if (!reading())
            break;
        const auto result = dev::readLiveResult(ch);
        if (!result)
            return Pass::Unanswered;
        // The live result carries no scale of its own; it comes from the descriptor of the last
        // reload.
        const auto decimals = decimalsOf(ch);
        row.result->setText(decimals ? channelblock::resultText(*result, *decimals) : QStringLiteral("---"));
        if (ch == 1)
            row.auxiliary->setText(channelblock::formatGroupedTenths(result->auxiliary));
        else if (row.auxiliary)
            row.auxiliary->setText(QString::number(result->auxiliary));
        progress->setValue(ch + 1);
    }
    // Taken before the bar is reset. A break at channel 3 leaves the value at 3, which differs
    // from the channel count and gives Stopped.
    const bool complete = progress->value() == cpu3::ChannelCount;
    progress->setValue(0);
    if (!complete)
        return Pass::Stopped;
    // Only a pass that read every channel makes a line.
    SaveResultToFile();
    return Pass::Complete;
}

void frmOrvixCPU_3::SaveResultToFile() {
    if (!chkCSV->isChecked())
        return;
    QList<senscpu::Column> columns;
    for (int ch = 0; ch < cpu3::ChannelCount; ++ch) {
        const Row& row = rows_[std::size_t(ch)];
        // isHidden() is true only for a field hidden itself, so a channel the layout removed gets
        // no column, while a covered or minimised window loses none.
        if (row.signal->isHidden())
            continue;
        columns.append(
            {ch, row.name->text(), row.resultUnit->text(), row.signal->text(), row.result->text()});
    }
    const RunTimeError error =
        senscpu::Append(columns, QDateTime::currentDateTime(), state().CsvHeaderWritten);
    // The reading goes on; the report names the step.
    modMain::ReportError(QStringLiteral("SaveResultToFile"), error);
}
