// The window's controls, their places and captions, and what it shows.
#include "modules/slot/frmZuveVodav.h"

#include "core/CodeTables.h"
#include "core/CoreState.h"
#include "modules/base/ModuleState.h"
#include "modules/base/WindowCaptions.h"
#include "modules/base/WindowParts.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

using channelblock::CellData;
using channelblock::ChannelOff;
using channelblock::formatSignal;
using modulewindow::Box;
using modulewindow::Button;
using modulewindow::ElementName;
using modulewindow::Group;
using modulewindow::Label;
using modulewindow::Named;
using modulewindow::NoValue;

// Places in the channel table.
namespace multitable {

// Each frame runs from its Start to its End column, and neither of those holds a control, so they
// act as margins inside the border. The "+ 2" leaves one empty column between two frames:
// ChannelEnd is 3, LiveStart is 5, and column 4 is the gap that buildChannelTable gives a minimum
// width. A column added inside a frame shifts everything to its right without further edits.
enum Column : int {
    ChannelStart = 0,
    SwitchColumn,
    NameColumn,
    ChannelEnd,
    LiveStart = ChannelEnd + 2,
    SignalColumn,
    DigitsColumn,
    ResultColumn,
    AuxiliaryColumn,
    AveragingColumn,
    LiveEnd,
    ReferenceStart = LiveEnd + 2,
    ZeroSignalColumn,
    ZeroColumn,
    RemoveColumn,
    ReferenceColumn,
    UnitColumn,
    ReferenceSignalColumn,
    CalibrateColumn,
    AidColumn,
    ReferenceEnd,
};
// Row 0 holds no control; headings take row 1 and the channels start at row 2.
constexpr int HeadRow = 1;
// Must stay below the last channel row. rowOfBox puts box 9 in row 12, so a channel numbered
// higher would run into this footer unless FooterRow and LastRow move down with it.
constexpr int FooterRow = 13;
constexpr int LastRow = 14;

// Channel 4's second point has a row of its own below channel 4.
int rowOfBox(int box) {
    // Tested first, because the second point's row does not follow from its box number.
    if (box == multi::SecondPointBox)
        return 7;
    // Channels 0 to 4 take rows 2 to 6. Row 7 belongs to the second point, so channel 5 and those
    // after it move down by one: channel 5 gives 3 + 5 = 8, channel 7 gives 10.
    return box <= 4 ? 2 + box : 3 + box;
}

} // namespace multitable

// Decides whether a row gets an auxiliary box at all. Where this is false, Row::auxiliary stays
// null, and code that walks the rows has to test for it.
bool hasAuxiliary(int channel) {
    return multi::ChannelOf(channel).auxiliary != multi::Auxiliary::None;
}

// A value that was not read shows as NoValue, so it can't be mistaken for a real 0.
QString numberText(std::optional<int> value) {
    return value ? QString::number(*value) : NoValue;
}

// Joins two neighbouring bytes, low byte first: 10 at index and 2 at index + 1 give 10 + 256 * 2 =
// 522. A cell that was not read gives no value. The index is not checked, so index + 1 must still
// lie inside CellData.
std::optional<int> word(const std::optional<CellData>& cell, int index) {
    if (!cell)
        return std::nullopt;
    return (*cell)[std::size_t(index)] + 256 * (*cell)[std::size_t(index + 1)];
}

} // namespace

// Builds the window and then brings it to life, in an order that matters. The controls come first
// because connectHandlers and UstalAktywnoscWFormie use the member pointers without testing them,
// and LocaliseCaptions refers to controls by object name. Reload then fills in the module's
// settings, and setReading(true) starts the live values last. From then on readLivePass refreshes
// the live boxes, while settings change on screen through Reload or, for zeros alone,
// showZeroSignals.
frmZuveVodav::frmZuveVodav(QWidget* parent)
    : ModuleForm(
          QStringLiteral("frmZuveVodav"),
          {2000, 2000, BusyScope::WholeReading, MissingAnswer::NextTick, CloseRule::RefuseWhileReading},
          parent) {
    setWindowTitle(QStringLiteral("ZuveVodav"));
    // Esc stops the reading; stopped, the window keeps what was typed into it.
    setEscapeButtons({"cmdOdczyt", nullptr});
    auto* table = new QWidget(this);
    table->setObjectName(QStringLiteral("ChannelTable"));
    auto* grid = new QGridLayout(table);
    buildChannelTable(grid, table);

    lblVersion = Label(QStringLiteral("lblVersion"), NoValue, this);
    cmdDefault = Button(QStringLiteral("cmdDefault"), QStringLiteral("Defaults"), this);
    Command7 = Button(QStringLiteral("Command7"), QStringLiteral("Reload"), this);
    cmdOdczyt = Button(QStringLiteral("cmdOdczyt"), QStringLiteral("Odczytuj"), this);
    Command1 = Button(QStringLiteral("Command1"), QStringLiteral("Close"), this);
    auto* bottom = new QHBoxLayout;
    bottom->addWidget(lblVersion);
    bottom->addStretch();
    for (QPushButton* b : {cmdDefault, Command7, cmdOdczyt, Command1})
        bottom->addWidget(b);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(table);
    layout->addWidget(buildLowerGroups());
    layout->addLayout(bottom);
    // The window takes exactly the size its contents ask for and the user can't resize it. It also
    // follows when LocaliseCaptions, which runs later, puts in longer or shorter texts.
    layout->setSizeConstraint(QLayout::SetFixedSize);

    setStopButton(cmdOdczyt);
    connectHandlers();
    LocaliseCaptions();
    progressBar()->setMaximum(multi::ChannelCount);
    progressBar()->setVisible(false);
    // Fills readout_ before the reading starts; until then typeOf has no type for a channel, and
    // switches that need one count as unusable.
    Reload();
    setReading(true);
}

// Fills rows_ for the channels and refs_ for the calibration points. The two are indexed
// differently: rows_ by channel, refs_ by reference box, where channel 4 owns two boxes. rowOfBox
// serves both, so a reference lands on the line of its channel. The object names given here are
// the ones LocaliseCaptions looks for.
void frmZuveVodav::buildChannelTable(QGridLayout* grid, QWidget* table) {
    using namespace multitable;
    modulewindow::FrameBehind(grid, Group("Frame4", "Channel", table), ChannelStart, ChannelEnd, LastRow);
    modulewindow::FrameBehind(grid, Group("Frame3", "Odczyty", table), LiveStart, LiveEnd, LastRow);
    modulewindow::FrameBehind(grid, Group("Frame1", "Wzorce / kalibracja / zera", table), ReferenceStart,
                              ReferenceEnd, LastRow);
    for (int gap : {ChannelEnd + 1, LiveEnd + 1})
        grid->setColumnMinimumWidth(gap, 6);
    grid->setHorizontalSpacing(4);
    grid->setVerticalSpacing(2);

    modulewindow::Headings(grid, table, HeadRow,
                           {
                               {"Label24", "uV", SignalColumn},
                               {"Label17", "dig", DigitsColumn},
                               {"Label4", "Odczyty", ResultColumn},
                               {"Label21", "Aux", AuxiliaryColumn},
                               {"Label22", "AVRTime", AveragingColumn},
                               {"Label2", "Zero uV", ZeroSignalColumn},
                               {"Label15", "Ref", ReferenceColumn},
                               {"Label23", "Signal uV", ReferenceSignalColumn},
                           });
    // The unit of each reference that has one, beside its box.
    const std::array<std::pair<QString, int>, 8> units{{
        {QStringLiteral("Label12"), 1},
        {QStringLiteral("Label16"), 2},
        {ElementName("Label18", 3), 3},
        {ElementName("Label18", 4), 4},
        {ElementName("Label18", multi::SecondPointBox), multi::SecondPointBox},
        {QStringLiteral("Label14"), 5},
        {ElementName("Label13", 6), 6},
        {ElementName("Label13", 7), 7},
    }};
    // The units start empty and get their text in LocaliseCaptions, so a name added here needs a
    // caption entry there as well.
    for (const auto& [name, box] : units)
        grid->addWidget(Label(name, QString(), table), rowOfBox(box), UnitColumn);

    for (int ch = 0; ch < multi::ChannelCount; ++ch) {
        // A reference, so the controls created below are stored in the member array and not in a
        // copy.
        Row& r = rows_[std::size_t(ch)];
        const int row = rowOfBox(ch);
        r.active = Named<QCheckBox>(ElementName("Check1", ch), table);
        r.name = Label(ElementName("Label1", ch), QString::fromLatin1(multi::ChannelOf(ch).label), table);
        r.signal = Box(ElementName("txtSygnalWuV", ch), table, "-8 388 608");
        r.digits = Box(ElementName("Text2", ch), table, "-32768");
        r.result = Box(ElementName("txtWynik", ch), table, "-3276.8");
        r.averaging = Box(ElementName("txtUsred", ch), table, "255");
        r.zeroSignal = Box(ElementName("Text3", ch), table, "-8 388 608");
        r.zero = Button(ElementName("cmdZeruj", ch), QStringLiteral("Zero"), table);
        r.removeZero = Button(ElementName("cmdUsun", ch), QStringLiteral("Remove"), table);
        grid->addWidget(r.active, row, SwitchColumn, Qt::AlignHCenter);
        grid->addWidget(r.name, row, NameColumn);
        grid->addWidget(r.signal, row, SignalColumn);
        grid->addWidget(r.digits, row, DigitsColumn);
        grid->addWidget(r.result, row, ResultColumn);
        if (hasAuxiliary(ch)) {
            r.auxiliary = Box(ElementName("txtWynikAux", ch), table, "-65535.5");
            grid->addWidget(r.auxiliary, row, AuxiliaryColumn);
        }
        grid->addWidget(r.averaging, row, AveragingColumn);
        grid->addWidget(r.zeroSignal, row, ZeroSignalColumn);
        grid->addWidget(r.zero, row, ZeroColumn);
        grid->addWidget(r.removeZero, row, RemoveColumn);
    }
    // Only channels that can be calibrated have a reference box, so the elements of refs_ outside
    // ReferenceBoxes() may keep null pointers. Loops over refs_ must go through ReferenceBoxes()
    // too.
    for (int box : multi::ReferenceBoxes()) {
        ReferenceRow& r = refs_[std::size_t(box)];
        const int row = rowOfBox(box);
        r.reference = Box(ElementName("RefSig", box), table, "-32768.00", false);
        r.signal = Box(ElementName("Text7", box), table, "-8 388 608", false);
        r.calibrate = Button(ElementName("cmdKal", box), QStringLiteral("Calibrate"), table);
        grid->addWidget(r.reference, row, ReferenceColumn);
        grid->addWidget(r.signal, row, ReferenceSignalColumn);
        grid->addWidget(r.calibrate, row, CalibrateColumn);
    }
    // The two aid buttons stand beside the boxes they fill: this one on channel 5's line, the next
    // on the line of channel 4's second point.
    Command3 = Button(QStringLiteral("Command3"), QStringLiteral("20,95%"), table);
    grid->addWidget(Command3, rowOfBox(5), AidColumn);
    Command2 = Button(QStringLiteral("Command2"), QStringLiteral("+15hPa"), table);
    grid->addWidget(Command2, rowOfBox(multi::SecondPointBox), AidColumn);

    // The bar is created by the base class; it moves into the table because it is placed in that
    // widget's grid.
    progressBar()->setParent(table);
    Command5 = Button(QStringLiteral("Command5"), QStringLiteral("Change"), table);
    Command4 = Button(QStringLiteral("Command4"), QStringLiteral("Kalibracja 'reczna'"), table);
    // Spans the signal, digits, result and auxiliary columns: 9 - 6 + 1 = 4.
    grid->addWidget(progressBar(), FooterRow, SignalColumn, 1, AuxiliaryColumn - SignalColumn + 1);
    grid->addWidget(Command5, FooterRow, AveragingColumn);
    grid->addWidget(Command4, FooterRow, ReferenceColumn, 1, CalibrateColumn - ReferenceColumn + 1);
}

// Builds the part below the channel table and returns it for the caller to place. The toxic-gas
// group stands on the left, and the factory, baud rate and serial number groups are stacked on the
// right. The returned widget is a child of the window, which therefore deletes it.
QWidget* frmZuveVodav::buildLowerGroups() {
    auto* area = new QWidget(this);
    area->setObjectName(QStringLiteral("LowerGroups"));

    auto* toxGroup = Group("Frame5", "Tox", area);
    auto* tox = new QGridLayout(toxGroup);
    // The two corrections share one heading over their own formulas.
    tox->addWidget(Label(QStringLiteral("Label9"), QStringLiteral("Correction"), toxGroup), 0, 3, 1, 2,
                   Qt::AlignHCenter);
    const std::array<std::pair<const char*, const char*>, 4> heads{
        {{"Label10", "Gaz"}, {"Label11", "ZeroShift"}, {"Label19", "SO2"}, {"Label20", "NO"}}};
    // Column 0 is left without a heading for the channel number, hence c + 1. "SO2" and "NO" land
    // in columns 3 and 4, under the heading that spans both.
    for (int c = 0; c < int(heads.size()); ++c)
        tox->addWidget(Label(QString::fromLatin1(heads[std::size_t(c)].first),
                             QString::fromLatin1(heads[std::size_t(c)].second), toxGroup),
                       1, c + 1);
    for (int i = 0; i < 2; ++i) {
        // tox_ is indexed 0 and 1, but names and labels use the real channel number, so each
        // access converts by FirstToxChannel.
        const int channel = multi::FirstToxChannel + i;
        ToxRow& t = tox_[std::size_t(i)];
        t.gas = Box(ElementName("Text1", channel), toxGroup, "PumpFlow");
        t.gas->setAlignment(Qt::AlignLeft);
        t.zeroShift = Box(ElementName("Text4", channel), toxGroup, "255");
        t.so2 = Box(ElementName("Text5", channel), toxGroup, "65535");
        t.no = Box(ElementName("Text6", channel), toxGroup, "65535");
        t.gasType = Button(ElementName("CmdTypGazu", channel), QStringLiteral("Change"), toxGroup);
        // Rows 0 and 1 are taken by the two lines of headings.
        const int row = i + 2;
        tox->addWidget(Label(ElementName("lblTox", channel), QString::number(channel), toxGroup), row, 0);
        tox->addWidget(t.gas, row, 1);
        tox->addWidget(t.zeroShift, row, 2);
        tox->addWidget(t.so2, row, 3);
        tox->addWidget(t.no, row, 4);
        tox->addWidget(t.gasType, row, 5);
    }

    auto* factory = Group("Frame2", "Factory", area);
    Command8 = Button(QStringLiteral("Command8"), QStringLiteral("Zapisz Factory"), factory);
    Command9 = Button(QStringLiteral("Command9"), QStringLiteral("Odczytaj Factory"), factory);
    modulewindow::InRow(factory, {Command8, Command9});

    auto* baud = Group("Frame6", "Baudrate", area);
    Command10 = Button(QStringLiteral("Command10"), QStringLiteral("Change"), baud);
    modulewindow::InRow(baud, {Command10});

    auto* serial = Group("Frame8", "Serial No", area);
    Text13 = Box(QStringLiteral("Text13"), serial, "00000000");
    Command16 = Button(QStringLiteral("Command16"), QStringLiteral("Change"), serial);
    modulewindow::InRow(serial, {Text13, Command16});

    auto* right = new QVBoxLayout;
    for (QGroupBox* g : {factory, baud, serial})
        right->addWidget(g);
    right->addStretch();
    auto* columns = new QHBoxLayout(area);
    columns->setContentsMargins(0, 0, 0, 0);
    columns->addWidget(toxGroup, 0, Qt::AlignTop);
    columns->addLayout(right);
    columns->addStretch();
    return area;
}

// Replaces the captions given while building with texts looked up by key. Entries are matched by
// object name, so a control renamed in the building code must be renamed here too. Channel names
// are not in the table because showReadout sets them from the channel's type, and cmdOdczyt is
// left out because its text changes with the reading state in UstalAktywnoscWFormie.
void frmZuveVodav::LocaliseCaptions() {
    using modulewindow::Fixed;
    using modulewindow::Key;
    std::vector<modulewindow::Caption> table{
        {objectName(), {Key("TxtMult_001")}},
        {"cmdDefault", {Key("Txt_Factory")}},
        {"Command7", {Key("Txt_Refresh")}},
        {"Command1", {Key("Txt_Close")}},
        {"Frame1", {Key("TxtMult_004")}},
        {"Frame3", {Key("TxtMult_003")}},
        {"Label4", {Key("TxtMult_003")}},
        {"Command5", {Key("Txt_Change")}},
        {"Command10", {Key("Txt_Change")}},
        {"Command16", {Key("Txt_Change")}},
        {"Label17", {Key("TxtMult_006")}},
        {"Label21", {Key("TxtMult_007")}},
        {"Frame4", {Key("TxtMult_008")}},
        {"Label2", {Key("TxtMult_009")}},
        {"Frame2", {Key("TxtMult_010")}},
        {"Frame5", {Key("TxtMult_011")}},
        {"Label9", {Key("TxtMult_012")}},
        {"Command4", {Key("TxtMult_013")}},
        {"Frame6", {Key("TxtMult_019")}},
        {"Label22", {Key("TxtCpu_024")}},
        {"Label15", {Key("TxtCpu_023")}},
        {"Command9", {Key("frmSElch_015")}},
        {"Command8", {Key("TxtCpu_010")}},
        // Signals in microvolts, headed as the CPU windows head theirs.
        {"Label24", {Key("TxtCpu_022"), Key("frmAOU_029")}},
        {"Label23", {Key("TxtSIR_003"), Fixed(" "), Key("TxtCpu_022"), Key("frmAOU_029")}},
        {"Label10", {Key("TxtTypElch_003")}},
        {"Label11", {Key("TxtTypElch_004")}},
        {"Frame8", {Key("TxtCpu_009")}},
        // The units of the references.
        {"Label12", {Key("TxtMult_014")}},
        {"Label16", {Key("TxtMult_017")}},
        {"Label14", {Key("TxtMult_016")}},
    };
    // Boxes 3, 4 and the second point share one unit text, as their labels share the name Label18.
    for (int box : {3, 4, int(multi::SecondPointBox)})
        table.push_back({ElementName("Label18", box), {Key("TxtMult_018")}});
    for (int ch : {6, 7})
        table.push_back({ElementName("Label13", ch), {Key("TxtMult_015")}});
    for (int box : multi::ReferenceBoxes())
        table.push_back({ElementName("cmdKal", box), {Key("TxtMult_005")}});
    for (int ch = 0; ch < multi::ChannelCount; ++ch) {
        table.push_back({ElementName("cmdZeruj", ch), {Key("Txt_Zero")}});
        table.push_back({ElementName("cmdUsun", ch), {Key("Txt_Del")}});
    }
    // The buttons get their names from FirstToxChannel in buildLowerGroups, while the numbers are
    // written out here; the two have to agree for the captions to reach them.
    for (int ch : {6, 7})
        table.push_back({ElementName("CmdTypGazu", ch), {Key("Txt_Change")}});
    modulewindow::ApplyCaptions(*this, table);
}

// Answers from the last readout and does not ask the module, so after a write the type is out of
// date until Reload has run. No value means the descriptor was not read, which differs from a type
// of 0.
std::optional<std::uint8_t> frmZuveVodav::typeOf(int channel) const {
    const auto& d = readout_.channels[std::size_t(channel)].descriptor;
    return d ? std::optional(d->type) : std::nullopt;
}

// Replaces the whole readout and then redraws from it, so values the module did not give this time
// are cleared and not carried over. Callers such as onSwitch and onCalibrate already hold a Job
// when they call this, so Job objects nest here.
void frmZuveVodav::Reload() {
    Job job(*this);
    readout_ = multi::ReadSettings();
    showReadout(readout_);
}

// Shows the settings and copies part of them into the shared ModuleState, from which onGasType
// later fills its dialog. Pass readout_ itself: the types come from typeOf, which looks at
// readout_ and not at r, so another readout would be shown with the wrong types.
void frmZuveVodav::showReadout(const multi::Readout& r) {
    ModuleState& m = moduleState();
    lblVersion->setText(multi::VersionText(r.identity));
    for (int ch = 0; ch < multi::ChannelCount; ++ch) {
        const auto type = typeOf(ch);
        Row& row = rows_[std::size_t(ch)];
        // Three cases leave the box unticked: the type was not read, it is 0, or it is ChannelOff.
        row.active->setChecked(type && *type != 0 && *type != ChannelOff);
        row.name->setText(multi::ChannelLabel(ch, type));
        const multi::ChannelReadout& c = r.channels[std::size_t(ch)];
        // The state is indexed by channel, as are the types, zero shifts and corrections stored
        // below.
        m.ChannelRanges[std::size_t(ch)] = c.maximum;
        m.AvrTimes[std::size_t(ch)] = c.averaging ? std::optional(c.averaging->seconds) : std::nullopt;
        row.averaging->setText(numberText(m.AvrTimes[std::size_t(ch)]));
    }
    for (int i = 0; i < 2; ++i) {
        const int ch = multi::FirstToxChannel + i;
        ToxRow& t = tox_[std::size_t(i)];
        const auto type = typeOf(ch);
        // This method stores the type for the two toxic-gas channels only. onSwitch takes the code
        // to write from here after the gas dialog.
        m.ChannelTypes[std::size_t(ch)] = type;
        t.gas->setText(type ? modMain::GetElchGasName(*type) : NoValue);
        // The zero shifts are stored for the toxic channels alone, so they are indexed by i,
        // whereas the state uses the channel number.
        m.ChannelZeroShifts[std::size_t(ch)] =
            r.zeroShifts ? std::optional((*r.zeroShifts)[std::size_t(i)]) : std::nullopt;
        t.zeroShift->setText(numberText(m.ChannelZeroShifts[std::size_t(ch)]));
        // Each correction takes two bytes: bytes 0 and 1 belong to the first toxic channel, 2 and
        // 3 to the second, hence 2 * i.
        m.ToxCorrectionsSO2[std::size_t(ch)] = word(r.so2Corrections, 2 * i);
        m.ToxCorrectionsNO[std::size_t(ch)] = word(r.noCorrections, 2 * i);
        t.so2->setText(numberText(m.ToxCorrectionsSO2[std::size_t(ch)]));
        t.no->setText(numberText(m.ToxCorrectionsNO[std::size_t(ch)]));
    }
    // Gathered into an array of their own because showZeroSignals writes into readout_, which r
    // refers to, and because onZero hands over the same kind of array.
    std::array<std::optional<int>, multi::ChannelCount> zeros;
    for (int ch = 0; ch < multi::ChannelCount; ++ch)
        zeros[std::size_t(ch)] = r.channels[std::size_t(ch)].zeroSignal;
    showZeroSignals(zeros);
    for (int box : multi::ReferenceBoxes()) {
        // The channel comes from the box and not from its number: the second point is formatted as
        // a value of channel 4.
        const int channel = multi::ReferenceBoxOf(box).channel;
        const auto& reference = r.references[std::size_t(box)];
        const auto& signal = r.referenceSignals[std::size_t(box)];
        refs_[std::size_t(box)].reference->setText(reference ? multi::ReferenceText(channel, *reference)
                                                             : NoValue);
        refs_[std::size_t(box)].signal->setText(signal ? formatSignal(*signal) : NoValue);
    }
    Text13->setText(r.serial);
}

// Takes the zeros of all channels at once and updates both readout_ and the boxes, so the two
// can't drift apart. A missing zero also overwrites the earlier one and shows as NoValue.
void frmZuveVodav::showZeroSignals(const std::array<std::optional<int>, multi::ChannelCount>& zeros) {
    for (int ch = 0; ch < multi::ChannelCount; ++ch) {
        readout_.channels[std::size_t(ch)].zeroSignal = zeros[std::size_t(ch)];
        const auto& z = zeros[std::size_t(ch)];
        rows_[std::size_t(ch)].zeroSignal->setText(z ? formatSignal(*z) : NoValue);
    }
}

// Goes once through the channels, asking for the signal and then the result of each. The pass ends
// at the first missing answer; rows already refreshed keep their new values and the later ones
// their old.
ModuleForm::Pass frmZuveVodav::readLivePass() {
    namespace dev = channelblock::device;
    for (int ch = 0; ch < multi::ChannelCount; ++ch) {
        // Checked before each channel, so a stop takes effect between two channels and does not
        // wait for the whole pass.
        if (!passGoesOn())
            return Pass::Stopped;
        Row& row = rows_[std::size_t(ch)];
        const auto signal = dev::readLiveSignal(ch);
        if (!signal)
            return Pass::Unanswered;
        row.signal->setText(formatSignal(signal->microvolts));
        row.digits->setText(QString::number(signal->digits));
        const auto result = dev::readLiveResult(ch);
        if (!result)
            return Pass::Unanswered;
        row.result->setText(multi::ResultText(ch, *result));
        // The auxiliary value is worked out from the result and the digits of the signal read just
        // before, so both reads must come first.
        if (row.auxiliary)
            row.auxiliary->setText(multi::AuxiliaryText(ch, *result, signal->digits));
    }
    return Pass::Complete;
}

// Without the type, temperatureSensor and pressureSensor would return no code and the tick would
// be undone, so the switch is disabled instead. A fixed code needs nothing from the module.
bool frmZuveVodav::switchUsable(int channel) const {
    // A switch whose dialog is handed the channel's type needs it read.
    const multi::SwitchRule rule = multi::ChannelOf(channel).switchRule;
    return rule == multi::SwitchRule::FixedCode || typeOf(channel).has_value();
}

// Sets which controls can be used from the current reading, busy and write state. It keeps no
// state of its own, so it can be run again at any time once the controls exist; the base class
// reaches it through updateControls.
void frmZuveVodav::UstalAktywnoscWFormie() {
    const CoreState& core = coreState();
    for (const Row& r : rows_)
        for (QLineEdit* live : {r.signal, r.digits, r.result, r.auxiliary})
            if (live)
                live->setEnabled(reading());
    // Gates the controls that change the module, together with the two aids that only fill a
    // reference box.
    const bool write = canWrite(true);
    for (int ch = 0; ch < multi::ChannelCount; ++ch) {
        const Row& r = rows_[std::size_t(ch)];
        // Channel 4 has two calibration points and no zeroing.
        r.zero->setEnabled(write && ch != 4);
        r.removeZero->setEnabled(write && ch != 4);
        r.active->setEnabled(write && switchUsable(ch));
    }
    for (int box : multi::ReferenceBoxes())
        refs_[std::size_t(box)].calibrate->setEnabled(write);
    // A gas can be changed only while its channel is ticked; for a channel that is off, the way in
    // is its switch, which opens the same dialog through onSwitch.
    for (int i = 0; i < 2; ++i)
        tox_[std::size_t(i)].gasType->setEnabled(
            write && rows_[std::size_t(multi::FirstToxChannel + i)].active->isChecked());
    for (QWidget* w : std::initializer_list<QWidget*>{Command16, Command5, Command2, Command3, Command4,
                                                      Command9, Command8})
        w->setEnabled(write);
    // Asked separately with another argument, since reloading and closing change nothing in the
    // module.
    const bool idle = canWrite(false);
    for (QWidget* w : std::initializer_list<QWidget*>{Command7, Command1, cmdDefault})
        w->setEnabled(idle);
    // While reading, the button must stay usable because it is also the way to stop. Otherwise it
    // needs both the program and this window to be idle.
    cmdOdczyt->setEnabled(reading() || (!core.Busy && !jobRunning()));
    cmdOdczyt->setText(reading() ? modulewindow::TextOr("Txt_Halt", QStringLiteral("Stop"))
                                 : modulewindow::TextOr("Txt_Read", QStringLiteral("Odczytuj")));
}
