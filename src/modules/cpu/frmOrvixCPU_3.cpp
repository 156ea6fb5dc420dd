// The window's controls, their places in the channel table and groups, and their captions.
#include "modules/cpu/frmOrvixCPU_3.h"

#include "link/LinkState.h"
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
using modulewindow::InRow;
using modulewindow::Label;
using modulewindow::Named;

// Design captions of the channel table, by channel.
constexpr std::array<const char*, cpu3::ChannelCount> channelNames{"Tgas", "Tamb",  "Tox0", "Tox1", "O2",
                                                                   "Pabs", "Pflow", "Tint", "PdifX"};
// Indexed by channel, like channelNames, so the two lists must stay in step. The degree sign makes
// them UTF-8 text, which is why they are converted with fromUtf8.
constexpr std::array<const char*, cpu3::ChannelCount> resultUnits{"°C",  "°C",  "ppm", "ppm", "%",
                                                                  "hPa", "m/s", "°C",  "hPa"};
// lblJednostka(0..9): the reference units; 8 is channel 5's second point, 9 channel 8.
constexpr std::array<const char*, 10> referenceUnits{"uV",  "ohm", "ppm", "ppm", "%",
                                                     "hPa", "m/s", "ohm", "hPa", "hPa"};

namespace cpu3table {

// Columns of the channel table. Each frame spans its columns with a margin column at both
// sides; a gap column lies between frames.
enum Column : int {
    // The live frame spans columns 0 to 9, with cells in 1 to 8. Columns 0 and 9 are its margins.
    LiveFrameStart = 0,
    NameColumn = 1,
    SignalColumn,
    DigitsColumn,
    ResultColumn,
    ResultUnitColumn,
    AuxiliaryColumn,
    AuxiliaryUnitColumn,
    AveragingColumn,
    LiveFrameEnd,
    // Given by hand as 11, so that column 10 remains as the gap. Adding a live column moves
    // LiveFrameEnd, and this value must then follow.
    ReferenceFrameStart = 11,
    ReferenceColumn,
    ReferenceUnitColumn,
    ReferenceSignalColumn,
    CalibrateColumn,
    ZeroSignalColumn,
    ZeroColumn,
    RemoveZeroColumn,
    ReferenceFrameEnd,
    // Derived instead of fixed: ReferenceFrameEnd is 19, so the gap is column 20 and the switch
    // frame takes 21 to 23.
    SwitchFrameStart = ReferenceFrameEnd + 2,
    SwitchColumn,
    SwitchFrameEnd,
};
// Row 0 leaves room for the frame titles, row 1 has the headings, rows 2 to 12 the channels and
// their second points, 13 and 14 the shared controls, and 15 is the bottom margin.
constexpr int TitleRow = 0;
constexpr int HeadRow = 1;
constexpr int FooterRow = 13;
constexpr int CsvRow = 14;
constexpr int LastRow = 15;

// Rows 4 and 9 are left out of the list for the second points that rowOfBox places there. The
// channel must lie between 0 and ChannelCount - 1, as the index is not checked.
int rowOfChannel(int channel) {
    static constexpr std::array<int, cpu3::ChannelCount> rows{2, 3, 5, 6, 7, 8, 10, 11, 12};
    return rows[std::size_t(channel)];
}

// Channel 1's second point below channel 1, channel 5's below channel 5.
int rowOfBox(int box) {
    // The two boxes of second points get the rows that rowOfChannel skips: box 9 goes to row 4 and
    // box 8 to row 9. Changing the rows there means changing them here.
    if (box == 9)
        return 4;
    if (box == 8)
        return 9;
    // The remaining boxes share the row of their channel, so box 10, which serves channel 8, lies
    // in row 12. The Plain variant is always used here, so the layout is the same for each module
    // variant.
    return rowOfChannel(cpu3::ReferenceBoxOf(box, cpu3::Variant::Plain).channel);
}

} // namespace cpu3table

} // namespace

// One State shared by all windows of this class. It is created at the first call and outlives the
// window, so its contents are still there when the window is opened again.
frmOrvixCPU_3::State& frmOrvixCPU_3::state() {
    static State s;
    return s;
}

// Assigns a fresh State to the existing object instead of replacing it, so references obtained
// from state() stay valid.
void frmOrvixCPU_3::resetState() {
    state() = State{};
}

// The variant is derived from the module type the link holds at this moment, so the type must be
// known before the window is created. After that the controls are built, wired, captioned and
// filled, and the reading starts last.
frmOrvixCPU_3::frmOrvixCPU_3(QWidget* parent)
    : ModuleForm(QStringLiteral("frmOrvixCPU_3"),
                 {5, 2000, BusyScope::WholeReading, MissingAnswer::StopReading, CloseRule::StopAndAwait},
                 parent),
      variant_(cpu3::VariantOf(linkState().ModuleType)) {
    setWindowTitle(QStringLiteral("Orvix III CPU calibration"));
    // Esc stops the reading, and closes the stopped window.
    setEscapeButtons({"cmdOdczyt", "Command1"});
    auto* table = new QWidget(this);
    table->setObjectName(QStringLiteral("ChannelTable"));
    // The grid is kept in a member, so it can still be reached after construction.
    table_ = new QGridLayout(table);
    buildChannelTable(table_, table);

    Command7 = Button(QStringLiteral("Command7"), QStringLiteral("Odswież"), this);
    cmdOdczyt = Button(QStringLiteral("cmdOdczyt"), QStringLiteral("Odczytuj"), this);
    Command1 = Button(QStringLiteral("Command1"), QStringLiteral("Close"), this);
    lblVersion = Label(QStringLiteral("lblVersion"), QStringLiteral("firmware"), this);
    auto* bottom = new QHBoxLayout;
    bottom->addWidget(lblVersion);
    bottom->addStretch();
    bottom->addWidget(Command7);
    bottom->addWidget(cmdOdczyt);
    bottom->addWidget(Command1);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(table);
    // Adds the groups below the table; they must exist before connectHandlers and ApplyLanguage
    // run, which work on their controls too.
    layout->addWidget(buildSettingsGroups());
    layout->addLayout(bottom);
    // Ties the window's size to its layout, so it shrinks when groups are hidden and cannot be
    // resized by hand.
    layout->setSizeConstraint(QLayout::SetFixedSize);

    setStopButton(cmdOdczyt);
    connectHandlers();
    ApplyLanguage();
    // The position in this list is the combo box index: 0 for 2FO, 1 for 5FO and 2 for MOX-1.
    // Reordering the entries would change which index goes with which sensor.
    cmbSensorO2->addItems({QStringLiteral("2FO"), QStringLiteral("5FO"), QStringLiteral("MOX-1")});
    // Undoes the selection of the first item that Qt makes when items are added to an empty combo
    // box, so no kind appears chosen before one is known.
    cmbSensorO2->setCurrentIndex(-1);
    // Runs before the reading starts, so the first live pass finds the settings already loaded.
    Reload();
    setReading(true);
}

// Builds the table in two passes: one over the channels, and one over the reference boxes. They
// are separate because channels 1 and 5 have a second reference point and therefore two boxes
// each.
void frmOrvixCPU_3::buildChannelTable(QGridLayout* grid, QWidget* table) {
    using namespace cpu3table;
    // The frames lie behind the rows they enclose; everything added after them lies on top.
    Frame3 = Group("Frame3", "Odczyty", table);
    Frame1 = Group("Frame1", "Wzorce / kalibracja / zera", table);
    Frame7 = Group("Frame7", "Channel", table);
    // Each span is the last column minus the first plus one: 9 - 0 + 1 = 10 columns here, 9 for
    // Frame1 and 3 for Frame7. LastRow + 1 gives all 16 rows, as they count from 0.
    grid->addWidget(Frame3, TitleRow, LiveFrameStart, LastRow + 1, LiveFrameEnd - LiveFrameStart + 1);
    grid->addWidget(Frame1, TitleRow, ReferenceFrameStart, LastRow + 1,
                    ReferenceFrameEnd - ReferenceFrameStart + 1);
    grid->addWidget(Frame7, TitleRow, SwitchFrameStart, LastRow + 1, SwitchFrameEnd - SwitchFrameStart + 1);
    // Margin and gap columns hold no cells and would otherwise collapse, letting the cells touch
    // the frame borders. The two columns given as an end plus one, 10 and 20, are the gaps between
    // frames.
    for (int c : std::initializer_list<int>{LiveFrameStart, LiveFrameEnd, LiveFrameEnd + 1,
                                            ReferenceFrameStart, ReferenceFrameEnd, ReferenceFrameEnd + 1,
                                            SwitchFrameStart, SwitchFrameEnd})
        grid->setColumnMinimumWidth(c, 6);
    // Row 0 has no cells, so its height must be set: the height of the frame's font plus 4 keeps
    // the headings in row 1 clear of the frame titles.
    grid->setRowMinimumHeight(TitleRow, Frame3->fontMetrics().height() + 4);
    // Keeps the lowest controls off the bottom border of the frames.
    grid->setRowMinimumHeight(LastRow, 6);
    grid->setHorizontalSpacing(4);
    grid->setVerticalSpacing(2);

    grid->addWidget(Label(QStringLiteral("Label12_1"), QStringLiteral("uV"), table), HeadRow, SignalColumn);
    grid->addWidget(Label(QStringLiteral("Label4"), QStringLiteral("Wartosc"), table), HeadRow, ResultColumn);
    grid->addWidget(Label(QStringLiteral("Label22_1"), QStringLiteral("AVRTime"), table), HeadRow,
                    AveragingColumn);
    grid->addWidget(Label(QStringLiteral("Label15"), QStringLiteral("Ref"), table), HeadRow, ReferenceColumn);
    grid->addWidget(Label(QStringLiteral("Label23_100"), QStringLiteral("Signal uV"), table), HeadRow,
                    ReferenceSignalColumn);
    grid->addWidget(Label(QStringLiteral("Label16"), QStringLiteral("Zero"), table), HeadRow,
                    ZeroSignalColumn);
    grid->addWidget(Label(QStringLiteral("Label13"), QStringLiteral("Active"), table), HeadRow, SwitchColumn);

    // Builds everything that exists once per channel. Reference, its signal and the calibrate
    // button are absent here, as they belong to boxes and not to channels.
    for (int ch = 0; ch < cpu3::ChannelCount; ++ch) {
        Row& r = rows_[std::size_t(ch)];
        const int row = rowOfChannel(ch);
        // The names are indexed by channel and the object name carries the same number, so Label7
        // with index 4 is the O2 row.
        r.name = Label(ElementName("Label7", ch), QString::fromUtf8(channelNames[std::size_t(ch)]), table);
        r.signal = Box(ElementName("txtSygnalWuV", ch), table, "-8 388 608");
        r.digits = Box(ElementName("Text2", ch), table, "-32768");
        r.result = Box(ElementName("txtWynik", ch), table, "-3276.8");
        r.resultUnit =
            Label(ElementName("lblTypKanalu", ch), QString::fromUtf8(resultUnits[std::size_t(ch)]), table);
        r.averaging = Box(ElementName("txtUsred", ch), table, "255");
        r.zeroSignal = Box(ElementName("Text3", ch), table, "-8 388 608");
        r.zero = Button(ElementName("cmdZeruj", ch), QStringLiteral("Zeruj"), table);
        r.removeZero = Button(ElementName("cmdUsun", ch), QStringLiteral("Usuń"), table);
        r.active = Named<QCheckBox>(ElementName("Check1", ch), table);
        grid->addWidget(r.name, row, NameColumn);
        grid->addWidget(r.signal, row, SignalColumn);
        grid->addWidget(r.digits, row, DigitsColumn);
        grid->addWidget(r.result, row, ResultColumn);
        grid->addWidget(r.resultUnit, row, ResultUnitColumn);
        // Only channels 0, 1, 6 and 7 get an auxiliary value and unit. The other rows are given
        // none here, so code that walks over all rows has to allow for that.
        if (ch == 0 || ch == 1 || ch == 6 || ch == 7) {
            r.auxiliary = Box(ElementName("txtWynikAux", ch), table, "65 535.5");
            // Channel 1's auxiliary value is in uV, that of the other three in ohm.
            r.auxiliaryUnit = Label(ElementName("Label5", ch),
                                    ch == 1 ? QStringLiteral("uV") : QStringLiteral("ohm"), table);
            grid->addWidget(r.auxiliary, row, AuxiliaryColumn);
            grid->addWidget(r.auxiliaryUnit, row, AuxiliaryUnitColumn);
        }
        grid->addWidget(r.averaging, row, AveragingColumn);
        grid->addWidget(r.zeroSignal, row, ZeroSignalColumn);
        grid->addWidget(r.zero, row, ZeroColumn);
        grid->addWidget(r.removeZero, row, RemoveZeroColumn);
        // Centred because a check box without text would otherwise sit at the left edge of its
        // column.
        grid->addWidget(r.active, row, SwitchColumn, Qt::AlignHCenter);
    }
    // The index is now a box number, which matches the channel only for boxes 0 to 7. Box 8
    // belongs to channel 5, box 9 to channel 1 and box 10 to channel 8.
    for (int b = 0; b < cpu3::ReferenceBoxCount; ++b) {
        ReferenceRow& r = refs_[std::size_t(b)];
        // rowOfBox rather than rowOfChannel: for box 8 this gives row 9, just under channel 5 in
        // row 8, and not the row of channel 8.
        const int row = rowOfBox(b);
        r.reference = Box(ElementName("RefSig", b), table, "-32768.0", false);
        r.signal = Box(ElementName("Text8", b), table, "-8 388 608");
        r.calibrate = Button(ElementName("cmdKal", b), QStringLiteral("Kalibruj"), table);
        grid->addWidget(r.reference, row, ReferenceColumn);
        grid->addWidget(r.signal, row, ReferenceSignalColumn);
        grid->addWidget(r.calibrate, row, CalibrateColumn);
        // Channel 1's second point has no unit of its own; channel 8's unit is lblJednostka(9).
        const int unit = b == 10 ? 9 : b;
        // Without this test box 9 would create a second lblJednostka(9) besides the one of box 10,
        // and a lookup by name could then find the wrong label.
        if (b != 9) {
            r.unit = Label(ElementName("lblJednostka", unit),
                           QString::fromUtf8(referenceUnits[std::size_t(unit)]), table);
            grid->addWidget(r.unit, row, ReferenceUnitColumn);
        }
    }
    // The entry aids below the references they fill, out of the way of the channel rows.
    Command3 = Button(QStringLiteral("Command3"), QStringLiteral("20,95%"), table);
    // Spans the reference column and its unit column, 13 - 12 + 1 = 2.
    grid->addWidget(Command3, FooterRow, ReferenceColumn, 1, ReferenceUnitColumn - ReferenceColumn + 1);
    Command8 = Button(QStringLiteral("Command8"), QStringLiteral("+15hPa"), table);
    grid->addWidget(Command8, FooterRow, ReferenceSignalColumn);

    chkCSV = Named<QCheckBox>("chkCSV", table);
    chkCSV->setText(QStringLiteral("CSV"));
    Command11 = Button(QStringLiteral("Command11"), QStringLiteral("Change"), table);
    // The bar comes from ModuleForm and not from this method; it becomes a child of the table so
    // that it can lie in the table's grid.
    progressBar()->setParent(table);
    // The full bar stands for all nine channels, so one step corresponds to one channel.
    progressBar()->setMaximum(cpu3::ChannelCount);
    // The averaging button under its column; the recording switch on a row of its own.
    grid->addWidget(progressBar(), FooterRow, SignalColumn, 1, AuxiliaryUnitColumn - SignalColumn + 1);
    // Covers the name, signal and digits columns, so its caption does not widen the narrow name
    // column.
    grid->addWidget(chkCSV, CsvRow, NameColumn, 1, DigitsColumn - NameColumn + 1);
    grid->addWidget(Command11, FooterRow, AveragingColumn);
}

// Creates the groups under the channel table and arranges them in three columns. The group boxes
// are kept in members, so each can be shown or hidden as a whole later.
QWidget* frmOrvixCPU_3::buildSettingsGroups() {
    auto* area = new QWidget(this);
    area->setObjectName(QStringLiteral("SettingsGroups"));

    Frame5 = Group("Frame5", "Nastawy kanałów Tox0/1", area);
    auto* toxRows = new QGridLayout(Frame5);
    for (int i = 0; i < 2; ++i) {
        // Here the Tox channels are 2 and 3, so i = 0 stands for channel 2. The arrays use i,
        // while the object names and the row label use the channel number.
        const int channel = 2 + i;
        toxRowLabel_[std::size_t(i)] =
            Label(ElementName("lblToxChannel", channel), QString::number(channel), Frame5);
        Text1[std::size_t(i)] = Box(ElementName("Text1", channel), Frame5, "PumpFlow");
        // The box holds a name rather than a number, so it is aligned as text.
        Text1[std::size_t(i)]->setAlignment(Qt::AlignLeft);
        CmdTypGazu[std::size_t(i)] =
            Button(ElementName("CmdTypGazu", channel), QStringLiteral("Change"), Frame5);
        toxRows->addWidget(toxRowLabel_[std::size_t(i)], i, 0);
        toxRows->addWidget(Text1[std::size_t(i)], i, 1);
        toxRows->addWidget(CmdTypGazu[std::size_t(i)], i, 2);
    }

    // A small grid with two rows: the level with its 20,95% button, and the shift with the button
    // that saves.
    frmO2Calibration_Fluvan = Group("frmO2Calibration_Fluvan", "O2 calibration", area);
    txtO2CalLevel = Box(QStringLiteral("txtO2CalLevel"), frmO2Calibration_Fluvan, "-327.68", false);
    txtO2CalibShift = Box(QStringLiteral("txtO2CalibShift"), frmO2Calibration_Fluvan, "-327.68", false);
    btnO2Cal2095 = Button(QStringLiteral("btnO2Cal2095"), QStringLiteral("20,95%"), frmO2Calibration_Fluvan);
    btnO2CalSave = Button(QStringLiteral("btnO2CalSave"), QStringLiteral("Save"), frmO2Calibration_Fluvan);
    auto* o2Calibration = new QGridLayout(frmO2Calibration_Fluvan);
    o2Calibration->addWidget(
        Label(QStringLiteral("lblO2CalLevel"), QStringLiteral("Level"), frmO2Calibration_Fluvan), 0, 0);
    o2Calibration->addWidget(txtO2CalLevel, 0, 1);
    o2Calibration->addWidget(btnO2Cal2095, 0, 2);
    o2Calibration->addWidget(
        Label(QStringLiteral("lblO2CalibShift"), QStringLiteral("Shift"), frmO2Calibration_Fluvan), 1, 0);
    o2Calibration->addWidget(txtO2CalibShift, 1, 1);
    o2Calibration->addWidget(btnO2CalSave, 1, 2);

    Frame8 = Group("Frame8", "Tgas - thermocouple type", area);
    Text5 = Box(QStringLiteral("Text5"), Frame8, "NiCr-Ni (K)");
    // Shows the name of a thermocouple type, so it is aligned like text.
    Text5->setAlignment(Qt::AlignLeft);
    Command12 = Button(QStringLiteral("Command12"), QStringLiteral("Change"), Frame8);
    InRow(Frame8, {Text5, Command12});

    Frame6 = Group("Frame6", "O2 sensor type", area);
    cmbSensorO2 = Named<QComboBox>("cmbSensorO2", Frame6);
    Command4 = Button(QStringLiteral("Command4"), QStringLiteral("Save"), Frame6);
    InRow(Frame6, {cmbSensorO2, Command4});

    frmO2Rounder_Fluvan = Group("frmO2Rounder_Fluvan", "O2 sensor rounder", area);
    chkO2Rounder = Named<QCheckBox>("chkO2Rounder", frmO2Rounder_Fluvan);
    chkO2Rounder->setText(QStringLiteral("HiRes (0.00)"));
    InRow(frmO2Rounder_Fluvan, {chkO2Rounder});

    Frame2 = Group("Frame2", "O2 range", area);
    // Makes the four options exclusive and gives each its position as id, so 0 is 20.95 %, 1 is 25
    // %, 2 is 50 % and 3 is 100 %.
    o2RangeGroup_ = new QButtonGroup(this);
    auto* ranges = new QHBoxLayout(Frame2);
    // The order sets the ids below, so a caption must not be moved without also changing the code
    // that interprets the id.
    const std::array<const char*, 4> rangeCaptions{"20,95%", "25%", "50%", "100%"};
    for (int k = 0; k < 4; ++k) {
        Option70[std::size_t(k)] = Named<QRadioButton>(ElementName("Option70", k), Frame2);
        Option70[std::size_t(k)]->setText(QString::fromLatin1(rangeCaptions[std::size_t(k)]));
        o2RangeGroup_->addButton(Option70[std::size_t(k)], k);
        ranges->addWidget(Option70[std::size_t(k)]);
    }

    Frame4 = Group("Frame4", "General settings", area);
    // Three dashes stand here until a serial number is shown.
    lblSerial = Label(QStringLiteral("lblSerial"), QStringLiteral("---"), Frame4);
    Command16 = Button(QStringLiteral("Command16"), QStringLiteral("Change"), Frame4);
    chbUseVOCSensor = Named<QCheckBox>("chbUseVOCSensor", Frame4);
    chbUseVOCSensor->setText(QStringLiteral("Use VOC sensor"));
    Label17 = Label(QStringLiteral("Label17"), QStringLiteral("Skrośna IR"), Frame4);
    Check3 = Named<QCheckBox>("Check3", Frame4);
    Check3->setText(QStringLiteral("rozsyłaj skrośną"));
    Check2 = Named<QCheckBox>("Check2", Frame4);
    Check2->setText(QStringLiteral("szybkie SPI"));
    // The first row has three cells: caption, number and button. The four controls below each span
    // all three columns, so their long captions do not widen the first one.
    auto* general = new QGridLayout(Frame4);
    general->addWidget(Label(QStringLiteral("Label11"), QStringLiteral("Nr Seryjny:"), Frame4), 0, 0);
    general->addWidget(lblSerial, 0, 1);
    general->addWidget(Command16, 0, 2);
    general->addWidget(chbUseVOCSensor, 1, 0, 1, 3);
    general->addWidget(Label17, 2, 0, 1, 3);
    general->addWidget(Check3, 3, 0, 1, 3);
    general->addWidget(Check2, 4, 0, 1, 3);

    auto* toxColumn = new QVBoxLayout;
    toxColumn->addWidget(Frame5);
    toxColumn->addWidget(frmO2Calibration_Fluvan);
    // The stretch at the end of each column takes the spare height, so the groups stay together at
    // the top even if some are hidden.
    toxColumn->addStretch();
    // The thermocouple on top; O2 kind, resolution and range move up when it is hidden.
    auto* o2Column = new QVBoxLayout;
    o2Column->addWidget(Frame8);
    o2Column->addWidget(Frame6);
    o2Column->addWidget(frmO2Rounder_Fluvan);
    o2Column->addWidget(Frame2);
    o2Column->addStretch();
    auto* generalColumn = new QVBoxLayout;
    generalColumn->addWidget(Frame4);
    generalColumn->addStretch();
    auto* columns = new QHBoxLayout(area);
    columns->setContentsMargins(0, 0, 0, 0);
    columns->addLayout(toxColumn);
    columns->addLayout(o2Column);
    columns->addLayout(generalColumn);
    // Takes the spare width, so the three columns stay together at the left when the table above
    // is wider.
    columns->addStretch();
    return area;
}

// Replaces the design captions by language texts, looked up by object name, so it must run after
// all controls are built. Controls not in the list, such as Frame8, Command3, Command8 and chkCSV,
// are not touched by it.
void frmOrvixCPU_3::ApplyLanguage() {
    using modulewindow::Fixed;
    using modulewindow::Key;
    // Several parts make up one caption, in the order given: Label23_100 takes a key, a fixed
    // space and then the two keys of Label12_1. Label11 gets its colon as a fixed part, so the
    // language text must not bring one.
    std::vector<modulewindow::Caption> table{
        {objectName(), {Key("TxtCpu_001")}},
        {"Frame3", {Key("TxtCpu_002")}},
        {"Label4", {Key("TxtCpu_006")}},
        {"Label22_1", {Key("TxtCpu_024")}},
        {"Label12_1", {Key("TxtCpu_022"), Key("frmAOU_029")}},
        {"Label23_100", {Key("TxtSIR_003"), Fixed(" "), Key("TxtCpu_022"), Key("frmAOU_029")}},
        {"Command11", {Key("Txt_Change")}},
        {"Frame1", {Key("TxtCpu_003")}},
        {"Label15", {Key("TxtCpu_023")}},
        {"Label16", {Key("TxtCpu_021")}},
        {"Frame7", {Key("TxtCpu_012")}},
        {"Label13", {Key("TxtCpu_011")}},
        {"Frame5", {Key("TxtCpu_004")}},
        {"Command12", {Key("Txt_Change")}},
        {"Frame6", {Key("TxtCpu_020")}},
        {"Command4", {Key("Txt_Save")}},
        {"Frame2", {Key("TxtCpu_019")}},
        {"Frame4", {Key("TxtCpu_005")}},
        {"Label11", {Key("TxtCpu_009"), Fixed(":")}},
        {"Command16", {Key("Txt_Change")}},
        {"Label17", {Key("TxtCpu_025")}},
        {"Check3", {Key("TxtCpu_026")}},
        {"Check2", {Key("TxtCpu_027")}},
        {"frmO2Rounder_Fluvan", {Key("txtFluv_009")}},
        {"frmO2Calibration_Fluvan", {Key("txtFluv_010")}},
        {"lblO2CalLevel", {Key("txtFluv_012")}},
        {"lblO2CalibShift", {Key("txtFluv_011")}},
        {"btnO2CalSave", {Key("Txt_Save")}},
        {"Command7", {Key("Txt_Refresh")}},
        {"Command1", {Key("Txt_Close")}},
    };
    // Counted by reference boxes and not by channels, because each box has its own calibrate
    // button, including the second points of channels 1 and 5.
    for (int k = 0; k < cpu3::ReferenceBoxCount; ++k)
        table.push_back({ElementName("cmdKal", k), {Key("TxtMult_005")}});
    // Zeroing exists once per channel, so here the channel count is the bound.
    for (int ch = 0; ch < cpu3::ChannelCount; ++ch) {
        table.push_back({ElementName("cmdZeruj", ch), {Key("Txt_Zero")}});
        table.push_back({ElementName("cmdUsun", ch), {Key("Txt_Del")}});
    }
    // The same channels for which buildSettingsGroups creates gas-type buttons; the two places
    // must agree.
    for (int ch : {2, 3})
        table.push_back({ElementName("CmdTypGazu", ch), {Key("Txt_Change")}});
    modulewindow::ApplyCaptions(*this, table);
}
