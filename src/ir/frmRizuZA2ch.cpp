// The window's controls, their groups, captions and handlers, and what it does as it opens and closes.
#include "ir/frmRizuZA2ch.h"

#include "core/CoreState.h"
#include "core/NumberText.h"
#include "core/SettingsFile.h"
#include "core/StandardBoxes.h"
#include "ir/IrState.h"
#include "ir/IrWindowParts.h"
#include "link/LinkState.h"
#include "modules/WindowCaptions.h"
#include "modules/WindowParts.h"

#include <QCheckBox>
#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>
#include <QVBoxLayout>

namespace {

using modulewindow::Box;
using modulewindow::Button;
using modulewindow::ElementName;
using modulewindow::Group;
using modulewindow::Label;

// Where the state of Check1 is kept between openings: onErrorMessagesBox writes "1" or "0" and the
// constructor reads it back.
const QString OnErrorSection = QStringLiteral("RizuZA");
const QString OnErrorKey = QStringLiteral("OnError");

using irwindow::ChangeButton;
using irwindow::SettingsGroup;

// Serves for short plain literals such as "0" and width samples as well as for object names.
QString name(const char* text) {
    return irwindow::Name(text);
}

} // namespace

// A function-local static is created on first use and shared by all instances of the window, so
// its contents outlast a closed window until resetState is called.
frmRizuZA2ch::State& frmRizuZA2ch::state() {
    static State s;
    return s;
}

// Assigns a default State over the existing object, so references obtained from state() earlier
// stay valid and see the reset values.
void frmRizuZA2ch::resetState() {
    state() = State{};
}

// The three build methods fill the member pointers, so they run before connectHandlers and
// ApplyLanguage, which use them. The settings are read last, just before the periodic reading is
// switched on.
frmRizuZA2ch::frmRizuZA2ch(QWidget* parent)
    : ModuleForm(
          QStringLiteral("frmRizuZA2ch"),
          {2000, 2000, BusyScope::WholeReading, MissingAnswer::NextTick, CloseRule::RefuseWhileReading},
          parent),
      device_(ir::twoChannelIrVariant()) {
    setWindowTitle(QStringLiteral("IR module service"));
    // No layout of this window takes the progress bar, so it is hidden rather than left lying over
    // the other controls.
    progressBar()->hide();

    Check1 = modulewindow::Named<QCheckBox>(name("Check1"), this);
    Check1->setText(QStringLiteral("Disable error messages"));
    chkZapis = modulewindow::Named<QCheckBox>(name("chkZapis"), this);
    chkZapis->setText(QStringLiteral("Results storage"));
    lblVersion = Label(name("lblVersion"), QStringLiteral("---"), this);
    Command7 = Button(name("Command7"), QStringLiteral("Stop"), this);
    Command1 = Button(name("Command1"), QStringLiteral("Close"), this);
    auto* bottom = new QHBoxLayout;
    bottom->addWidget(Check1);
    bottom->addWidget(chkZapis);
    bottom->addWidget(lblVersion);
    bottom->addStretch();
    bottom->addWidget(Command7);
    bottom->addWidget(Command1);

    auto* columns = new QHBoxLayout;
    columns->addWidget(buildSettingsColumn(), 0, Qt::AlignTop);
    columns->addWidget(buildMeasurements(), 0, Qt::AlignTop);
    columns->addWidget(buildGrid(), 0, Qt::AlignTop);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(columns);
    layout->addLayout(bottom);
    layout->setSizeConstraint(QLayout::SetFixedSize);

    connectHandlers();
    ApplyLanguage();
    // The stored text counts as ticked when its leading number is not 0, so "1" ticks the box and
    // "0" does not. The handler is connected to clicked, which setChecked does not emit, so
    // restoring the box does not write the setting back.
    Check1->setChecked(modMain::LeadingNumber(modMain::ReadIniValue(OnErrorSection, OnErrorKey, name("0"))) !=
                       0);
    // The tables and the flag live outside the window and may hold the results of an earlier one.
    // Both are cleared together, before this window reads its settings.
    ir::KasujTabliceKalibracyjne();
    irState().IrCharacteristicRead = false;
    ReadAndShowSettings();
    setReading(true);
}

// The flag belongs to the shared link state, so it would go on suppressing warnings after the
// window is gone. Clearing it here also covers a window destroyed without passing through done().
frmRizuZA2ch::~frmRizuZA2ch() {
    linkState().SuppressAnswerWarning = false;
}

// Builds the left column and stores the boxes and buttons in members as it goes. The widgets are
// parented to the column and the column to the window, so Qt frees them with it.
QWidget* frmRizuZA2ch::buildSettingsColumn() {
    auto* column = new QWidget(this);
    column->setObjectName(name("SettingsColumn"));

    QGroupBox* Frame4 = Group("Frame4", "Sensor type (measured gas)", column);
    Text6 = Box(name("Text6"), Frame4, "C3H6O");
    Text6->setAlignment(Qt::AlignLeft);
    Command9 = ChangeButton("Command9", Frame4);
    auto* gas = new QHBoxLayout(Frame4);
    gas->addWidget(Text6);
    gas->addWidget(Command9);

    // Each entry gives the label's name and caption, the box's name, a sample text and the address
    // of the member that receives the box; the button's member is passed the same way. A new
    // setting therefore needs a member of its own.
    QGroupBox* Frame2 = SettingsGroup("Frame2", "Sensor range",
                                      {{"Label10", "DeltaPPM", "Text4", "65535", &Text4},
                                       {"Label11", "Range", "Text5", "10000ppm", &Text5}},
                                      "Command6", &Command6, column);
    QGroupBox* Frame5 = SettingsGroup("Frame5", "Divider/Rounder/DP",
                                      {{"Label3", "Divider", "Text7", "65535", &Text7},
                                       {"Label5", "Rounder", "Text8", "65535", &Text8},
                                       {"Label17", "Rounder1", "Text8a", "65535", &Text8a},
                                       {"Label7", "DP", "Text11", "255", &Text11},
                                       {"Label18", "Unit", "Text15", "ppm", &Text15}},
                                      "Command10", &Command10, column);
    QGroupBox* Frame8 = SettingsGroup("Frame8", "Zeroing",
                                      {{"Label22", "Zero shift", "txtZeroShift", "65535", &txtZeroShift},
                                       {"Label14", "Zero gas", "txtZeroGas", "6.5535", &txtZeroGas}},
                                      "Command17", &Command17, column);
    // The cast relies on SettingsGroup giving its frame a QGridLayout. The additions use column 3
    // beside the two settings and row 2 below them, so a third setting in this group would need
    // the buttons moved down.
    auto* zeroing = static_cast<QGridLayout*>(Frame8->layout());
    Label16 = Label(name("Label16"), QStringLiteral("---"), Frame8);
    zeroing->addWidget(Label16, 0, 3);
    Label20 = Label(name("Label20"), QStringLiteral("ppm"), Frame8);
    zeroing->addWidget(Label20, 1, 3);
    Command11 = Button(name("Command11"), QStringLiteral("Zeroing"), Frame8);
    Command5 = Button(name("Command5"), QStringLiteral("Remove zero"), Frame8);
    zeroing->addWidget(Command11, 2, 0);
    zeroing->addWidget(Command5, 2, 1);

    auto* layout = new QVBoxLayout(column);
    layout->setContentsMargins(0, 0, 0, 0);
    for (QGroupBox* g : {Frame4, Frame2, Frame5, Frame8})
        layout->addWidget(g);
    // The three corrections and the serial number: a box and its button each.
    const struct {
        const char* frame;
        const char* title;
        const char* box;
        const char* button;
        // The address of the window's member, so that one loop can fill differently named fields.
        QLineEdit** boxField;
        QPushButton** buttonField;
    } rows[] = {
        {"Frame7", "Correction for CO2", "Text12", "Command13", &Text12, &Command13},
        {"Frame1", "Correction for CH4 (SO2 s. only)", "Text16", "Command8", &Text16, &Command8},
        {"Frame6", "Correction for O2 (NO s. only)", "Text3", "Command15", &Text3, &Command15},
        {"Frame10", "Serial no", "Text13", "Command16", &Text13, &Command16},
    };
    // The first entry, for example, creates Frame7 with its box and button and leaves them in
    // Text12 and Command13, which connectHandlers later ties to the CO2 correction. The frames
    // appear in the order of the table.
    for (const auto& r : rows) {
        QGroupBox* frame = Group(r.frame, r.title, column);
        *r.boxField = Box(name(r.box), frame, "-65535");
        *r.buttonField = ChangeButton(r.button, frame);
        auto* row = new QHBoxLayout(frame);
        row->addWidget(*r.boxField);
        row->addWidget(*r.buttonField);
        layout->addWidget(frame);
    }
    // The serial number is typed here too: the file names take it.
    Text13->setReadOnly(false);
    // StrongFocus lets the box be reached both by Tab and by a click, which typing a number into
    // it needs.
    Text13->setFocusPolicy(Qt::StrongFocus);
    // Overrides the width that came from the six-character sample in the loop: the box becomes as
    // wide as nine zeros in its own font plus 12 pixels.
    Text13->setFixedWidth(Text13->fontMetrics().horizontalAdvance(name("000000000")) + 12);
    // Takes up the spare height at the bottom so that the frames stay together at the top.
    layout->addStretch();
    return column;
}

// Row 0 of the grid holds only the heading of the averaging column, rows 1 to 6 the measured
// values and row 7 the two buttons.
QGroupBox* frmRizuZA2ch::buildMeasurements() {
    QGroupBox* Frame3 = Group("Frame3", "Measurements", this);
    auto* grid = new QGridLayout(Frame3);
    // The enumerators are used directly as grid column numbers, so their order is the order on
    // screen, from 0 for the name to 4 for the averaging time.
    enum Column { NameColumn, ValueColumn, UnitColumn, ChangeColumn, AveragingColumn };
    const char* widest = "-8 388 608";
    // Places one measurement and returns its box so the caller can keep it in a member. The labels
    // are created by the caller; a null unit or change label leaves that cell empty, as the two
    // temperature rows do for the change column.
    const auto row = [&](int r, QLabel* label, const char* boxName, QLabel* unit, QLabel* change) {
        QLineEdit* box = Box(name(boxName), Frame3, widest);
        grid->addWidget(label, r, NameColumn);
        grid->addWidget(box, r, ValueColumn);
        if (unit)
            grid->addWidget(unit, r, UnitColumn);
        if (change)
            grid->addWidget(change, r, ChangeColumn);
        return box;
    };
    const QString microvolts = QStringLiteral("uV");
    // These three are created ahead of the rows because they are passed in as their change labels,
    // and they are kept in members so that their text can be updated later.
    Label9 = Label(name("Label9"), QStringLiteral("0"), Frame3);
    Label36 = Label(name("Label36"), QStringLiteral("0"), Frame3);
    Label19 = Label(name("Label19"), QStringLiteral("0"), Frame3);
    Text1 = row(1, Label(name("Label21"), QStringLiteral("Ch1"), Frame3), "Text1",
                Label(name("Label23"), microvolts, Frame3), Label9);
    Text18 = row(2, Label(name("Label1"), QStringLiteral("Normalised"), Frame3), "Text18",
                 Label(name("Label35"), microvolts, Frame3), Label36);
    Text19 = row(3, Label(name("Label33"), QStringLiteral("Ch2"), Frame3), "Text19",
                 Label(name("Label24"), microvolts, Frame3), Label19);
    Text17 = row(4, Label(name("Label32"), QStringLiteral("Temperature sensor"), Frame3), "Text17",
                 Label(name("Label37"), microvolts, Frame3), nullptr);
    Text14 = row(5, Label(name("Label34"), QStringLiteral("Temperature"), Frame3), "Text14",
                 Label(name("Label38"), QStringLiteral("°C"), Frame3), nullptr);
    // Kept in a member, unlike the other unit labels, which are created in place and reached only
    // by object name.
    Label6 = Label(name("Label6"), QStringLiteral("ppm"), Frame3);
    Text10 =
        row(6, Label(name("Label4"), QStringLiteral("Concentration"), Frame3), "Text10", Label6, nullptr);

    grid->addWidget(Label(name("Label25"), QStringLiteral("AVRTime"), Frame3), 0, AveragingColumn);
    const std::array<int, 3> averagingRows{1, 3, 5}; // Ch1, Ch2, temperature
    // The numbers that go into the object names, not positions in the array. For k = 2 the box is
    // stored in Text9[2], named with index 9 and placed in row 5 beside the temperature. Both
    // arrays have three entries, so Text9 must not be longer than that.
    const std::array<int, 3> channels{0, 1, 9};
    for (std::size_t k = 0; k < Text9.size(); ++k) {
        Text9[k] = Box(ElementName("Text9", channels[k]), Frame3, "255");
        grid->addWidget(Text9[k], averagingRows[k], AveragingColumn);
    }
    Command12 = ChangeButton("Command12", Frame3);
    grid->addWidget(Command12, 6, AveragingColumn);
    Command19 = Button(name("Command19"), QStringLiteral("NTC calibration"), Frame3);
    Command20 = Button(name("Command20"), QStringLiteral("Dryft"), Frame3);
    // The two buttons share row 7: the first spans columns 0 and 1, the second columns 2 to 4.
    grid->addWidget(Command19, 7, NameColumn, 1, 2);
    grid->addWidget(Command20, 7, UnitColumn, 1, 3);
    return Frame3;
}

// Rows 0 and 1 are headings, the calibration points follow from row 2, and the fit options and the
// buttons take the two rows below the last point.
QGroupBox* frmRizuZA2ch::buildGrid() {
    QGroupBox* Frame9 = Group("Frame9", "Multipoint calibration", this);
    auto* grid = new QGridLayout(Frame9);
    enum Column { TickColumn, ConcentrationColumn, Ch1Column, Ch2Column, CaptureColumn };
    grid->addWidget(Label(name("Label12_1"), QStringLiteral("Reference gas"), Frame9), 0,
                    ConcentrationColumn);
    grid->addWidget(Label(name("Label2"), QStringLiteral("Signal"), Frame9), 0, Ch1Column, 1, 2);
    lblJedn1 = Label(ElementName("lblJedn", 1), QStringLiteral("ppm"), Frame9);
    grid->addWidget(lblJedn1, 1, ConcentrationColumn);
    grid->addWidget(Label(ElementName("lblJedn", 12), QStringLiteral("uV(Ch1)"), Frame9), 1, Ch1Column);
    grid->addWidget(Label(ElementName("lblJedn", 0), QStringLiteral("uV(Ch2)"), Frame9), 1, Ch2Column);
    // Points are numbered from 1 in names, captions and handlers, while rows_ is indexed from 0.
    // Point 1 is thus rows_[0], its tick box is named with index 1, and it sits in grid row 2
    // under the two heading rows.
    for (int i = 1; i <= ir::CalRows; ++i) {
        GridRow& r = rows_[std::size_t(i - 1)];
        r.tick = modulewindow::Named<QCheckBox>(ElementName("Check2", i), Frame9);
        r.tick->setText(QString::number(i));
        r.concentration = Box(ElementName("txtStezenie", i), Frame9, "10000.0000", false);
        r.ch1 = Box(ElementName("Text2", i), Frame9, "-8 388 608", false);
        r.ch2 = Box(ElementName("Text21", i), Frame9, "-8 388 608", false);
        r.capture = Button(ElementName("cmdKalibruj", i), QStringLiteral("Capture"), Frame9);
        const int row = i + 1;
        grid->addWidget(r.tick, row, TickColumn);
        grid->addWidget(r.concentration, row, ConcentrationColumn);
        grid->addWidget(r.ch1, row, Ch1Column);
        grid->addWidget(r.ch2, row, Ch2Column);
        grid->addWidget(r.capture, row, CaptureColumn);
    }
    // The position in this array is the index of Option2 and also the value grid() passes on as
    // the approximation: 0 for linear, 1 for non-linear.
    const std::array<const char*, 2> fits{"Linear approx.", "Non-linear approx."};
    for (int k = 0; k < 2; ++k) {
        Option2[std::size_t(k)] = modulewindow::Named<QRadioButton>(ElementName("Option2", k), Frame9);
        Option2[std::size_t(k)]->setText(name(fits[std::size_t(k)]));
    }
    // Radio buttons with the same parent exclude each other, so ticking this one is enough to
    // select non-linear as the starting choice.
    Option2[1]->setChecked(true);
    // Starts empty; showPointCount fills it with the number of points.
    Label13 = Label(name("Label13"), QString(), Frame9);
    auto* fit = new QHBoxLayout;
    fit->addWidget(Option2[0]);
    fit->addWidget(Option2[1]);
    fit->addStretch();
    fit->addWidget(Label13);
    // The last point is in row CalRows + 1, so this is the first free row. The span of
    // CaptureColumn + 1 covers all five columns.
    const int below = ir::CalRows + 2;
    grid->addLayout(fit, below, TickColumn, 1, CaptureColumn + 1);

    Command2 = Button(name("Command2"), QStringLiteral("Enter hypothetical data"), Frame9);
    Command3 = Button(name("Command3"), QStringLiteral("Read cal. points"), Frame9);
    Command14 = Button(name("Command14"), QStringLiteral("Read factory"), Frame9);
    Command4 = Button(name("Command4"), QStringLiteral("CALIBRATE"), Frame9);
    Command18 = Button(name("Command18"), QStringLiteral("Chart"), Frame9);
    auto* buttons = new QHBoxLayout;
    for (QPushButton* b : {Command2, Command3, Command14, Command4, Command18})
        buttons->addWidget(b);
    grid->addLayout(buttons, below + 1, TickColumn, 1, CaptureColumn + 1);
    return Frame9;
}

// Dereferences the controls, so it must run after all three build methods.
void frmRizuZA2ch::connectHandlers() {
    // A single filter object serves every point box. The window is its parent, so it lives as long
    // as the boxes that use it.
    auto* selectAll = new irwindow::SelectAllOnFocus(this);
    for (int i = 1; i <= ir::CalRows; ++i) {
        const GridRow& r = rows_[std::size_t(i - 1)];
        for (QLineEdit* box : {r.concentration, r.ch1, r.ch2})
            box->installEventFilter(selectAll);
        // Uses clicked rather than toggled because showGrid sets the ticks from code: setChecked
        // does not emit clicked, so refilling the grid does not run onRowTicked and move the
        // focus. The row number is captured by value, as i changes with the loop.
        connect(r.tick, &QCheckBox::clicked, this, [this, i] { onRowTicked(i); });
        connect(r.capture, &QPushButton::clicked, this, [this, i] { onCapture(i); });
    }
    connect(Command2, &QPushButton::clicked, this, &frmRizuZA2ch::onHypotheticalData);
    // The user and factory buttons share one handler and differ only in the point set they ask
    // for.
    connect(Command3, &QPushButton::clicked, this, [this] { onReadPoints(ir::PointSet::User); });
    connect(Command14, &QPushButton::clicked, this, [this] { onReadPoints(ir::PointSet::Factory); });
    connect(Command4, &QPushButton::clicked, this, &frmRizuZA2ch::onCalibrate);
    connect(Command18, &QPushButton::clicked, this, &frmRizuZA2ch::onChart);
    connect(Command11, &QPushButton::clicked, this, &frmRizuZA2ch::onZeroing);
    connect(Command5, &QPushButton::clicked, this, &frmRizuZA2ch::onRemoveZero);
    connect(Command13, &QPushButton::clicked, this, [this] { onCorrection(ir::Correction::Co2); });
    connect(Command8, &QPushButton::clicked, this, [this] { onCorrection(ir::Correction::Ch4); });
    connect(Command15, &QPushButton::clicked, this, [this] { onCorrection(ir::Correction::O2); });
    connect(Command12, &QPushButton::clicked, this, &frmRizuZA2ch::onAveragingTimes);
    connect(Command16, &QPushButton::clicked, this, &frmRizuZA2ch::onSerialNumber);
    connect(Command9, &QPushButton::clicked, this, &frmRizuZA2ch::onGasType);
    connect(Command6, &QPushButton::clicked, this, &frmRizuZA2ch::onRange);
    connect(Command10, &QPushButton::clicked, this, &frmRizuZA2ch::onDivider);
    connect(Command17, &QPushButton::clicked, this, &frmRizuZA2ch::onZeroShift);
    // The NTC and drift dialogs come later.
    for (QPushButton* later : {Command19, Command20})
        connect(later, &QPushButton::clicked, this, [] { modMain::ShowNotImplemented(); });
    connect(Check1, &QCheckBox::clicked, this, &frmRizuZA2ch::onErrorMessagesBox);
    // Connected to toggled, so a change made from code reaches RecordingOn just as a click does.
    connect(chkZapis, &QCheckBox::toggled, this, [](bool on) { coreState().RecordingOn = on; });
    connect(Command7, &QPushButton::clicked, this, &frmRizuZA2ch::Command7_Click);
    connect(Command1, &QPushButton::clicked, this, &frmRizuZA2ch::close);
}

// Captions are tied to controls by object name, so a name changed in a build method has to be
// changed here too. The capture buttons' tooltips are not part of the table and are set separately
// at the end.
void frmRizuZA2ch::ApplyLanguage() {
    using modulewindow::Fixed;
    using modulewindow::Key;
    // The first entry is the window's own title. A caption may consist of several parts: the
    // signal headings combine two translated texts with the fixed channel mark, "(Ch1)" or
    // "(Ch2)".
    std::vector<modulewindow::Caption> table{
        {objectName(), {Key("TxtSIR_001")}},
        {"Label12_1", {Key("TxtSIR_002")}},
        {"Label2", {Key("TxtSIR_003")}},
        {"Command2", {Key("TxtSIR_004")}},
        {"Command3", {Key("TxtSIR_005")}},
        {"Command4", {Key("TxtSIR_006")}},
        {"Command18", {Key("TxtSIR_007")}},
        {"Frame3", {Key("TxtSIR_008")}},
        {"Frame9", {Key("TxtSIR_014")}},
        {"Frame8", {Key("TxtSIR_010")}},
        {"Command11", {Key("Txt_Zero")}},
        {"Frame1", {Key("TxtSIR_011")}},
        {"Frame4", {Key("TxtSIR_012")}},
        {"Frame2", {Key("TxtSIR_013")}},
        {"Command5", {Key("Txt_Del")}},
        {"chkZapis", {Key("TxtSIR_015")}},
        {"Command14", {Key("TxtSIR_017")}},
        {"Option2_0", {Key("TxtSIR_018")}},
        {"Option2_1", {Key("TxtSIR_019")}},
        {"Frame5", {Key("TxtSIR_021")}},
        {"Label3", {Key("TxtSIR_022")}},
        {"Label5", {Key("TxtSIR_023")}},
        {"Label17", {Key("TxtSIR_024")}},
        {"Label7", {Key("TxtSIR_025")}},
        {"Label18", {Key("TxtSIR_026")}},
        {"Frame10", {Key("TxtMsg_062")}},
        {"Command7", {Key("Txt_Halt")}},
        {"Command1", {Key("Txt_Close")}},
        {"Check1", {Key("TxtSIR_039")}},
        {"Command19", {Key("TxtSIR_040")}},
        {"Command20", {Key("TxtSIR_041")}},
        {"Label32", {Key("TxtSIR_042")}},
        {"Label34", {Key("TxtSIR_043")}},
        {"Label1", {Key("TxtSIR_044")}},
        {"Label25", {Key("TxtCpu_024")}},
        {"Label22", {Key("TxtSIR_045")}},
        {"Label14", {Key("TxtSIR_046")}},
        {"Frame6", {Key("TxtSIR_047")}},
        {"Frame7", {Key("TxtSIR_048")}},
        {"lblJedn_12", {Key("TxtCpu_022"), Key("frmRel_019"), Fixed("(Ch1)")}},
        {"lblJedn_0", {Key("TxtCpu_022"), Key("frmRel_019"), Fixed("(Ch2)")}},
    };
    // These buttons all carry the same word, so they are added in a loop; a new change button has
    // to be listed here to be translated.
    for (const char* change : {"Command6", "Command8", "Command9", "Command10", "Command12", "Command13",
                               "Command15", "Command16", "Command17"})
        table.push_back({name(change), {Key("Txt_Change")}});
    // The microvolt labels beside the measured signals. Label36 is missing from the list because
    // it shows a change, not a unit.
    for (const char* microvolts : {"Label23", "Label24", "Label35", "Label37"})
        table.push_back({name(microvolts), {Key("TxtCpu_022"), Key("frmRel_019")}});
    // Runs from 1 to CalRows to match the names given to the capture buttons in buildGrid.
    for (int i = 1; i <= ir::CalRows; ++i)
        table.push_back({ElementName("cmdKalibruj", i), {Key("Txt_Catch")}});
    modulewindow::ApplyCaptions(*this, table);
    const QString tip = modulewindow::Text("TxtSIR_016");
    for (const GridRow& r : rows_)
        r.capture->setToolTip(tip);
}

// Restores the warnings before the base class deals with the closing, so they are already enabled
// again while it runs.
void frmRizuZA2ch::done(int result) {
    // The box disables the messages of this window's reading only.
    linkState().SuppressAnswerWarning = false;
    ModuleForm::done(result);
}

// Only stores the choice for the next opening. The argument is the box's state after the click, so
// ticking it saves "1".
void frmRizuZA2ch::onErrorMessagesBox(bool disabled) {
    modMain::SaveIniValue(OnErrorSection, OnErrorKey, disabled ? name("1") : name("0"));
}
