// The window's controls, their places in the channel table and groups, and their captions.
#include "modules/cpu/frmOrvixCPU.h"

#include "modules/base/WindowCaptions.h"
#include "modules/base/WindowParts.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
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

using modulewindow::Box;
using modulewindow::Button;
using modulewindow::ElementName;
using modulewindow::Group;
using modulewindow::Label;
using modulewindow::Named;

// Per channel: the name label (its design name and caption), the result unit label and the
// reference unit.
struct ChannelLabels {
    // nameArray and nameIndex go to ElementName to make the label's object name. The indices do
    // not follow the channels (4, 1, 5, 7), so each entry has to carry its own.
    const char* nameArray;
    int nameIndex;
    const char* name;
    // Index of the lblTypKanalu label on this channel's row. It differs from the channel number
    // for channels 0 and 2, which use 6 and 2 while their neighbours use 1 and 3.
    int resultUnitIndex;
    // One text serves both the result and the reference unit. For channel 0 it is only the
    // starting text, since ShowChannel0Unit replaces it once a known type has been read.
    const char* unit;
};
// Entries stand in channel order, because buildChannelTable picks them by channel number; swapping
// two of them would put a name and unit on the wrong row.
constexpr std::array<ChannelLabels, cpu2::ChannelCount> channelLabels{{
    {"Label7", 4, "Tox0", 6, "ppm"},
    {"Label1", 1, "O2", 1, "%"},
    {"Label7", 5, "Tox1", 2, "ppm"},
    {"Label7", 7, "Tint", 3, "°C"},
}};

// Places in the channel table.
namespace cpu2table {

// The enumerators count up from the last one given a value, so inserting a column shifts those
// after it. LiveStart is 0 and LiveEnd comes out as 10; both are the outer columns of the frame
// and hold no cell.
enum Column : int {
    LiveStart = 0,
    NameColumn,
    SignalColumn,
    DigitsColumn,
    ResultColumn,
    ResultUnitColumn,
    AuxiliaryColumn,
    AuxiliaryUnitColumn,
    AveragingColumn,
    DecimalPointColumn,
    LiveEnd,
    // Set by hand to 12, which leaves column 11 as the gap between the two frames. A further live
    // column would move LiveEnd to 11 and use up that gap, so this value has to move with it.
    ReferenceStart = 12,
    ReferenceColumn,
    ReferenceUnitColumn,
    ReferenceSignalColumn,
    CalibrateColumn,
    ZeroSignalColumn,
    ZeroColumn,
    RemoveZeroColumn,
    ReferenceEnd,
};
constexpr int HeadRow = 1;
constexpr int FirstChannelRow = 2;
// With four channels the rows are 2 to 5, the footer is row 6 and LastRow is 7. Both follow
// ChannelCount, so the frames grow with the table.
constexpr int FooterRow = FirstChannelRow + cpu2::ChannelCount;
constexpr int LastRow = FooterRow + 1;

} // namespace cpu2table

} // namespace

// The steps depend on each other: the controls are built first, then wired and captioned, then
// filled by Reload, and only then does the live reading start. Handlers and captions need the
// controls to exist, and the live results need the decimals that Reload reads.
frmOrvixCPU::frmOrvixCPU(QWidget* parent)
    : ModuleForm(QStringLiteral("frmOrvixCPU"),
                 {2000, 2000, BusyScope::WholeReading, MissingAnswer::NextTick, CloseRule::StopAndAwait},
                 parent) {
    setWindowTitle(QStringLiteral("Orvix II CPU calibration"));
    // Esc stops the reading; stopped, the window keeps what was typed into it.
    setEscapeButtons({"cmdOdczyt", nullptr});
    auto* table = new QWidget(this);
    table->setObjectName(QStringLiteral("ChannelTable"));
    auto* grid = new QGridLayout(table);
    // Must run before buildSettingsGroups, which places the channel check boxes created here.
    buildChannelTable(grid, table);
    // The older CPU's window has no progress bar.
    progressBar()->hide();

    lblVersion = Label(QStringLiteral("lblVersion"), QStringLiteral("---"), this);
    Command9 = Button(QStringLiteral("Command9"), QStringLiteral("ZapiszFactory"), this);
    Command10 = Button(QStringLiteral("Command10"), QStringLiteral("Domyślne"), this);
    Command7 = Button(QStringLiteral("Command7"), QStringLiteral("Odswież"), this);
    cmdOdczyt = Button(QStringLiteral("cmdOdczyt"), QStringLiteral("Odczytuj"), this);
    Command1 = Button(QStringLiteral("Command1"), QStringLiteral("Close"), this);
    auto* bottom = new QHBoxLayout;
    bottom->addWidget(lblVersion);
    bottom->addStretch();
    for (QPushButton* b : {Command9, Command10, Command7, cmdOdczyt, Command1})
        bottom->addWidget(b);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(table);
    layout->addWidget(buildSettingsGroups());
    layout->addLayout(bottom);
    // The window is held at the size its layout asks for, so the user cannot resize it and it
    // follows when controls are hidden or shown.
    layout->setSizeConstraint(QLayout::SetFixedSize);

    setStopButton(cmdOdczyt);
    // Dereferences the button pointers, so every build step has to be done by now.
    connectHandlers();
    ApplyLanguage();
    // The items must be in place before Reload, because showReadout selects the O2 kind by index
    // and an index without an item selects nothing.
    cmbSensorO2->addItems(cpu2::O2KindNames());
    // Adding items to an empty combo box selects the first one. Clearing that keeps an unread O2
    // kind from looking like kind 0, and lets onO2Save notice that nothing was chosen.
    cmbSensorO2->setCurrentIndex(-1);
    Reload();
    // Started last: a live pass formats its results with the decimals in readout_, which are empty
    // before the first Reload.
    setReading(true);
}

// Creates the widgets of all channel rows and stores their pointers in rows_, where the handlers,
// the reload and the live reading find them. The frames are made before the cells, so that the
// cells are stacked above them.
void frmOrvixCPU::buildChannelTable(QGridLayout* grid, QWidget* table) {
    using namespace cpu2table;
    modulewindow::FrameBehind(grid, Group("Frame3", "Odczyty", table), LiveStart, LiveEnd, LastRow);
    modulewindow::FrameBehind(grid, Group("Frame1", "Wzorce / kalibracja / zera", table), ReferenceStart,
                              ReferenceEnd, LastRow);
    // LiveEnd + 1 is column 11, the empty gap between the frames; without a minimum width it would
    // collapse, as no widget lies in it.
    grid->setColumnMinimumWidth(LiveEnd + 1, 6);
    grid->setHorizontalSpacing(4);
    grid->setVerticalSpacing(2);

    // Headings and headColumns are parallel lists: the heading at place i goes into the column at
    // place i, so "Ref", the fifth, lands in ReferenceColumn.
    const std::pair<const char*, const char*> heads[] = {
        {"Label12_1", "uV"}, {"Label4", "Wartosc"},      {"Label22_1", "AVRTime"}, {"Label22_0", "DP"},
        {"Label15", "Ref"},  {"Label23_0", "Signal uV"}, {"Label16", "Zero"},
    };
    const int headColumns[] = {SignalColumn,    ResultColumn,          AveragingColumn, DecimalPointColumn,
                               ReferenceColumn, ReferenceSignalColumn, ZeroSignalColumn};
    // The loop is bounded by the headings alone, so headColumns must have just as many entries.
    for (std::size_t i = 0; i < std::size(heads); ++i)
        grid->addWidget(
            Label(QString::fromLatin1(heads[i].first), QString::fromLatin1(heads[i].second), table), HeadRow,
            headColumns[i]);

    for (int ch = 0; ch < cpu2::ChannelCount; ++ch) {
        // A reference, not a copy: the pointers assigned below have to end up in rows_.
        Row& r = rows_[std::size_t(ch)];
        const ChannelLabels& l = channelLabels[std::size_t(ch)];
        const int row = FirstChannelRow + ch;
        r.name = Label(ElementName(l.nameArray, l.nameIndex), QString::fromLatin1(l.name), table);
        r.signal = Box(ElementName("txtSygnalWuV", ch), table, "-8 388 608");
        r.digits = Box(ElementName("Text2", ch), table, "-32768");
        r.result = Box(ElementName("txtWynik", ch), table, "-3276.8");
        // The unit goes through fromUtf8, unlike the plain ASCII names, because the degree sign in
        // "°C" takes two bytes in UTF-8 and would show as two characters if read as Latin-1.
        r.resultUnit =
            Label(ElementName("lblTypKanalu", l.resultUnitIndex), QString::fromUtf8(l.unit), table);
        r.averaging = Box(ElementName("txtUsred", ch), table, "255");
        r.decimalPoint = Button(ElementName("Command2", ch), QStringLiteral("Change"), table);
        // This is the box onCalibrate reads back as a number, and for channel 1 the one Command3
        // fills.
        r.reference = Box(ElementName("RefSig", ch), table, "-32768.0", false);
        r.referenceUnit = Label(ElementName("lblJednostka", ch), QString::fromUtf8(l.unit), table);
        r.referenceSignal = Box(ElementName("Text8", ch), table, "-8 388 608");
        r.calibrate = Button(ElementName("cmdKal", ch), QStringLiteral("Kalibruj"), table);
        r.zeroSignal = Box(ElementName("Text3", ch), table, "-8 388 608");
        r.zero = Button(ElementName("cmdZeruj", ch), QStringLiteral("Zeruj"), table);
        r.removeZero = Button(ElementName("cmdUsun", ch), QStringLiteral("Usuń"), table);
        // The switch, named after its channel, lies in the Channel group below the table.
        r.active = Named<QCheckBox>(ElementName("Check1", ch), table);
        r.active->setText(QString::fromLatin1(l.name));
        // Pairs each widget of the row with its column. The check box is missing on purpose, since
        // buildSwitchGroup places it elsewhere.
        const std::pair<QWidget*, int> cells[] = {
            {r.name, NameColumn},
            {r.signal, SignalColumn},
            {r.digits, DigitsColumn},
            {r.result, ResultColumn},
            {r.resultUnit, ResultUnitColumn},
            {r.averaging, AveragingColumn},
            {r.decimalPoint, DecimalPointColumn},
            {r.reference, ReferenceColumn},
            {r.referenceUnit, ReferenceUnitColumn},
            {r.referenceSignal, ReferenceSignalColumn},
            {r.calibrate, CalibrateColumn},
            {r.zeroSignal, ZeroSignalColumn},
            {r.zero, ZeroColumn},
            {r.removeZero, RemoveZeroColumn},
        };
        for (const auto& [widget, column] : cells)
            grid->addWidget(widget, row, column);
    }
    // Only channel 3 has an auxiliary value: readLivePass writes this box when the result of that
    // channel arrives. The index 3 in the name and the row offset below both stand for that
    // channel.
    txtWynikAux = Box(ElementName("txtWynikAux", 3), table, "65535");
    grid->addWidget(txtWynikAux, FirstChannelRow + 3, AuxiliaryColumn);
    grid->addWidget(Label(ElementName("Label5", 2), QStringLiteral("ohm"), table), FirstChannelRow + 3,
                    AuxiliaryUnitColumn);
    // Its click only puts 20.95 into channel 1's reference box; nothing reaches the CPU until that
    // channel's calibrate button is pressed.
    Command3 = Button(QStringLiteral("Command3"), QStringLiteral("20,95%"), table);
    // The entry aid below the references it fills, out of the way of the channel rows.
    grid->addWidget(Command3, FooterRow, ReferenceColumn, 1, ReferenceUnitColumn - ReferenceColumn + 1);
    // One button for the whole averaging column, because the dialog it opens is not tied to a
    // single channel.
    Command11 = Button(QStringLiteral("Command11"), QStringLiteral("Change"), table);
    grid->addWidget(Command11, FooterRow, AveragingColumn);
}

// Places the check boxes that buildChannelTable created, so rows_ must be filled before this is
// called. Adding them to the frame's layout makes the frame their parent instead of the table.
QGroupBox* frmOrvixCPU::buildSwitchGroup(QWidget* area) {
    // Below the table rather than beside it, so that the window fits a screen.
    auto* frame = Group("Frame7", "Channel", area);
    auto* switches = new QVBoxLayout(frame);
    switches->addWidget(Label(QStringLiteral("Label13"), QStringLiteral("Active"), frame));
    // rows_ is in channel order, so the switches appear from channel 0 down to channel 3.
    for (const Row& r : rows_)
        switches->addWidget(r.active);
    return frame;
}

// Builds the groups under the channel table and returns the widget holding them, which the
// constructor then adds to the window's layout.
QWidget* frmOrvixCPU::buildSettingsGroups() {
    auto* area = new QWidget(this);
    area->setObjectName(QStringLiteral("SettingsGroups"));

    Frame5 = Group("Frame5", "Nastawy kanałów Tox0/1", area);
    auto* tox = new QGridLayout(Frame5);
    tox->addWidget(Label(QStringLiteral("Label9"), QStringLiteral("Gaz"), Frame5), 0, 1);
    tox->addWidget(Label(QStringLiteral("Label10"), QStringLiteral("ZeroShift [ppm]"), Frame5), 0, 2);
    for (int i = 0; i < 2; ++i) {
        // The two Tox channels are 0 and 2, so i = 1 means channel 2. Object names carry the
        // channel number while the arrays are indexed by i; the two must not be mixed up.
        const int channel = 2 * i;
        Text1[std::size_t(i)] = Box(ElementName("Text1", channel), Frame5, "PumpFlow");
        // Holds a gas name rather than a number, so it is aligned as text.
        Text1[std::size_t(i)]->setAlignment(Qt::AlignLeft);
        Text4[std::size_t(i)] = Box(ElementName("Text4", channel), Frame5, "255");
        CmdTypGazu[std::size_t(i)] =
            Button(ElementName("CmdTypGazu", channel), QStringLiteral("Change"), Frame5);
        // Row i + 1, because row 0 of this grid holds the two headings.
        tox->addWidget(Label(ElementName("lblToxChannel", channel), QString::number(channel), Frame5), i + 1,
                       0);
        tox->addWidget(Text1[std::size_t(i)], i + 1, 1);
        tox->addWidget(Text4[std::size_t(i)], i + 1, 2);
        tox->addWidget(CmdTypGazu[std::size_t(i)], i + 1, 3);
    }

    auto* frame6 = Group("Frame6", "O2 type", area);
    cmbSensorO2 = Named<QComboBox>("cmbSensorO2", frame6);
    Command4 = Button(QStringLiteral("Command4"), QStringLiteral("Save"), frame6);
    modulewindow::InRow(frame6, {cmbSensorO2, Command4});

    auto* frame2 = Group("Frame2", "O2 range", area);
    // The group makes the options exclusive and gives each an id. That id is what onO2Range
    // receives: 0 for 20.95 % and 1 for 25 %, in the order of rangeCaptions.
    o2RangeGroup_ = new QButtonGroup(this);
    auto* ranges = new QHBoxLayout(frame2);
    const std::array<const char*, 2> rangeCaptions{"20,95%", "25%"};
    for (int k = 0; k < 2; ++k) {
        Option70[std::size_t(k)] = Named<QRadioButton>(ElementName("Option70", k), frame2);
        Option70[std::size_t(k)]->setText(QString::fromLatin1(rangeCaptions[std::size_t(k)]));
        o2RangeGroup_->addButton(Option70[std::size_t(k)], k);
        ranges->addWidget(Option70[std::size_t(k)]);
    }

    auto* frame4 = Group("Frame4", "General settings", area);
    Text13 = Box(QStringLiteral("Text13"), frame4, "00000000");
    // Shown until the first Reload puts the serial number here.
    Text13->setText(QStringLiteral("----"));
    Command16 = Button(QStringLiteral("Command16"), QStringLiteral("Change"), frame4);
    modulewindow::InRow(
        frame4, {Label(QStringLiteral("Label11"), QStringLiteral("Nr Seryjny:"), frame4), Text13, Command16});

    auto* o2Column = new QVBoxLayout;
    o2Column->addWidget(frame6);
    o2Column->addWidget(frame2);
    o2Column->addStretch();
    auto* generalColumn = new QVBoxLayout;
    generalColumn->addWidget(frame4);
    generalColumn->addStretch();
    auto* columns = new QHBoxLayout(area);
    columns->setContentsMargins(0, 0, 0, 0);
    // Aligned to the top so that the frame keeps its own height instead of being stretched to that
    // of the tallest column.
    columns->addWidget(Frame5, 0, Qt::AlignTop);
    columns->addLayout(o2Column);
    columns->addLayout(generalColumn);
    columns->addWidget(buildSwitchGroup(area), 0, Qt::AlignTop);
    columns->addStretch();
    return area;
}

// Finds the controls by object name, so a name in this list must match the one given when the
// control was built. cmdOdczyt is left out because UstalAktywnoscWFormie sets its text according
// to whether the reading runs.
void frmOrvixCPU::ApplyLanguage() {
    using modulewindow::Fixed;
    using modulewindow::Key;
    // A caption may consist of several parts in sequence: Label23_0 takes one key, a fixed space
    // and then the same two keys that form Label12_1, so both headings show the same unit text.
    std::vector<modulewindow::Caption> table{
        {objectName(), {Key("TxtCpu_001")}},
        {"Frame3", {Key("TxtCpu_002")}},
        {"Label4", {Key("TxtCpu_006")}},
        {"Label22_1", {Key("TxtCpu_024")}},
        {"Label12_1", {Key("TxtCpu_022"), Key("frmAOU_029")}},
        {"Label23_0", {Key("TxtSIR_003"), Fixed(" "), Key("TxtCpu_022"), Key("frmAOU_029")}},
        {"Command11", {Key("Txt_Change")}},
        {"Frame1", {Key("TxtCpu_003")}},
        {"Label15", {Key("TxtCpu_023")}},
        {"Label16", {Key("TxtCpu_021")}},
        {"Frame5", {Key("TxtCpu_004")}},
        {"Label9", {Key("TxtCpu_007")}},
        {"Label10", {Key("TxtCpu_008a")}},
        {"Frame7", {Key("TxtCpu_012")}},
        {"Label13", {Key("TxtCpu_011")}},
        {"Frame4", {Key("TxtCpu_005")}},
        {"Label11", {Key("TxtCpu_009"), Fixed(":")}},
        {"Command16", {Key("Txt_Change")}},
        {"Frame6", {Key("TxtCpu_020")}},
        {"Command4", {Key("Txt_Save")}},
        {"Frame2", {Key("TxtCpu_019")}},
        {"Command9", {Key("TxtCpu_010")}},
        {"Command10", {Key("Txt_Factory")}},
        {"Command7", {Key("Txt_Refresh")}},
        {"Command1", {Key("Txt_Close")}},
    };
    // These names are composed with ElementName just as in buildChannelTable, so they keep
    // matching when ChannelCount changes.
    for (int ch = 0; ch < cpu2::ChannelCount; ++ch) {
        table.push_back({ElementName("Command2", ch), {Key("Txt_Change")}});
        table.push_back({ElementName("cmdKal", ch), {Key("TxtMult_005")}});
        table.push_back({ElementName("cmdZeruj", ch), {Key("Txt_Zero")}});
        table.push_back({ElementName("cmdUsun", ch), {Key("Txt_Del")}});
    }
    // Only the Tox channels have a gas-type button, hence 0 and 2 rather than all channels.
    for (int ch : {0, 2})
        table.push_back({ElementName("CmdTypGazu", ch), {Key("Txt_Change")}});
    modulewindow::ApplyCaptions(*this, table);
}
