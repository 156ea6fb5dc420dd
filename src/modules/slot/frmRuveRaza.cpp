/*
 * Drives the service window of a temperature module: a table with one row per channel for live
 * values, zeros and references, plus the serial number and firmware. The constructor builds the
 * widgets, puts the window back in its last place, loads the settings once and then starts the
 * live reading, whose passes fill the left half of the table. Calibrating, zeroing and reloading
 * run inside a Job and are enabled only when writing is allowed, so the reading has to be stopped
 * first. After a write the affected values are read from the module again rather than assumed.
 * Averaging times are also copied to the shared module state.
 */
#include "modules/slot/frmRuveRaza.h"

#include "core/AppState.h"
#include "core/CoreState.h"
#include "core/DialogOpener.h"
#include "core/Encodings.h"
#include "core/Prompter.h"
#include "core/SettingsFile.h"
#include "core/StandardBoxes.h"
#include "core/Twips.h"
#include "modules/base/DialogSeam.h"
#include "modules/base/ModuleState.h"
#include "modules/base/WindowCaptions.h"
#include "modules/base/WindowParts.h"
#include "modules/common/diaAVRTime.h"
#include "modules/common/frmSerialIR.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

using channelblock::formatSignal;
using modulewindow::Box;
using modulewindow::Button;
using modulewindow::ElementName;
using modulewindow::Group;
using modulewindow::Label;
using modulewindow::NoValue;
using modulewindow::Text;

// The same section and keys serve placeAsLastTime and closing; a change made for only one of them
// would lose the saved position.
const QString PositionSection = QStringLiteral("StartUpPosition");
const QString LeftKey = QStringLiteral("frmRuveRazaLeft");
const QString TopKey = QStringLiteral("frmRuveRazaTop");

// Places in the channel table.
namespace thermotable {

// Two blocks share one grid: the live values in columns 0 to 7 and the references in 9 to 15.
// Column 8 belongs to neither and is the gap between the two frames. The Start and End columns
// hold no widgets of their own and serve as the frames' edges.
enum Column : int {
    LiveStart = 0,
    NameColumn,
    SignalColumn,
    DigitsColumn,
    ResultColumn,
    AuxiliaryColumn,
    AveragingColumn,
    LiveEnd,
    ReferenceStart = 9,
    ZeroSignalColumn,
    ZeroColumn,
    RemoveColumn,
    ReferenceColumn,
    CalibrateColumn,
    ReferenceEnd,
};
constexpr int HeadRow = 1;
constexpr int FirstChannelRow = 2;
// Derived from the channel count, so the footer and the frames' last row move down by themselves
// when channels are added.
constexpr int FooterRow = FirstChannelRow + thermo::ChannelCount;
constexpr int LastRow = FooterRow + 1;

} // namespace thermotable

} // namespace

frmRuveRaza::frmRuveRaza(QWidget* parent)
    : ModuleForm(QStringLiteral("frmRuveRaza"),
                 {2000, 2000, BusyScope::PerPass, MissingAnswer::NextTick, CloseRule::RefuseWhileReading},
                 parent) {
    setWindowTitle(QStringLiteral("RuveRaza"));
    // Esc stops the reading; stopped, the window keeps what was typed into it.
    setEscapeButtons({"Command4", nullptr});
    auto* table = new QWidget(this);
    table->setObjectName(QStringLiteral("ChannelTable"));
    auto* grid = new QGridLayout(table);
    buildChannelTable(grid, table);

    // What identifies the module: its serial number and its firmware.
    auto* serial = Group("Frame2", "Module", this);
    Text13 = Box(QStringLiteral("Text13"), serial, "00000000");
    Command16 = Button(QStringLiteral("Command16"), QStringLiteral("Change"), serial);
    lblVersion = Label(QStringLiteral("lblVersion"), NoValue, serial);
    modulewindow::InRow(serial, {Label(QStringLiteral("Label11"), QStringLiteral("Serial No:"), serial),
                                 Text13, Command16, lblVersion});
    Command4 = Button(QStringLiteral("Command4"), QStringLiteral("Odczytuj"), this);
    Command7 = Button(QStringLiteral("Command7"), QStringLiteral("Odswież"), this);
    Command1 = Button(QStringLiteral("Command1"), QStringLiteral("Close"), this);
    auto* bottom = new QHBoxLayout;
    bottom->addWidget(serial);
    bottom->addStretch();
    for (QPushButton* b : {Command7, Command4, Command1})
        bottom->addWidget(b);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(table);
    layout->addLayout(bottom);
    // The window takes exactly the size its layout asks for and can't be resized by hand.
    layout->setSizeConstraint(QLayout::SetFixedSize);

    placeAsLastTime();
    setStopButton(Command4);
    connectHandlers();
    // Has to come after all widgets are built, because captions are assigned by object name.
    LocaliseCaptions();
    // A pass sets the bar to the channel index, which starts at 0, so the last channel fills it
    // completely.
    progressBar()->setMaximum(thermo::ChannelCount - 1);
    // The descriptors are read once; the window shows nothing of them.
    thermo::ReadDescriptors();
    // The settings are loaded before the reading starts, so the two don't compete for the module
    // and the table already has its zeros and references when live values arrive.
    Reload();
    setReading(true);
}

// Fills rows_ with the widgets of each channel. The object names carry the channel number, and
// LocaliseCaptions rebuilds the same names to find the buttons, so both places must agree.
void frmRuveRaza::buildChannelTable(QGridLayout* grid, QWidget* table) {
    using namespace thermotable;
    modulewindow::FrameBehind(grid, Group("Frame3", "Odczyty", table), LiveStart, LiveEnd, LastRow);
    modulewindow::FrameBehind(grid, Group("Frame1_0", "Wzorce", table), ReferenceStart, ReferenceEnd,
                              LastRow);
    grid->setColumnMinimumWidth(LiveEnd + 1, 6);
    grid->setHorizontalSpacing(4);
    grid->setVerticalSpacing(2);
    modulewindow::Headings(grid, table, HeadRow,
                           {
                               {"Label5", "uV", SignalColumn},
                               {"Label6", "dig", DigitsColumn},
                               {"Label4", "Temp.", ResultColumn},
                               {"Label7", "ohm", AuxiliaryColumn},
                               {"Label8", "AVRTime", AveragingColumn},
                               {"Label9", "Zero uV", ZeroSignalColumn},
                               {"Label10", "Ref", ReferenceColumn},
                           });
    for (int ch = 0; ch < thermo::ChannelCount; ++ch) {
        Row& r = rows_[std::size_t(ch)];
        const int row = FirstChannelRow + ch;
        r.name = Label(ElementName("Label1", ch), thermo::ChannelLabel(ch), table);
        r.signal = Box(ElementName("txtSygnalWuV", ch), table, "-8388608");
        r.digits = Box(ElementName("Text2", ch), table, "-32768");
        r.result = Box(ElementName("txtWynik", ch), table, "-3276.8");
        r.averaging = Box(ElementName("txtUsred", ch), table, "255");
        r.zeroSignal = Box(ElementName("Text3", ch), table, "-8 388 608");
        r.zero = Button(ElementName("cmdZeruj", ch), QStringLiteral("Zeruj"), table);
        r.removeZero = Button(ElementName("cmdUsun", ch), QStringLiteral("Usuń"), table);
        // The one box in the row created with the extra false argument; onCalibrate takes its
        // number from here.
        r.reference = Box(ElementName("RefSig", ch), table, "-32768.0", false);
        r.calibrate = Button(ElementName("cmdKal", ch), QStringLiteral("Kalibruj"), table);
        grid->addWidget(r.name, row, NameColumn);
        grid->addWidget(r.signal, row, SignalColumn);
        grid->addWidget(r.digits, row, DigitsColumn);
        grid->addWidget(r.result, row, ResultColumn);
        // Only resistance thermometers get this box. In other rows the pointer stays null, so code
        // that walks the live boxes must test it first.
        if (thermo::IsResistanceThermometer(ch)) {
            r.auxiliary = Box(ElementName("txtWynikAux", ch), table, "6553.5");
            grid->addWidget(r.auxiliary, row, AuxiliaryColumn);
        }
        grid->addWidget(r.averaging, row, AveragingColumn);
        grid->addWidget(r.zeroSignal, row, ZeroSignalColumn);
        grid->addWidget(r.zero, row, ZeroColumn);
        grid->addWidget(r.removeZero, row, RemoveColumn);
        grid->addWidget(r.reference, row, ReferenceColumn);
        grid->addWidget(r.calibrate, row, CalibrateColumn);
    }
    // The bar comes from the base class and moves into the table to share its grid. Changing a
    // widget's parent hides it in Qt; UstalAktywnoscWFormie decides when it shows.
    progressBar()->setParent(table);
    Command5 = Button(QStringLiteral("Command5"), QStringLiteral("Change"), table);
    // Spans from the signal to the auxiliary column: 5 - 2 + 1 = 4 columns. The next one, the
    // averaging column, is left for the button that opens the averaging times.
    grid->addWidget(progressBar(), FooterRow, SignalColumn, 1, AuxiliaryColumn - SignalColumn + 1);
    grid->addWidget(Command5, FooterRow, AveragingColumn);
}

// Pairs object names with text keys and applies them in one go. Command4 is left out because its
// caption changes with the reading and is set in UstalAktywnoscWFormie.
void frmRuveRaza::LocaliseCaptions() {
    using modulewindow::Key;
    std::vector<modulewindow::Caption> table{
        {objectName(), {Key("frmSTmp_001")}},
        {"Frame3", {Key("frmSTmp_002")}},
        {"Label4", {Key("frmSTmp_003")}},
        {"Frame1_0", {Key("frmSTmp_004")}},
        {"Frame2", {Key("frmSTmp_005")}},
        {"Label11", {Key("frmSTmp_006")}},
        {"Command7", {Key("frmSTmp_009")}},
        {"Command16", {Key("Txt_Change")}},
        {"Command5", {Key("Txt_Change")}},
        {"Command1", {Key("Txt_Close")}},
        // Column heads, as the other module windows head the same columns.
        {"Label5", {Key("TxtCpu_022"), Key("frmAOU_029")}},
        {"Label6", {Key("TxtMult_006")}},
        {"Label7", {Key("TxtMult_017")}},
        {"Label8", {Key("TxtCpu_024")}},
        {"Label9", {Key("TxtMult_009")}},
        {"Label10", {Key("TxtCpu_023")}},
    };
    // The row buttons are added in a loop, since their names depend on the channel number.
    for (int ch = 0; ch < thermo::ChannelCount; ++ch) {
        table.push_back({ElementName("cmdKal", ch), {Key("Txt_Calibrate")}});
        table.push_back({ElementName("cmdZeruj", ch), {Key("Txt_Zero")}});
        table.push_back({ElementName("cmdUsun", ch), {Key("Txt_Remove")}});
    }
    modulewindow::ApplyCaptions(*this, table);
}

// A missing entry reads as "0", and toInt also gives 0 for text that isn't a number, so without a
// usable saved place the window opens at the top left corner.
void frmRuveRaza::placeAsLastTime() {
    const auto twips = [](const QString& key) {
        return modMain::ReadIniValue(PositionSection, key, QStringLiteral("0")).trimmed().toInt();
    };
    move(TwipsToPixels(twips(LeftKey)), TwipsToPixels(twips(TopKey)));
}

// Writes back what placeAsLastTime reads, in twips again. In Qt, x() and y() include the window
// frame just as move() does, so the window doesn't creep by the frame's thickness from one opening
// to the next.
void frmRuveRaza::closing() {
    modMain::SaveIniValues(PositionSection, {{LeftKey, QString::number(PixelsToTwips(x()))},
                                             {TopKey, QString::number(PixelsToTwips(y()))}});
}

// Command4 isn't connected here because the constructor hands it to setStopButton.
void frmRuveRaza::connectHandlers() {
    // Clicks that write or reload wait for a running sequence.
    for (int ch = 0; ch < thermo::ChannelCount; ++ch) {
        const Row& r = rows_[std::size_t(ch)];
        connectAction(r.calibrate, [this, ch] { onCalibrate(ch); });
        connectAction(r.zero, [this, ch] { onZero(ch, false); });
        connectAction(r.removeZero, [this, ch] { onZero(ch, true); });
    }
    connectAction(Command5, [this] { onAveragingTimes(); });
    connectAction(Command16, [this] { modulewindow::RunDialogNamingOpener<frmSerialIR>(*this); });
    connectAction(Command7, [this] { Reload(); });
}

// Reads the settings in one sequence and then fills the table from the result. References typed
// but not yet used for a calibration are overwritten with the module's own. Callers such as
// onCalibrate may already hold a Job, so the one opened here can be nested.
void frmRuveRaza::Reload() {
    QProgressBar* progress = progressBar();
    progress->setValue(0);
    Job job(*this);
    // The callback moves the bar during the read; the texts change only after the whole read has
    // returned.
    const thermo::Readout r = thermo::ReadSettings([progress](int step) { progress->setValue(step); });
    lblVersion->setText(thermo::VersionText(r.identity));
    ModuleState& m = moduleState();
    for (int ch = 0; ch < thermo::ChannelCount; ++ch) {
        const Row& row = rows_[std::size_t(ch)];
        const auto& reference = r.references[std::size_t(ch)];
        row.reference->setText(reference ? thermo::ReferenceText(ch, *reference) : NoValue);
        // Stored exactly as read, so a time the module didn't give replaces an older one in the
        // shared state instead of leaving it there.
        m.AvrTimes[std::size_t(ch)] = r.averagingTimes[std::size_t(ch)];
        const auto& time = r.averagingTimes[std::size_t(ch)];
        row.averaging->setText(time ? QString::number(*time) : NoValue);
    }
    showZeroSignals(r.zeroSignals);
    Text13->setText(r.serial);
    // Leaves the bar empty for the next pass or reload, which use the same one.
    progress->setValue(0);
}

// Shared by Reload and onZero, so a missing zero looks the same after either.
void frmRuveRaza::showZeroSignals(const std::array<std::optional<int>, thermo::ChannelCount>& zeros) {
    for (int ch = 0; ch < thermo::ChannelCount; ++ch) {
        const auto& z = zeros[std::size_t(ch)];
        rows_[std::size_t(ch)].zeroSignal->setText(z ? formatSignal(*z) : NoValue);
    }
}

// Performs one round over the channels and tells the base class how it ended: stopped, complete,
// or with at least one answer missing.
ModuleForm::Pass frmRuveRaza::readLivePass() {
    namespace dev = channelblock::device;
    QProgressBar* progress = progressBar();
    // Brings the buttons and live boxes in line with the current state before the first channel is
    // read.
    UstalAktywnoscWFormie();
    bool unanswered = false;
    // Every channel is read; one that does not answer shows no values.
    for (int ch = 0; ch < thermo::ChannelCount; ++ch) {
        // Tested before each channel, since the reading can be switched off during a pass. The
        // rest of the table then keeps its earlier values.
        if (!reading())
            return Pass::Stopped;
        progress->setValue(ch);
        Row& row = rows_[std::size_t(ch)];
        const auto signal = dev::readLiveSignal(ch);
        row.signal->setText(signal ? QString::number(signal->microvolts) : NoValue);
        row.digits->setText(signal ? QString::number(signal->digits) : NoValue);
        // The result is requested only if the signal arrived and the reading is still on. A silent
        // channel thus costs one request instead of two, and a stop takes effect between them.
        const auto result = signal && reading() ? dev::readLiveResult(ch) : std::nullopt;
        // An answer can arrive without a usable value. The temperature then shows no value while
        // the auxiliary reading from the same answer is still displayed.
        row.result->setText(result && result->value ? modMain::FormatByDecimalPoint(*result->value, 1)
                                                    : NoValue);
        if (row.auxiliary)
            row.auxiliary->setText(result ? modMain::FormatByDecimalPoint(result->auxiliary, 1) : NoValue);
        // Once set, the flag stays set for the pass: if channel 1 is silent and the others answer,
        // their values are shown but the pass still ends as Unanswered.
        unanswered = unanswered || !signal || !result;
    }
    progress->setValue(0);
    return unanswered ? Pass::Unanswered : Pass::Complete;
}

// Derives every enabled state and the stop button's caption from the current flags, so it can be
// called at any time and keeps no state of its own.
void frmRuveRaza::UstalAktywnoscWFormie() {
    const CoreState& core = coreState();
    for (const Row& r : rows_)
        for (QLineEdit* live : {r.signal, r.digits, r.result, r.auxiliary})
            if (live)
                live->setEnabled(reading());
    // The writing buttons wait for the stop: between two passes Busy is clear, the reading is not.
    const bool write = canWrite(false);
    for (const Row& r : rows_)
        for (QPushButton* b : {r.calibrate, r.zero, r.removeZero})
            b->setEnabled(write);
    for (QWidget* w : std::initializer_list<QWidget*>{Command5, Command16, Command7})
        w->setEnabled(write);
    // The window is closed by its close box alone.
    Command1->setEnabled(false);
    // During a reading the button stays enabled even while Busy is set, or a pass couldn't be
    // stopped. With the reading off it waits until neither Busy nor a job is left, so a new
    // reading can't start in the middle of a write.
    Command4->setEnabled(reading() || (!core.Busy && !jobRunning()));
    Command4->setText(reading() ? modulewindow::TextOr("Txt_Halt", QStringLiteral("Stop"))
                                : modulewindow::TextOr("Txt_Read", QStringLiteral("Odczytuj")));
    // Reload and the live passes both use the bar, so it shows for either and disappears when the
    // module is idle.
    progressBar()->setVisible(reading() || jobRunning());
}

// An empty or unreadable reference ends the method before a Job is opened, without a message.
void frmRuveRaza::onCalibrate(int channel) {
    const auto reference = modulewindow::NumberIn(rows_[std::size_t(channel)].reference);
    if (!reference)
        return;
    Job job(*this);
    // The settings are read again only when ReportCalibration returns true; otherwise the table
    // stays as it was.
    if (modulewindow::ReportCalibration(thermo::Calibrate(channel, *reference),
                                        thermo::CalibrationFactor(channel)))
        Reload();
}

void frmRuveRaza::onZero(int channel, bool remove) {
    Job job(*this);
    const bool answered = thermo::Zero(channel, remove);
    // All zeros are read back, even after a failed write and before any message, so the table
    // shows what the module reports while the user reads the text.
    showZeroSignals(thermo::ReadZeroSignals());
    if (!answered) {
        modulewindow::ShowWriteFailed();
        return;
    }
    // The title combines the window's name with the channel, counted from 0, and the text tells
    // zeroing from its removal.
    prompter().information(Text("frmSTmp_001") + QStringLiteral(" (") + Text("TxtTypElch_001") +
                               QString::number(channel) + u')',
                           Text(remove ? "TxtMsg_046" : "TxtMsg_026"));
}

void frmRuveRaza::onAveragingTimes() {
    modulewindow::RunDialogNamingOpener<diaAVRTime>(*this);
    // The dialog's outcome isn't checked, so the settings are always read again; this refreshes
    // both the averaging column and the times in the shared state.
    Reload();
}
