// The window's controls, their groups, captions and handlers, and what it does as it opens and closes.
#include "ir/newer/frmRizuZA2ch_lumen.h"

#include "core/AppState.h"
#include "core/CoreState.h"
#include "core/Prompter.h"
#include "core/SettingsFile.h"
#include "core/StandardBoxes.h"
#include "core/Twips.h"
#include "ir/common/IrWindowParts.h"
#include "ir/compensation/frmDryftTermiczny.h"
#include "ir/compensation/frmPressAtm.h"
#include "ir/compensation/frmRizuZANTCCalib.h"
#include "ir/engine/IrState.h"
#include "link/Commands.h"
#include "link/LinkState.h"
#include "modules/base/WindowCaptions.h"
#include "modules/base/WindowParts.h"

#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QTabWidget>
#include <QTimer>
#include <QVBoxLayout>

namespace {

using irwindow::Name;
using modulewindow::Box;
using modulewindow::Button;
using modulewindow::ElementName;
using modulewindow::Group;
using modulewindow::Label;

// Position is kept in the settings file in twips, not pixels. closing() writes these two keys and
// placeAsLastTime() reads them, so both must go on using the same names and the same unit.
const QString PositionSection = QStringLiteral("StartUpPosition");
const QString LeftKey = QStringLiteral("frmRizuZA2ch_lumenLeft");
const QString TopKey = QStringLiteral("frmRizuZA2ch_lumenTop");

using irwindow::ChangeButton;
using irwindow::SettingsGroup;

} // namespace

// The order here matters. The builders create the controls, the two connect methods use the
// pointers the builders filled, and ApplyLanguage() finds the controls by name. Only then does the
// window talk to the module, because ReadAndShowSettings() writes into boxes that must already
// exist.
frmRizuZA2ch_lumen::frmRizuZA2ch_lumen(QWidget* parent)
    : ModuleForm(QStringLiteral("frmRizuZA2ch_lumen"),
                 {2000, 2000, BusyScope::WholeReading, MissingAnswer::StopReading, CloseRule::StopAndAwait},
                 parent) {
    setWindowTitle(QStringLiteral("IR module service"));
    // Esc stops the reading, and closes the stopped window.
    setEscapeButtons({"Command7", "Command1"});
    // The bar belongs to the base window; buildControlsColumn() later moves it into the regulation
    // group.
    progressBar()->hide();

    // Fifteen steps from empty to full; the bar starts hidden, although it already has its place
    // in the bottom row.
    barOnLine = modulewindow::Named<QProgressBar>("barOnLine", this);
    barOnLine->setRange(0, 15);
    barOnLine->hide();
    chkZapis = modulewindow::Named<QCheckBox>("chkZapis", this);
    chkZapis->setText(QStringLiteral("Results storage"));
    lblVersion = Label(Name("lblVersion"), QStringLiteral("---"), this);
    Command7 = Button(Name("Command7"), QStringLiteral("Stop"), this);
    Command1 = Button(Name("Command1"), QStringLiteral("Close"), this);
    auto* bottom = new QHBoxLayout;
    // The element type is spelled out because a braced list of different pointer types gives the
    // loop no common type to deduce.
    for (QWidget* w : std::initializer_list<QWidget*>{barOnLine, chkZapis, lblVersion})
        bottom->addWidget(w);
    // The stretch takes the spare width, which pushes Stop and Close to the right edge.
    bottom->addStretch();
    bottom->addWidget(Command7);
    bottom->addWidget(Command1);

    // The settings share one place on two pages, so that the window fits a 1366 x 768 screen.
    auto* settings = modulewindow::Named<QTabWidget>("tabSettings", this);
    // Both pages are first created as children of the window; addTab() then takes them over, so
    // the tab widget owns them.
    settings->addTab(buildSettingsColumn(), QStringLiteral("Sensor"));
    settings->addTab(buildControlsColumn(), QStringLiteral("Corrections and module"));
    auto* columns = new QHBoxLayout;
    columns->addWidget(settings, 0, Qt::AlignTop);
    columns->addWidget(buildMeasurements(), 0, Qt::AlignTop);
    columns->addWidget(buildGrid(), 0, Qt::AlignTop);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(columns);
    layout->addLayout(bottom);
    // The window takes exactly the size its layout asks for and the user cannot resize it. It
    // therefore grows or shrinks by itself when ApplyLanguage() puts in longer or shorter
    // captions.
    layout->setSizeConstraint(QLayout::SetFixedSize);

    // Both calls must follow every builder: a control pointer that is still null would leave its
    // signal unconnected, with no more than a run-time warning from Qt.
    connectHandlers();
    connectControls();
    ApplyLanguage();
    // The stored position is applied before any exchange with the module, so message boxes raised
    // during the opening come up with the window already placed.
    placeAsLastTime();

    // Opening: a box for each step that found no module.
    warnIfNoAnswer();
    // The check before this line looks at the flag left by earlier traffic, the one after it at
    // the flag as this command left it. No box ends the opening: with no module connected the
    // remaining steps still run, and several boxes can follow one another.
    modRozkazy::SendControlCode(0);
    warnIfNoAnswer();
    ir::KasujTabliceKalibracyjne();
    // This flag sits in the shared IR state, which outlives a single window, so each opening has
    // to lower it anew together with clearing the tables.
    irState().IrCharacteristicRead = false;
    warnIfNoAnswer();
    ReadAndShowSettings();
    warnIfNoAnswer();
    // Reading is switched on last, once the settings have been read and shown, so that live passes
    // do not start over empty boxes.
    setReading(true);
    warnIfNoAnswer();
}

// Looks only at the shared flag: it neither clears it nor stops the caller, so two calls with no
// traffic between them can show the same box twice.
void frmRizuZA2ch_lumen::warnIfNoAnswer() {
    if (linkState().NoAnswer)
        prompter().message(Prompter::Icon::None, modMain::DefaultTitle(), QStringLiteral("brak komunikacji"),
                           Prompter::Buttons::Ok);
}

// Must run after the constructor has set up the window and uses the same keys as closing(). On a
// first start neither key exists, both default to "0", and the window goes to the top left corner.
void frmRizuZA2ch_lumen::placeAsLastTime() {
    const auto twips = [](const QString& key) {
        // Goes through a float so that a stored fraction is accepted: "1500.75" becomes 1500,
        // while toInt() would reject the whole text. Text that is no number gives 0.
        return int(modMain::ReadIniValue(PositionSection, key, QStringLiteral("0")).trimmed().toFloat());
    };
    move(TwipsToPixels(twips(LeftKey)), TwipsToPixels(twips(TopKey)));
}

// Stores the position in twips, the unit placeAsLastTime() expects, and hands over both
// coordinates in one call so that left and top belong to the same moment.
void frmRizuZA2ch_lumen::closing() {
    modMain::SaveIniValues(PositionSection, {{LeftKey, QString::number(PixelsToTwips(x()))},
                                             {TopKey, QString::number(PixelsToTwips(y()))}});
}

// Builds the "Sensor" page. The captions given here are the starting ones; ApplyLanguage() later
// replaces those whose object names stand in its table. The sample texts such as "65535" are the
// widest a box has to show.
QWidget* frmRizuZA2ch_lumen::buildSettingsColumn() {
    auto* column = new QWidget(this);
    QGroupBox* Frame4 = Group("Frame4", "Sensor type (measured gas)", column);
    Text6 = Box(Name("Text6"), Frame4, "C3H6O");
    Command9 = ChangeButton("Command9", Frame4);
    modulewindow::InRow(Frame4, {Text6, Command9});
    QGroupBox* Frame2 = SettingsGroup(
        "Frame2", "Sensor range",
        {{"Label4", "DeltaPPM", "Text4", "65535", &Text4}, {"Label1", "Range", "Text5", "10000ppm", &Text5}},
        "Command6", &Command6, column);
    // Each row gives the label's name and caption, the box's name and widest text, and the address
    // of the field that receives the box. The fields, and Command10 through its own address, are
    // set by the time the call returns, which connectHandlers() relies on.
    QGroupBox* Frame5 = SettingsGroup("Frame5", "Divider/Rounder/DP",
                                      {{"Label3", "Divider", "Text7", "65535", &Text7},
                                       {"Label5", "Rounder", "Text8", "65535", &Text8},
                                       {"Label17", "Rounder1", "Text8a", "65535", &Text8a},
                                       {"Label18", "DP", "Text11", "255", &Text11},
                                       {"Label7", "Unit", "Text15", "ppm", &Text15}},
                                      "Command10", &Command10, column);
    QGroupBox* Frame8 = SettingsGroup("Frame8", "Zeroing",
                                      {{"Label22", "Zero shift", "txtZeroShift", "65535", &txtZeroShift},
                                       {"Label14", "Zero gas", "txtZeroGas", "6.5535", &txtZeroGas}},
                                      "Command17", &Command17, column);
    // The cast is unchecked: it holds only as long as SettingsGroup() lays its group out in a
    // QGridLayout. The same assumption is made in buildCorrections().
    auto* zeroing = static_cast<QGridLayout*>(Frame8->layout());
    Label16 = Label(Name("Label16"), QStringLiteral("---"), Frame8);
    Label20 = Label(Name("Label20"), QStringLiteral("ppm"), Frame8);
    Command11 = Button(Name("Command11"), QStringLiteral("Zeroing"), Frame8);
    Command5 = Button(Name("Command5"), QStringLiteral("Remove zero"), Frame8);
    // The group has two setting rows, 0 and 1, so the labels go beside them in column 3 and the
    // two zeroing buttons into row 2 below.
    zeroing->addWidget(Label16, 0, 3);
    zeroing->addWidget(Label20, 1, 3);
    zeroing->addWidget(Command11, 2, 0);
    zeroing->addWidget(Command5, 2, 1);
    auto* layout = new QVBoxLayout(column);
    layout->setContentsMargins(4, 4, 4, 4);
    for (QGroupBox* g : {Frame4, Frame2, Frame5, Frame8})
        layout->addWidget(g);
    // Spare height collects below the groups, so they stay together at the top when the other page
    // is the taller one.
    layout->addStretch();
    return column;
}

QGroupBox* frmRizuZA2ch_lumen::buildCorrections(QWidget* parent) {
    // No common change button is asked for, hence the two null pointers: each gas is entered and
    // written on its own. The label numbers do not follow the rows, as Label13_3 stands in row 0
    // and Label13_2 in row 1, so captions have to be matched by name.
    QGroupBox* Frame7 = SettingsGroup("Frame7", "Corrections",
                                      {{"Label13_3", "CO2", "Text12", "-65535", &Text12},
                                       {"Label13_2", "CH4", "Text16", "-65535", &Text16},
                                       {"Label13_4", "O2", "Text3", "-65535", &Text3}},
                                      nullptr, nullptr, parent);
    auto* corrections = static_cast<QGridLayout*>(Frame7->layout());
    Command13 = ChangeButton("Command13", Frame7);
    Command8 = ChangeButton("Command8", Frame7);
    Command15 = ChangeButton("Command15", Frame7);
    // The button's row must match the gas of that row and the number connectControls() passes on:
    // row 0 is CO2 and onCorrection(0), row 1 CH4 and onCorrection(1), row 2 O2 and
    // onCorrection(2).
    corrections->addWidget(Command13, 0, 2);
    corrections->addWidget(Command8, 1, 2);
    corrections->addWidget(Command15, 2, 2);
    return Frame7;
}

// Builds the "Corrections and module" page. Unlike the sensor settings, the regulation and lamp
// values are typed straight into their boxes, and the handlers in connectControls() take the text
// from there.
QWidget* frmRizuZA2ch_lumen::buildControlsColumn() {
    auto* column = new QWidget(this);
    QGroupBox* Frame11 = Group("Frame11", "ARW regulation", column);
    auto* arw = new QGridLayout(Frame11);
    arw->addWidget(Label(Name("Label8_9"), QStringLiteral("base"), Frame11), 0, 1);
    arw->addWidget(Label(Name("Label8_10"), QStringLiteral("auxiliary"), Frame11), 0, 2);
    arw->addWidget(Label(Name("Label13_1"), QStringLiteral("Potentiometer"), Frame11), 1, 0);
    arw->addWidget(Label(Name("Label13_0"), QStringLiteral("Amplitude"), Frame11), 2, 0);
    // Index 0 is the base channel and 1 the auxiliary one. Column 0 holds the row captions, so
    // element k goes into column k + 1: the auxiliary potentiometer, k = 1, lands in column 2
    // under "auxiliary".
    for (int k = 0; k < 2; ++k) {
        txtPote[std::size_t(k)] = Box(ElementName("txtPote", k), Frame11, "255", false);
        txtAmpli[std::size_t(k)] = Box(ElementName("txtAmpli", k), Frame11, "-8388608", false);
        Command22[std::size_t(k)] = Button(ElementName("Command22", k), QStringLiteral("Set"), Frame11);
        arw->addWidget(txtPote[std::size_t(k)], 1, k + 1);
        arw->addWidget(txtAmpli[std::size_t(k)], 2, k + 1);
        arw->addWidget(Command22[std::size_t(k)], 3, k + 1);
    }
    // One button serves both potentiometers, since they are written as a pair, whereas each
    // amplitude has its own Command22.
    Command21 = Button(Name("Command21"), QStringLiteral("Set"), Frame11);
    arw->addWidget(Command21, 1, 3);
    // The regulation countdown's bar is the module window's own ProgressBar1.
    ProgressBar1 = progressBar();
    // setParent() takes the bar out of its former place and hides it. Since the base keeps its
    // pointer, anything done through progressBar() from now on appears inside this group.
    ProgressBar1->setParent(Frame11);
    // ZapiszNastAmplitudy() starts the bar at 0 and the countdown at 4; a longer countdown would
    // need this range widened with it.
    ProgressBar1->setRange(0, 5);
    ProgressBar1->hide();
    arw->addWidget(ProgressBar1, 4, 0, 1, 4);

    QGroupBox* Frame12 = Group("Frame12", "Lamp Settings", column);
    auto* lamp = new QGridLayout(Frame12);
    // Each entry carries the addresses of two member pointers, so the loop below both creates the
    // controls and fills the fields. A further lamp setting also needs its own connection in
    // connectControls().
    const struct {
        const char* box;
        const char* button;
        const char* caption;
        QLineEdit** boxField;
        QPushButton** buttonField;
    } lampRows[] = {{"txtDAC", "Command23", "Set DAC", &txtDAC, &Command23},
                    {"txtFreq", "Command26", "Set f[Hz]", &txtFreq, &Command26},
                    {"txtWyp", "Command27", "Set Width", &txtWyp, &Command27}};
    int row = 0;
    for (const auto& r : lampRows) {
        *r.boxField = Box(Name(r.box), Frame12, "4095", false);
        *r.buttonField = Button(Name(r.button), Name(r.caption), Frame12);
        lamp->addWidget(*r.boxField, row, 0);
        lamp->addWidget(*r.buttonField, row, 1);
        ++row;
    }

    QGroupBox* Frame10 = Group("Frame10", "Serial no", column);
    Text13 = Box(Name("Text13"), Frame10, "000000000", false);
    Command16 = ChangeButton("Command16", Frame10);
    Command24 = Button(Name("Command24"), QStringLiteral("00-00-0000"), Frame10);
    // The caption of Command24 is only a placeholder in the shape of a date; clicking the button
    // leads to onDate().
    modulewindow::InRow(Frame10, {Text13, Command16, Command24});
    QGroupBox* Frame13 = Group("Frame13", "Atmospheric pressure", column);
    Text25 = Box(Name("Text25"), Frame13, "1013.2");
    Command28 = ChangeButton("Command28", Frame13);
    modulewindow::InRow(Frame13, {Text25, Command28});

    auto* layout = new QVBoxLayout(column);
    layout->setContentsMargins(4, 4, 4, 4);
    // The corrections group is built inside this list, which is also the order on the page:
    // corrections come first, the pressure last.
    for (QGroupBox* g : {buildCorrections(column), Frame11, Frame12, Frame10, Frame13})
        layout->addWidget(g);
    layout->addStretch();
    return column;
}

// Lays out the live values in rows 1 to 10 under a heading row 0. Column 0 holds the caption, 1
// the value, 2 an optional label and 3 the averaging times.
QGroupBox* frmRizuZA2ch_lumen::buildMeasurements() {
    QGroupBox* Frame3 = Group("Frame3", "Measurements", this);
    auto* grid = new QGridLayout(Frame3);
    const char* widest = "-8 388 608";
    // Builds one row and returns its box. The caption label is named after the box, for instance
    // "Text1_Label"; these names are not in the table of ApplyLanguage(), so captions such as
    // "Ch1" stay as written here.
    const auto row = [&](int r, const char* caption, const char* boxName, QLabel* second) {
        QLineEdit* box = Box(Name(boxName), Frame3, widest);
        grid->addWidget(Label(Name(boxName) + QStringLiteral("_Label"), Name(caption), Frame3), r, 0);
        grid->addWidget(box, r, 1);
        if (second)
            grid->addWidget(second, r, 2);
        return box;
    };
    Label9 = Label(Name("Label9"), QStringLiteral("0"), Frame3);
    Label19 = Label(Name("Label19"), QStringLiteral("0"), Frame3);
    Label36 = Label(Name("Label36"), QStringLiteral("0"), Frame3);
    Label6 = Label(Name("Label6"), QStringLiteral("ppm"), Frame3);
    grid->addWidget(Label(Name("Label25"), QStringLiteral("AVRTime"), Frame3), 0, 3);
    Text1 = row(1, "Ch1", "Text1", Label9);
    Text19 = row(2, "Ch2", "Text19", Label19);
    Text18 = row(3, "Normalised", "Text18", Label36);
    // Unlike the labels in the three rows above, which start as a number, this one holds the unit
    // of the concentration.
    Text10 = row(4, "Concentration", "Text10", Label6);
    Text17 = row(5, "NTC1", "Text17", nullptr);
    Text14 = row(6, "T1 [°C]", "Text14", nullptr);
    Text20 = row(7, "NTC2", "Text20", nullptr);
    Text22 = row(8, "T2 [°C]", "Text22", nullptr);
    Text23 = row(9, "Sin1", "Text23", nullptr);
    Text24 = row(10, "Sin2", "Text24", nullptr);
    // Channels 0..3: Ch1, Ch2, NTC1, NTC2.
    const std::array<int, 4> channelRows{1, 2, 5, 7};
    for (int k = 0; k < 4; ++k) {
        Text9[std::size_t(k)] = Box(ElementName("Text9", k), Frame3, "255");
        grid->addWidget(Text9[std::size_t(k)], channelRows[std::size_t(k)], 3);
    }
    Command12 = ChangeButton("Command12", Frame3);
    // Row 8 is the first free one in column 3 below the last averaging time, that of NTC2 in row
    // 7.
    grid->addWidget(Command12, 8, 3);
    Command19 = Button(Name("Command19"), QStringLiteral("NTC calibration"), Frame3);
    Command20 = Button(Name("Command20"), QStringLiteral("Dryft"), Frame3);
    grid->addWidget(Command19, 11, 0, 1, 2);
    grid->addWidget(Command20, 11, 2, 1, 2);
    return Frame3;
}

// Builds the calibration points. Object names count from 1 while rows_ counts from 0, and two
// heading rows stand above the points.
QGroupBox* frmRizuZA2ch_lumen::buildGrid() {
    QGroupBox* Frame9 = Group("Frame9", "Multipoint calibration", this);
    auto* grid = new QGridLayout(Frame9);
    grid->addWidget(Label(Name("Label12_1"), QStringLiteral("Reference gas"), Frame9), 0, 1);
    grid->addWidget(Label(Name("Label2"), QStringLiteral("Signal"), Frame9), 0, 2, 1, 2);
    // Only this unit label is kept in a field; the two signal headings beside it are fixed
    // microvolt texts.
    lblJedn1 = Label(ElementName("lblJedn", 1), QStringLiteral("[ppm]"), Frame9);
    grid->addWidget(lblJedn1, 1, 1);
    grid->addWidget(Label(ElementName("lblJedn", 12), QStringLiteral("uV(Ch1)"), Frame9), 1, 2);
    grid->addWidget(Label(ElementName("lblJedn", 0), QStringLiteral("uV(Ch2)"), Frame9), 1, 3);
    for (int i = 1; i <= ir::CalRows; ++i) {
        // Point i uses rows_[i - 1] and layout row i + 1: the first point is rows_[0] in layout
        // row 2. rows_ has 11 places, so ir::CalRows must not exceed 11.
        GridRow& r = rows_[std::size_t(i - 1)];
        r.tick = modulewindow::Named<QCheckBox>(ElementName("Check2", i), Frame9);
        r.tick->setText(QString::number(i));
        r.concentration = Box(ElementName("txtStezenie", i), Frame9, "10000.0000", false);
        r.ch1 = Box(ElementName("Text2", i), Frame9, "-8 388 608", false);
        r.ch2 = Box(ElementName("Text21", i), Frame9, "-8 388 608", false);
        r.capture = Button(ElementName("cmdKalibruj", i), QStringLiteral("Capture"), Frame9);
        grid->addWidget(r.tick, i + 1, 0);
        grid->addWidget(r.concentration, i + 1, 1);
        grid->addWidget(r.ch1, i + 1, 2);
        grid->addWidget(r.ch2, i + 1, 3);
        grid->addWidget(r.capture, i + 1, 4);
    }
    cbCalibGasList = modulewindow::Named<QComboBox>("cbCalibGasList", Frame9);
    Command2 = Button(Name("Command2"), QStringLiteral("Enter hypothetical data"), Frame9);
    Command3 = Button(Name("Command3"), QStringLiteral("Read cal. points"), Frame9);
    Command14 = Button(Name("Command14"), QStringLiteral("Read factory points"), Frame9);
    Command4 = Button(Name("Command4"), QStringLiteral("CALIBRATE"), Frame9);
    Command18 = Button(Name("Command18"), QStringLiteral("Chart"), Frame9);
    // Two rows, so that the buttons do not widen the grid's columns.
    auto* buttons = new QGridLayout;
    int at = 0;
    for (QWidget* b : std::initializer_list<QWidget*>{cbCalibGasList, Command2, Command3, Command14, Command4,
                                                      Command18}) {
        // Item number at goes to row at / 2 and column at % 2. Command14 is number 3 and lands in
        // row 1, column 1; the six items fill three rows of two.
        buttons->addWidget(b, at / 2, at % 2);
        ++at;
    }
    // The last point stands in layout row CalRows + 1, so this is the first free row; it spans all
    // five columns of the grid.
    grid->addLayout(buttons, ir::CalRows + 2, 0, 1, 5);
    return Frame9;
}

// Connects the point grid, the dialogs and the window's own buttons; connectControls() does the
// rest. The window is the context object throughout, so the connections end with it.
void frmRizuZA2ch_lumen::connectHandlers() {
    // One filter serves the boxes of every point and is owned by the window.
    auto* selectAll = new irwindow::SelectAllOnFocus(this);
    for (int i = 1; i <= ir::CalRows; ++i) {
        const GridRow& r = rows_[std::size_t(i - 1)];
        for (QLineEdit* box : {r.concentration, r.ch1, r.ch2})
            box->installEventFilter(selectAll);
        // clicked comes from the user's action and not from setChecked(), so code that fills the
        // grid does not set off the handler. The number i is copied into the lambda, because the
        // loop variable is gone by the time of the click.
        connect(r.tick, &QCheckBox::clicked, this, [this, i] { onRowTicked(i); });
        connect(r.capture, &QPushButton::clicked, this, [this, i] { onCapture(i); });
    }
    connect(Command2, &QPushButton::clicked, this, &frmRizuZA2ch_lumen::PodstawDigs);
    // Both read buttons share one handler; the flag chooses between the calibration points and the
    // factory points.
    connect(Command3, &QPushButton::clicked, this, [this] { onReadPoints(false); });
    connect(Command14, &QPushButton::clicked, this, [this] { onReadPoints(true); });
    connect(Command4, &QPushButton::clicked, this, &frmRizuZA2ch_lumen::SensorCalibration);
    connect(Command18, &QPushButton::clicked, this, &frmRizuZA2ch_lumen::onChart);
    connect(Command12, &QPushButton::clicked, this, &frmRizuZA2ch_lumen::onAveragingTimes);
    connect(Command16, &QPushButton::clicked, this, &frmRizuZA2ch_lumen::onSerialNumber);
    connect(Command9, &QPushButton::clicked, this, &frmRizuZA2ch_lumen::onGasType);
    connect(Command6, &QPushButton::clicked, this, &frmRizuZA2ch_lumen::onRange);
    connect(Command10, &QPushButton::clicked, this, &frmRizuZA2ch_lumen::onDivider);
    connect(Command17, &QPushButton::clicked, this, &frmRizuZA2ch_lumen::onZeroShift);
    connect(Command19, &QPushButton::clicked, this, [this] { frmRizuZANTCCalib::ShowFor(*this); });
    connect(Command20, &QPushButton::clicked, this,
            [this] { runAction("drift", [this] { frmDryftTermiczny::OpenFor(*this); }); });
    connect(Command28, &QPushButton::clicked, this, [this] { frmPressAtm::Run(*this); });
    // Here toggled is used, so the shared recording flag follows the box even when code changes
    // the tick.
    connect(chkZapis, &QCheckBox::toggled, this, [](bool on) { coreState().RecordingOn = on; });
    connect(Command7, &QPushButton::clicked, this, &frmRizuZA2ch_lumen::Command7_Click);
    // Goes through the window's ordinary closing, so the close rule given to the base also applies
    // to this button.
    connect(Command1, &QPushButton::clicked, this, &frmRizuZA2ch_lumen::close);
}

// Pairs object names with dictionary keys, so it must run after the builders, and a control
// renamed there must be renamed here too. Controls left out of the table, such as Command7,
// Command20, Frame7 and Frame11, keep the captions they were built with.
void frmRizuZA2ch_lumen::ApplyLanguage() {
    using modulewindow::Key;
    std::vector<modulewindow::Caption> table{
        {objectName(), {Key("frmSIR2_001")}},     {"Frame9", {Key("frmSIR2_002")}},
        {"Label12_1", {Key("frmSIR2_003")}},      {"Label2", {Key("frmSIR2_004")}},
        {"Command2", {Key("frmSIR2_005")}},       {"Command3", {Key("frmSIR2_006")}},
        {"Command14", {Key("frmSIR2_007")}},      {"Command4", {Key("frmSIR2_008")}},
        {"Command18", {Key("frmSIR2_009")}},      {"Frame10", {Key("frmSIR2_012")}},
        {"chkZapis", {Key("frmSIR2_013")}},       {"Frame3", {Key("frmSIR2_014")}},
        {"Frame8", {Key("frmSIR2_015")}},         {"Command5", {Key("frmSIR2_016")}},
        {"Command11", {Key("Txt_Zeroing")}},      {"Frame4", {Key("frmSIR2_017")}},
        {"Frame2", {Key("frmSIR2_018")}},         {"Label1", {Key("frmSIR2_019")}},
        {"Label4", {Key("frmSIR2_020")}},         {"Label13_2", {Key("frmSIR2_021")}},
        {"Label13_3", {Key("frmSIR2_022")}},      {"Label13_4", {Key("frmSIR2_023")}},
        {"Frame5", {Key("frmSIR2_024")}},         {"Label3", {Key("frmSIR2_025")}},
        {"Label5", {Key("frmSIR2_026")}},         {"Label17", {Key("frmSIR2_027")}},
        {"Label18", {Key("frmSIR2_028")}},        {"Command1", {Key("Txt_Close")}},
        {"Command19", {Key("frmSIR2_NTCcalib")}}, {"Label13_1", {Key("frmSIR2_fra11")}},
        {"Label13_0", {Key("frmSIR2_fra12")}},    {"Label8_9", {Key("frmSIR2_pods")}},
        {"Label8_10", {Key("frmSIR2_pomoc")}},    {"Frame12", {Key("frmSIR2_Lamp")}},
        {"Frame13", {Key("frmSIR2_029")}},
    };
    // Every button made by ChangeButton() has the same caption, so one key serves the whole list;
    // a new change button has to be added here to be translated.
    for (const char* change : {"Command6", "Command8", "Command9", "Command10", "Command12", "Command13",
                               "Command15", "Command16", "Command17", "Command28"})
        table.push_back({Name(change), {Key("Txt_Change")}});
    // The capture buttons are named with the same ElementName() call and the same count from 1 as
    // in buildGrid(); otherwise the names would not meet.
    for (int i = 1; i <= ir::CalRows; ++i)
        table.push_back({ElementName("cmdKalibruj", i), {Key("Txt_Capture")}});
    modulewindow::ApplyCaptions(*this, table);
}
