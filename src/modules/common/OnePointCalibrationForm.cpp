/*
 * Runs a window that shows a row per channel, polls the results and sends one-point calibrations
 * or a common zeroing. Reload fetches each descriptor, zero signal and reference into the rows;
 * the live passes and the calibrate buttons then depend on the decimal code it kept. Zeroing, and
 * a calibration whose report allows it, are followed by a reload inside the same Job, so the rows
 * show what the module now holds. The derived window supplies the reference text, the factor and
 * the zeroing itself.
 */
#include "modules/common/OnePointCalibrationForm.h"

#include "core/CodeTables.h"
#include "core/CoreState.h"
#include "core/Encodings.h"
#include "core/Prompter.h"
#include "core/StandardBoxes.h"
#include "link/LinkState.h"
#include "link/WindowSequence.h"
#include "modules/base/ChannelBlockDevice.h"
#include "modules/base/ModuleState.h"
#include "modules/base/WindowCaptions.h"
#include "modules/base/WindowParts.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

using modulewindow::Box;
using modulewindow::Button;
using modulewindow::ElementName;
using modulewindow::Label;
using modulewindow::NoValue;
namespace dev = channelblock::device;

// Places in the channel table.
namespace onepointtable {

// Each group's start and end columns are kept for its frame, around the columns with content. The
// readings take 0..4 and the calibration 6..11, which leaves column 5 as the gap between the
// frames.
enum Column : int {
    ReadingsStart = 0,
    NameColumn,
    ResultColumn,
    ResultUnitColumn,
    ReadingsEnd,
    CalibrationStart = 6,
    ZeroSignalColumn,
    ReferenceColumn,
    ReferenceUnitColumn,
    CalibrateColumn,
    CalibrationEnd,
};
constexpr int HeadRow = 1;
constexpr int FirstChannelRow = 2;

} // namespace onepointtable

} // namespace

OnePointCalibrationForm::OnePointCalibrationForm(const QString& name, const QString& title,
                                                 const QList<int>& channels, QWidget* parent)
    : ModuleForm(name,
                 {2000, 2000, BusyScope::PerPass, MissingAnswer::NextTick, CloseRule::RefuseWhileReading},
                 parent),
      channels_(channels) {
    using namespace onepointtable;
    setWindowTitle(title);
    // No button answers Esc: the typed references stay, and Stop and Close are clicked.
    setEscapeButtons({});
    auto* table = new QWidget(this);
    table->setObjectName(QStringLiteral("ChannelTable"));
    auto* grid = new QGridLayout(table);
    // Two channels fill rows 2 and 3, putting the footer in row 4 and the frames' last row at 5.
    const int footerRow = FirstChannelRow + int(channels_.size());
    const int lastRow = footerRow + 1;
    modulewindow::FrameBehind(grid, modulewindow::Group("Frame1", "Odczyty", table), ReadingsStart,
                              ReadingsEnd, lastRow);
    modulewindow::FrameBehind(grid, modulewindow::Group("Frame2", "Kalibracja", table), CalibrationStart,
                              CalibrationEnd, lastRow);
    grid->setColumnMinimumWidth(ReadingsEnd + 1, 6);
    grid->setHorizontalSpacing(4);
    grid->setVerticalSpacing(2);
    grid->addWidget(Label(QStringLiteral("Label4"), QStringLiteral("Channel"), table), HeadRow, NameColumn);
    // The zero signals' unit beside their heading: the column after the references holds the
    // references' own units.
    auto* zeroHeading = new QHBoxLayout;
    zeroHeading->setSpacing(6);
    zeroHeading->addWidget(Label(QStringLiteral("Label2"), QStringLiteral("Zero"), table));
    zeroHeading->addWidget(Label(QStringLiteral("Label8"), QStringLiteral("uV"), table));
    zeroHeading->addStretch();
    grid->addLayout(zeroHeading, HeadRow, ZeroSignalColumn);
    grid->addWidget(Label(QStringLiteral("Label6"), QStringLiteral("Reference"), table), HeadRow,
                    ReferenceColumn);
    for (int i = 0; i < channels_.size(); ++i) {
        const int ch = channels_[i];
        // Creates the channel's entry; a std::map keeps its elements in place, so the reference
        // holds while later rows are added. The list must not repeat a channel, or the second
        // row's widgets would replace the first's pointers here.
        Row& r = rows_[ch];
        const int row = FirstChannelRow + i;
        r.name = Label(ElementName("Label1", ch), QStringLiteral("Tox%1").arg(ch), table);
        r.result = Box(ElementName("txtWynik", ch), table, "-3276.8");
        r.resultUnit = Label(ElementName("lblUnit1", ch), QStringLiteral("ppm"), table);
        r.zeroSignal = Box(ElementName("Text3", ch), table, "-8 388 608");
        r.reference = Box(ElementName("RefSig", ch), table, "-32 768", false);
        r.referenceUnit = Label(ElementName("lblJednostka", ch), QStringLiteral("ppm"), table);
        r.calibrate = Button(ElementName("cmdKal", ch), QStringLiteral("Kalib."), table);
        for (QLineEdit* box : {r.result, r.zeroSignal, r.reference})
            box->setText(NoValue);
        grid->addWidget(r.name, row, NameColumn);
        grid->addWidget(r.result, row, ResultColumn);
        grid->addWidget(r.resultUnit, row, ResultUnitColumn);
        grid->addWidget(r.zeroSignal, row, ZeroSignalColumn);
        grid->addWidget(r.reference, row, ReferenceColumn);
        grid->addWidget(r.referenceUnit, row, ReferenceUnitColumn);
        grid->addWidget(r.calibrate, row, CalibrateColumn);
        connectAction(r.calibrate, [this, ch] { onCalibrate(ch); });
    }
    progressBar()->setParent(table);
    Command4 = Button(QStringLiteral("Command4"), QStringLiteral("Stop"), table);
    Command1 = Button(QStringLiteral("Command1"), QStringLiteral("Make zeroing"), table);
    grid->addWidget(progressBar(), footerRow, NameColumn, 1, 2);
    grid->addWidget(Command4, footerRow, ResultUnitColumn);
    grid->addWidget(Command1, footerRow, ReferenceColumn, 1, 3);

    cmdCancel = Button(QStringLiteral("cmdCancel"), QStringLiteral("Close"), this);
    auto* bottom = new QHBoxLayout;
    bottom->addStretch();
    bottom->addWidget(cmdCancel);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(table);
    layout->addLayout(bottom);
    layout->setSizeConstraint(QLayout::SetFixedSize);

    setStopButton(Command4);
    connectAction(Command1, [this] { onZeroAll(); });
    connect(cmdCancel, &QPushButton::clicked, this, &OnePointCalibrationForm::onCancel);
}

// Called by the derived constructor, not by this one: Reload reaches the pure virtual
// referenceText, and while the base constructor runs the derived override is not yet in place.
void OnePointCalibrationForm::start() {
    using modulewindow::Fixed;
    using modulewindow::Key;
    std::vector<modulewindow::Caption> table{
        {objectName(), {Key("frm_2pc_001")}},
        {"Frame1", {Key("frm_2pc_003")}},
        {"Frame2", {Key("frm_2pc_002")}},
        {"Label4", {Key("TxtMult_008")}},
        {"Label6", {Key("frm_2pc_005")}},
        {"Label2", {Key("TxtCpu_021")}},
        {"Label8", {Key("TxtCpu_022"), Key("frmRel_019")}},
        {"Command1", {Key("frm_2pc_007")}},
        {"cmdCancel", {Key("Txt_Close")}},
    };
    for (int ch : channels_)
        table.push_back({ElementName("cmdKal", ch), {Key("Txt_Calibrate")}});
    modulewindow::ApplyCaptions(*this, table);
    // One step per channel; the loops set the index, 0..5 for six channels, and 0 again when done.
    progressBar()->setMaximum(int(channels_.size()));
    Reload();
    // Reading starts after the reload, because a live result needs the channel's decimals to be
    // shown.
    setReading(true);
}

void OnePointCalibrationForm::showEvent(QShowEvent* event) {
    ModuleForm::showEvent(event);
    // The window opens centred over the main window.
    if (centred_ || !parentWidget())
        return;
    // Set on the first show with a parent, so a window the user has moved is not pulled back when
    // shown again.
    centred_ = true;
    const QRect main = parentWidget()->window()->frameGeometry();
    // Half the frame's size is taken off the centre: a main window centred at 800, 500 puts a 400
    // by 300 frame at 600, 350.
    move(main.center() - QPoint(frameGeometry().width() / 2, frameGeometry().height() / 2));
}

std::optional<int> OnePointCalibrationForm::decimalsOf(int channel) const {
    const auto& d = rows_.at(channel).descriptor;
    return d ? std::optional<int>(d->decimals) : std::nullopt;
}

void OnePointCalibrationForm::Reload() {
    modulewindow::WaitCursor hourglass;
    Job job(*this);
    ModuleState& m = moduleState();
    for (int i = 0; i < channels_.size(); ++i) {
        const int ch = channels_[i];
        Row& r = rows_[ch];
        setProgress(i);
        // Comes first in the round: the unit, the gas name and the reference's decimals all rest
        // on it. A failed read clears the old descriptor, so stale decimals are not used.
        r.descriptor = dev::readDescriptor(ch);
        const QString unit =
            r.descriptor ? modMain::GetUnitName(r.descriptor->unit, linkState().ModuleType) : NoValue;
        r.resultUnit->setText(unit);
        r.referenceUnit->setText(unit);
        m.ChannelTypes[std::size_t(ch)] = r.descriptor ? std::optional(r.descriptor->type) : std::nullopt;
        // An unread type names no gas, so the channel cannot be calibrated.
        r.name->setText(r.descriptor ? modMain::GetElchGasName(r.descriptor->type) : NoValue);
        showZeroSignal(ch, dev::readZeroSignal(ch));
        r.reference->setText(referenceText(dev::readReference(ch), decimalsOf(ch)));
    }
    setProgress(0);
}

// The channel must be one of the window's own; map::at throws std::out_of_range for others.
void OnePointCalibrationForm::showZeroSignal(int channel, std::optional<int> microvolts) {
    rows_.at(channel).zeroSignal->setText(modulewindow::signalText(microvolts));
}

void OnePointCalibrationForm::setProgress(int value) {
    progressBar()->setValue(value);
}

void OnePointCalibrationForm::SetEnabling() {
    const bool write = canWrite(false);
    // The name label doubles as a flag: NoValue in it means no gas is known and keeps the button
    // grey, whoever set the text. A missing factor does the same, as the typed reference could not
    // be scaled.
    for (const auto& [ch, r] : rows_)
        r.calibrate->setEnabled(write && r.name->text() != NoValue && calibrationFactor(decimalsOf(ch)));
    Command1->setEnabled(write);
    // Close stays usable during a reading because onCancel stops it first.
    cmdCancel->setEnabled(write || reading());
    // One button both stops and starts the reading; starting has to wait until neither Busy nor a
    // job is set.
    Command4->setEnabled(reading() || (!coreState().Busy && !jobRunning()));
    Command4->setText(reading() ? modulewindow::TextOr("Txt_Stop", QStringLiteral("Stop"))
                                : modulewindow::TextOr("frmSIRA_014", QStringLiteral("Start")));
    progressBar()->setVisible(reading() || jobRunning());
}

ModuleForm::Pass OnePointCalibrationForm::readLivePass() {
    // The signal is asked for as the module expects, though not shown.
    const Pass pass = readChannelsLive(
        channels_,
        [this](int ch, const channelblock::LiveSignal&) { setProgress(int(channels_.indexOf(ch))); },
        [this](int ch, const channelblock::LiveResult& result) {
            // The decimals are those of the last reload, so a decimal point changed on the module
            // shows here only after another one.
            const auto decimals = decimalsOf(ch);
            rows_.at(ch).result->setText(decimals ? channelblock::resultText(result, *decimals) : NoValue);
        });
    if (pass == Pass::Complete)
        setProgress(0);
    return pass;
}

void OnePointCalibrationForm::onCalibrate(int channel) {
    const auto reference = modulewindow::NumberIn(rows_.at(channel).reference);
    const auto factor = calibrationFactor(decimalsOf(channel));
    // Without a number in the box or a known factor nothing is sent and no message appears.
    if (!reference || !factor)
        return;
    Job job(*this);
    const auto outcome =
        dev::calibrate(channel, channelblock::CalibrationCommand::OnePoint, *reference, *factor);
    // The reload runs while this job is still open and opens a second one, so Job has to allow
    // nesting.
    if (modulewindow::ReportCalibration(outcome, *factor))
        Reload();
}

void OnePointCalibrationForm::onZeroAll() {
    // The QPointer turns null if the form is deleted while zeroAll runs, and then no member may be
    // touched.
    const QPointer<OnePointCalibrationForm> self(this);
    Job job(*this);
    const QString failed = zeroAll();
    if (!self)
        return;
    // The rows are refreshed before the message is raised, also when part of the zeroing went
    // unanswered.
    Reload();
    if (!failed.isEmpty())
        prompter().error(modMain::DefaultTitle(), sequences::UnansweredText(failed));
}

void OnePointCalibrationForm::onCancel() {
    // "Close" stops a running reading first; the close box alone is refused while it runs.
    if (reading())
        setReading(false);
    close();
}
