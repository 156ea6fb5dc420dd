// The window's controls, their places and captions, and what it shows.
#include "modules/slot/frmDodeRiri.h"

#include "core/CodeTables.h"
#include "core/CoreState.h"
#include "core/Encodings.h"
#include "link/LinkState.h"
#include "modules/base/ModuleState.h"
#include "modules/base/WindowCaptions.h"
#include "modules/base/WindowParts.h"

#include <QButtonGroup>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace {

using channelblock::formatSignal;
using modulewindow::Box;
using modulewindow::Button;
using modulewindow::ElementName;
using modulewindow::Group;
using modulewindow::Label;
using modulewindow::Named;
using modulewindow::NoValue;
using modulewindow::signalText;

// Places in the channel table.
namespace elchtable {

// Grid columns in three blocks, each enclosed by a Start and an End column for its frame. The live
// block ends at 7, the gas block covers 9 to 12 and the reference block starts at 14, which leaves
// 8 and 13 free as gaps. GasStart and ReferenceStart are fixed numbers, so a column added to an
// earlier block means moving them too.
enum Column : int {
    LiveStart = 0,
    NameColumn,
    SignalColumn,
    ResultColumn,
    ResultUnitColumn,
    AuxiliaryColumn,
    AveragingColumn,
    LiveEnd,
    GasStart = 9,
    GasColumn,
    GasButtonColumn,
    GasEnd,
    ReferenceStart = 14,
    ZeroSignalColumn,
    ZeroColumn,
    RemoveColumn,
    ReferenceColumn,
    ReferenceUnitColumn,
    ReferenceSignalColumn,
    CalibrateColumn,
    ReferenceEnd,
};
constexpr int HeadRow = 1;
constexpr int FirstChannelRow = 2;
// Follows the number of channels, so another channel pushes the footer and the frames' last row
// down by itself.
constexpr int FooterRow = FirstChannelRow + elch::ChannelCount;
constexpr int LastRow = FooterRow + 1;

} // namespace elchtable

} // namespace

// Builds the controls first, because the handlers and captions need them, then reads the settings
// once and starts the cyclic reading. The settings must come before the live values: readLivePass
// formats results with the decimals from readout_, and without them it can only show NoValue.
frmDodeRiri::frmDodeRiri(QWidget* parent)
    : ModuleForm(
          QStringLiteral("frmDodeRiri"),
          {2000, 2000, BusyScope::WholeReading, MissingAnswer::NextTick, CloseRule::RefuseWhileReading},
          parent) {
    setWindowTitle(QStringLiteral("DodeRiri"));
    // Esc stops the reading; stopped, the window keeps what was typed into it.
    setEscapeButtons({"Command4", nullptr});
    auto* table = new QWidget(this);
    table->setObjectName(QStringLiteral("ChannelTable"));
    auto* grid = new QGridLayout(table);
    buildChannelTable(grid, table);

    lblVersion = Label(QStringLiteral("lblVersion"), NoValue, this);
    Command7 = Button(QStringLiteral("Command7"), QStringLiteral("Reload"), this);
    Command4 = Button(QStringLiteral("Command4"), QStringLiteral("Stop"), this);
    Command1 = Button(QStringLiteral("Command1"), QStringLiteral("Zamknij"), this);
    auto* bottom = new QHBoxLayout;
    bottom->addWidget(lblVersion);
    bottom->addStretch();
    bottom->addWidget(Command7);
    bottom->addWidget(Command4);
    bottom->addWidget(Command1);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(table);
    layout->addWidget(buildLowerGroups());
    layout->addLayout(bottom);
    layout->setSizeConstraint(QLayout::SetFixedSize);

    setStopButton(Command4);
    connectHandlers();
    LocaliseCaptions();
    // readLivePass sets the bar to the channel index, so the last channel fills it.
    progressBar()->setMaximum(elch::ChannelCount - 1);
    Reload();
    setReading(true);
}

// Creates one Row of controls per channel and places it in the grid. Two kinds of control exist on
// some rows only: the gas box with its button on gas channels, and the reference signal box where
// ShowsRawReference holds. Code that walks over the rows has to make the same distinction before
// using these pointers.
void frmDodeRiri::buildChannelTable(QGridLayout* grid, QWidget* table) {
    using namespace elchtable;
    modulewindow::FrameBehind(grid, Group("Frame3", "Odczyty", table), LiveStart, LiveEnd, LastRow);
    modulewindow::FrameBehind(grid, Group("Frame5", "Typ gazu", table), GasStart, GasEnd, LastRow);
    modulewindow::FrameBehind(grid, Group("Frame1", "Wzorce", table), ReferenceStart, ReferenceEnd, LastRow);
    // These are the free columns 8 and 13 between the framed blocks.
    grid->setColumnMinimumWidth(LiveEnd + 1, 6);
    grid->setColumnMinimumWidth(GasEnd + 1, 6);
    grid->setHorizontalSpacing(4);
    grid->setVerticalSpacing(2);

    modulewindow::Headings(grid, table, HeadRow,
                           {
                               {"Label12_1", "uV", SignalColumn},
                               {"Label4", "Wynik", ResultColumn},
                               {"Label5", "ohm", AuxiliaryColumn},
                               {"Label22", "AVRTime", AveragingColumn},
                               {"Label2", "Zero uV", ZeroSignalColumn},
                               {"Label15", "Ref", ReferenceColumn},
                               {"Label23", "Signal uV", ReferenceSignalColumn},
                           });
    for (int ch = 0; ch < elch::ChannelCount; ++ch) {
        Row& r = rows_[std::size_t(ch)];
        const int row = FirstChannelRow + ch;
        // Names count from one, so channel 0 is Tox1. These are starting texts for the gas
        // channels and the NTC channel alike.
        const QString name =
            ch == elch::NtcChannel ? QStringLiteral("NTC") : QStringLiteral("Tox%1").arg(ch + 1);
        r.name = Label(ElementName("Label1", ch), name, table);
        r.signal = Box(ElementName("txtSygnalWuV", ch), table, "-8 388 608");
        r.result = Box(ElementName("txtWynik", ch), table, "-3276.8");
        r.resultUnit = Label(ElementName("lblTypKanalu", ch), QStringLiteral("ppm"), table);
        r.averaging = Box(ElementName("txtUsred", ch), table, "255");
        r.zeroSignal = Box(ElementName("Text3", ch), table, "-8 388 608");
        r.zero = Button(ElementName("cmdZeruj", ch), QStringLiteral("Zeruj"), table);
        r.removeZero = Button(ElementName("cmdUsun", ch), QStringLiteral("Usuń"), table);
        r.reference = Box(ElementName("RefSig", ch), table, "-32768.0", false);
        r.referenceUnit = Label(ElementName("lblJednostka", ch), QStringLiteral("ppm"), table);
        r.calibrate = Button(ElementName("cmdKal", ch), QStringLiteral("Kalib."), table);
        // Shows that nothing has been read yet, until showReadout or a live pass fills the boxes.
        for (QLineEdit* box : {r.signal, r.result, r.averaging, r.zeroSignal})
            box->setText(NoValue);
        grid->addWidget(r.name, row, NameColumn);
        grid->addWidget(r.signal, row, SignalColumn);
        grid->addWidget(r.result, row, ResultColumn);
        grid->addWidget(r.resultUnit, row, ResultUnitColumn);
        grid->addWidget(r.averaging, row, AveragingColumn);
        grid->addWidget(r.zeroSignal, row, ZeroSignalColumn);
        grid->addWidget(r.zero, row, ZeroColumn);
        grid->addWidget(r.removeZero, row, RemoveColumn);
        grid->addWidget(r.reference, row, ReferenceColumn);
        grid->addWidget(r.referenceUnit, row, ReferenceUnitColumn);
        grid->addWidget(r.calibrate, row, CalibrateColumn);
        if (ch < elch::GasChannelCount) {
            // The gas dialogs find this box by its name, Text1 with the channel, when they show a
            // newly written gas; a rename has to be made there as well.
            r.gas = Box(ElementName("Text1", ch), table, "PumpFlow");
            r.gas->setAlignment(Qt::AlignLeft);
            r.gasType = Button(ElementName("CmdTypGazu", ch), QStringLiteral("Zmień"), table);
            grid->addWidget(r.gas, row, GasColumn);
            grid->addWidget(r.gasType, row, GasButtonColumn);
        }
        if (elch::ShowsRawReference(ch)) {
            r.referenceSignal = Box(ElementName("Text7", ch), table, "-8 388 608");
            grid->addWidget(r.referenceSignal, row, ReferenceSignalColumn);
        }
    }
    // A single box, on the NTC row, since readLivePass shows the auxiliary value for that channel
    // only.
    txtWynikAux = Box(ElementName("txtWynikAux", 0), table, "65535");
    grid->addWidget(txtWynikAux, FirstChannelRow + elch::NtcChannel, AuxiliaryColumn);

    progressBar()->setParent(table);
    Command2 = Button(QStringLiteral("Command2"), QStringLiteral("Avr"), table);
    // Spans from the signal column to the auxiliary column, 5 - 2 + 1 = 4 columns, and so leaves
    // the averaging column free for the button beside it.
    grid->addWidget(progressBar(), FooterRow, SignalColumn, 1, AuxiliaryColumn - SignalColumn + 1);
    grid->addWidget(Command2, FooterRow, AveragingColumn);
}

// Builds the groups below the table inside one widget and returns it for the caller to place. The
// controls start with fixed texts, and showReadout later fills the matrix, the baud rate and the
// serial number.
QWidget* frmDodeRiri::buildLowerGroups() {
    auto* area = new QWidget(this);
    area->setObjectName(QStringLiteral("LowerGroups"));

    auto* matrixGroup = Group("FrameMatrix", "Cross sensitivity [uV]", area);
    auto* matrix = new QGridLayout(matrixGroup);
    for (int r = 0; r < elch::ShownMatrixSize; ++r)
        for (int c = 0; c < elch::ShownMatrixSize; ++c) {
            // A reference to the array's pointer, so that the assignment below stores the new box
            // in matrix_.
            QLineEdit*& box = matrix_[std::size_t(r)][std::size_t(c)];
            // Names count from one and the array from zero: txtCalSig1_2 is matrix_[0][1].
            box = Box(QStringLiteral("txtCalSig%1_%2").arg(r + 1).arg(c + 1), matrixGroup, "-8 388 608");
            box->setText(QStringLiteral("8000000"));
            matrix->addWidget(box, r, c);
        }

    auto* standards = Group("FrameStandard", "Standard", area);
    cmdStandard =
        Button(QStringLiteral("cmdStandard"), QStringLiteral("Standard gas callibration"), standards);
    Command3 = Button(QStringLiteral("Command3"), QStringLiteral("Standard temp. callibration"), standards);
    btnCrossZeroing =
        Button(QStringLiteral("btnCrossZeroing"), QStringLiteral("Zero cross ref. data"), standards);
    Command8 = Button(QStringLiteral("Command8"), QStringLiteral("Zapisz Factory"), standards);
    Command6 = Button(QStringLiteral("Command6"), QStringLiteral("Odczytaj Factory"), standards);
    auto* standardButtons = new QVBoxLayout(standards);
    for (QPushButton* b : {cmdStandard, Command3, btnCrossZeroing, Command8, Command6})
        standardButtons->addWidget(b);

    Frame6 = Group("Frame6", "Baudrate", area);
    baudGroup_ = new QButtonGroup(this);
    auto* baud = new QVBoxLayout(Frame6);
    // The position of a rate is its code: 0 is 19200 and 1 is 38400. It serves as the button's id
    // in the group and as the index showBaud uses, so the order must not change.
    const std::array<const char*, 2> rates{"19200", "38400"};
    for (int k = 0; k < 2; ++k) {
        Option1[std::size_t(k)] = Named<QRadioButton>(ElementName("Option1", k), Frame6);
        Option1[std::size_t(k)]->setText(QString::fromLatin1(rates[std::size_t(k)]));
        baudGroup_->addButton(Option1[std::size_t(k)], k);
        baud->addWidget(Option1[std::size_t(k)]);
    }
    Command5 = Button(QStringLiteral("Command5"), QStringLiteral("Zmień"), Frame6);
    baud->addWidget(Command5);

    auto* serial = Group("Frame4", "Serial No", area);
    Text13 = Box(QStringLiteral("Text13"), serial, "00000000");
    Text13->setText(QStringLiteral("----"));
    Command16 = Button(QStringLiteral("Command16"), QStringLiteral("Change"), serial);
    modulewindow::InRow(serial, {Text13, Command16});

    auto* right = new QVBoxLayout;
    right->addWidget(Frame6);
    right->addWidget(serial);
    right->addStretch();
    auto* columns = new QHBoxLayout(area);
    columns->setContentsMargins(0, 0, 0, 0);
    columns->addWidget(matrixGroup);
    columns->addWidget(standards);
    columns->addLayout(right);
    columns->addStretch();
    return area;
}

// Pairs controls with caption keys by object name, so it can run only after the controls have been
// built, and a renamed control needs its entry here renamed too.
void frmDodeRiri::LocaliseCaptions() {
    using modulewindow::Key;
    std::vector<modulewindow::Caption> table{
        {objectName(), {Key("frmSElch_001")}},
        {"Frame3", {Key("frmSElch_002")}},
        {"Label4", {Key("frmSElch_003")}},
        {"Label12_1", {Key("frmSElch_005")}},
        {"Frame5", {Key("frmSElch_006")}},
        {"Frame1", {Key("frmSElch_004")}},
        {"Command2", {Key("Txt_Change")}},
        {"cmdStandard", {Key("frmSElch_009")}},
        {"Command3", {Key("frmSElch_010")}},
        {"btnCrossZeroing", {Key("frmSElch_023")}},
        {"Command6", {Key("frmSElch_015")}},
        {"Command8", {Key("frmSElch_016")}},
        {"Command5", {Key("Txt_Change")}},
        {"Command16", {Key("Txt_Change")}},
        {"Command7", {Key("frmSElch_013")}},
        {"Command1", {Key("Txt_Close")}},
        // Heads and titles the design leaves untranslated, in the words the other module windows use.
        {"Label5", {Key("TxtMult_017")}},
        {"Label22", {Key("TxtCpu_024")}},
        {"Label2", {Key("TxtMult_009")}},
        {"Label15", {Key("TxtCpu_023")}},
        {"Label23", {Key("TxtSIR_003"), modulewindow::Fixed(" "), Key("TxtCpu_022"), Key("frmAOU_029")}},
        {"Frame6", {Key("TxtMult_019")}},
        {"Frame4", {Key("TxtCpu_009")}},
    };
    for (int ch = 0; ch < elch::ChannelCount; ++ch) {
        table.push_back({ElementName("cmdZeruj", ch), {Key("Txt_Zero")}});
        table.push_back({ElementName("cmdUsun", ch), {Key("frmSElch_021")}});
        table.push_back({ElementName("cmdKal", ch), {Key("frmSElch_022")}});
        // The other channels have no gas button, so no caption is listed for them.
        if (ch < elch::GasChannelCount)
            table.push_back({ElementName("CmdTypGazu", ch), {Key("Txt_Change")}});
    }
    modulewindow::ApplyCaptions(*this, table);
}

// Comes from the last full reading, not from the module. Empty means the channel's descriptor was
// not answered; its live result then shows NoValue, as does a reference that needs a decimal
// point.
std::optional<int> frmDodeRiri::decimalsOf(int channel) const {
    const auto& d = readout_.channels[std::size_t(channel)].descriptor;
    return d ? std::optional<int>(d->decimals) : std::nullopt;
}

// Tells for each gas channel whether a gas is set on it. The result is empty as soon as one
// descriptor is missing, since the picture would be incomplete. A filled result may still hold
// nothing but false, so testing the optional itself only says that the types are known.
std::optional<std::array<bool, elch::GasChannelCount>> frmDodeRiri::gasChannels() const {
    std::array<bool, elch::GasChannelCount> gas{};
    for (int ch = 0; ch < elch::GasChannelCount; ++ch) {
        const auto& d = readout_.channels[std::size_t(ch)].descriptor;
        if (!d)
            return std::nullopt;
        const QString name = modMain::GetElchGasName(d->type);
        // These two names stand for no usable gas, so a channel carrying either counts as false.
        gas[std::size_t(ch)] = name != u"---" && name != u"???";
    }
    return gas;
}

// Reads everything anew and keeps it in readout_, which decimalsOf and gasChannels go on using
// until the next reload. Both guards last until the function returns, so they cover the display as
// well as the reading.
void frmDodeRiri::Reload() {
    modulewindow::WaitCursor hourglass;
    Job job(*this);
    readout_ = elch::ReadSettings();
    showReadout(readout_);
}

// Fills the window from one reading and copies types, ranges, zero shifts and averaging times into
// ModuleState. The gas dialog takes its values from there after a save, so the copies have to stay
// in step with the boxes. A value that was not answered overwrites the old one with an empty
// entry, and nothing from an earlier reading remains.
void frmDodeRiri::showReadout(const elch::Readout& r) {
    const LinkState& link = linkState();
    // Both indexes are forced into the table's range: address 17 uses entry 1 and slot 7 uses
    // entry 2.
    lblVersion->setText(QStringLiteral("Firmware version: ") +
                        link.ModuleVersionText[link.Rs485Address & 15][std::size_t(link.Slot) % 5]);
    ModuleState& m = moduleState();
    for (int ch = 0; ch < elch::ChannelCount; ++ch) {
        const elch::ChannelReadout& c = r.channels[std::size_t(ch)];
        Row& row = rows_[std::size_t(ch)];
        const auto& d = c.descriptor;
        const QString unit = d ? modMain::GetUnitName(d->unit, link.ModuleType) : NoValue;
        row.resultUnit->setText(unit);
        // The NTC reference is a resistance, so it has a fixed unit while its result keeps the
        // unit from the descriptor.
        row.referenceUnit->setText(ch == elch::NtcChannel ? QStringLiteral("Ohm") : unit);
        m.ChannelTypes[std::size_t(ch)] = d ? std::optional(d->type) : std::nullopt;
        if (row.gas)
            row.gas->setText(d ? modMain::GetElchGasName(d->type) : NoValue);
        m.ChannelRanges[std::size_t(ch)] = c.maximum;
        m.ChannelZeroShifts[std::size_t(ch)] = c.zeroShift;
        row.zeroSignal->setText(signalText(c.zeroSignal));
        m.AvrTimes[std::size_t(ch)] = c.averaging ? std::optional(c.averaging->seconds) : std::nullopt;
        row.averaging->setText(c.averaging ? QString::number(c.averaging->seconds) : NoValue);
        // Raw references are shown as signals and need no decimals. The others need both the value
        // and the channel's decimals: a number with an unknown decimal point would mislead, so
        // either one missing gives NoValue.
        if (elch::ShowsRawReference(ch)) {
            row.reference->setText(signalText(c.reference));
            row.referenceSignal->setText(signalText(c.referenceSignal));
        } else {
            const auto decimals = decimalsOf(ch);
            row.reference->setText(
                c.reference && decimals ? modMain::FormatByDecimalPoint(*c.reference, *decimals) : NoValue);
        }
    }
    // The matrix lies row after row in one array with MatrixSize entries per row, so row 1 starts
    // at index MatrixSize. ShownMatrixSize only limits what is displayed and must not be used as
    // the row length.
    for (int row = 0; row < elch::ShownMatrixSize; ++row)
        for (int column = 0; column < elch::ShownMatrixSize; ++column)
            matrix_[std::size_t(row)][std::size_t(column)]->setText(
                signalText(r.matrix[std::size_t(elch::MatrixSize * row + column)]));
    showBaud(r.baud);
    Text13->setText(r.serial);
}

// An exclusive group does not let its checked button be unchecked, so exclusivity is lifted while
// both are cleared and then restored.
void frmDodeRiri::showBaud(std::optional<std::uint8_t> code) {
    // A code that names neither rate, or one not read, checks neither.
    baudGroup_->setExclusive(false);
    for (QRadioButton* option : Option1)
        option->setChecked(false);
    baudGroup_->setExclusive(true);
    // The limit keeps the code inside the two-element array; a code of 2 leaves both buttons
    // clear.
    if (code && *code <= 1)
        Option1[*code]->setChecked(true);
}

// One round over the channels with two requests each, signal and then result. Before each request
// it asks whether to go on, so a stop takes effect within a channel and not only after the round.
// The first missing answer ends the round, and boxes already updated keep their new values.
ModuleForm::Pass frmDodeRiri::readLivePass() {
    namespace dev = channelblock::device;
    QProgressBar* progress = progressBar();
    for (int ch = 0; ch < elch::ChannelCount; ++ch) {
        if (!passGoesOn())
            return Pass::Stopped;
        progress->setValue(ch);
        Row& row = rows_[std::size_t(ch)];
        const auto signal = dev::readLiveSignal(ch);
        if (!signal)
            return Pass::Unanswered;
        row.signal->setText(formatSignal(signal->microvolts));
        if (!passGoesOn())
            return Pass::Stopped;
        const auto result = dev::readLiveResult(ch);
        if (!result)
            return Pass::Unanswered;
        // The decimals come from the last reload and the value from this pass. NoValue appears
        // when the result carries no value or when the channel's descriptor was never answered.
        const auto decimals = decimalsOf(ch);
        row.result->setText(!result->value ? NoValue
                            : decimals     ? modMain::FormatByDecimalCode(*decimals, *result->value)
                                           : NoValue);
        if (ch == elch::NtcChannel)
            txtWynikAux->setText(QString::number(result->auxiliary));
    }
    // Only a complete round returns the bar to 0; one that ends early leaves it at the channel it
    // had reached.
    progress->setValue(0);
    return Pass::Complete;
}

// Sets what can be used from the present state alone, without remembering earlier calls, so it can
// be called again after any change. Ordinary writing and service work are asked for separately:
// gas types, cross zeroing, the factory copies and the serial number need the service permission,
// while calibration, zeroing and reloading need the ordinary one.
void frmDodeRiri::UstalAktywnoscWFormie() {
    const CoreState& core = coreState();
    // The live boxes are enabled only during reading, which sets current values apart from those
    // left over after a stop.
    for (const Row& r : rows_)
        for (QLineEdit* live : {r.signal, r.result})
            live->setEnabled(reading());
    txtWynikAux->setEnabled(reading());
    const bool write = canWrite(false);
    const bool service = canWrite(true);
    for (int ch = 0; ch < elch::ChannelCount; ++ch) {
        const Row& r = rows_[std::size_t(ch)];
        // The factor turns the typed reference into what is sent and may depend on the channel's
        // decimals. Without a factor the button stays disabled even where writing is allowed.
        r.calibrate->setEnabled(write && elch::CalibrationFactor(ch, decimalsOf(ch)));
        r.zero->setEnabled(write);
        r.removeZero->setEnabled(write);
        // Rows without a gas have no such button, and the pointer is null there.
        if (r.gasType)
            r.gasType->setEnabled(service);
    }
    for (QWidget* w : std::initializer_list<QWidget*>{Command3, Command7, Command2, Command5, Command1})
        w->setEnabled(write);
    // The standard gas calibration rests on every gas channel's type.
    cmdStandard->setEnabled(write && gasChannels());
    for (QWidget* w : std::initializer_list<QWidget*>{btnCrossZeroing, Command6, Command8, Command16})
        w->setEnabled(service);
    // The button both stops and starts the reading. It is usable while reading runs, and otherwise
    // only when neither Busy nor a job is in the way, so a reading cannot be started in the middle
    // of another task.
    Command4->setEnabled(reading() || (!core.Busy && !jobRunning()));
    // The caption follows Busy and not reading(): it offers to stop while Busy is set and to start
    // otherwise. Service mode only changes which text keys are used, with the same fallback words.
    const bool busy = core.Busy;
    if (core.ServiceMode)
        Command4->setText(busy ? modulewindow::TextOr("Txt_Halt", QStringLiteral("Stop"))
                               : modulewindow::TextOr("frmSElch_014", QStringLiteral("Start")));
    else
        Command4->setText(busy ? modulewindow::TextOr("Txt_Stop", QStringLiteral("Stop"))
                               : modulewindow::TextOr("frmSIRA_014", QStringLiteral("Start")));
    // Hidden when idle, and shown during a job as well as during reading.
    progressBar()->setVisible(reading() || jobRunning());
}
