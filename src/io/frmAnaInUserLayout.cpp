/*
 * Builds the analogue-input window and gives its controls their captions. The constructor makes a
 * tab per input, a row with the results of all inputs, the module settings and the buttons, and
 * keeps the widgets that the run-time code needs in inputs_ and the members. The texts set while
 * building are placeholders for those that ApplyLanguage looks up by object name, so a control's
 * name here and its name in that table have to match. Captions and handlers come after the
 * widgets, and the first read of the module comes last.
 */
#include "io/frmAnaInUser.h"

#include "modules/base/WindowCaptions.h"
#include "modules/base/WindowParts.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QVBoxLayout>

namespace {

using modulewindow::Box;
using modulewindow::Button;
using modulewindow::ElementName;
using modulewindow::Label;
using modulewindow::Named;

// The title given here is a first text; ApplyLanguage replaces it through the object name, which
// is built from the array name and n.
QGroupBox* GroupOf(const char* array, int n, const char* title, QWidget* parent) {
    auto* g = Named<QGroupBox>(ElementName(array, n), parent);
    g->setTitle(QString::fromUtf8(title));
    return g;
}

// A caption and its box in one row of a grid.
void AddRow(QGridLayout* grid, int row, QLabel* caption, QWidget* box, QWidget* after = nullptr) {
    grid->addWidget(caption, row, 0);
    grid->addWidget(box, row, 1);
    if (after)
        grid->addWidget(after, row, 2);
}

} // namespace

// Opening the window already talks to the module: the constructor ends by reading the settings
// and, if that succeeds, starting the reading. The object name passed to the base is also what the
// caption table uses for the window itself.
frmAnaInUser::frmAnaInUser(QWidget* parent)
    : ModuleForm(QStringLiteral("frmAnaInUser"),
                 {1500, 1500, BusyScope::WholeReading, MissingAnswer::StopReading, CloseRule::StopAndAwait},
                 parent) {
    setWindowTitle(QStringLiteral("Analogue inputs settings"));
    // No button answers Esc: what was typed stays, and Stop and Close are clicked.
    setEscapeButtons({});
    SSTab1 = Named<QTabWidget>("SSTab1", this);
    for (int n = 0; n < anain::InputCount; ++n)
        SSTab1->addTab(buildInputTab(n), QStringLiteral("Input #%1").arg(n + 1));

    // One column per input, outside the tabs, so the results of all inputs stay in view whichever
    // tab is shown. readLivePass fills these boxes on each complete pass.
    auto* all = new QGridLayout;
    for (int n = 0; n < anain::InputCount; ++n) {
        Input& in = inputs_[std::size_t(n)];
        in.Image1 = Named<QLabel>(ElementName("Image1", n), this);
        in.Image1->setFixedSize(64, 48);
        in.txtResultAll = Box(ElementName("txtResultAll", n), this, "-327.68");
        in.lblUnitAll = Label(ElementName("lblUnitAll", n), QStringLiteral("[V]"), this);
        in.Label3 = Label(ElementName("Label3", n), QStringLiteral("Changed"), this);
        // Stays hidden until MarkChanges finds the averaging time of this input edited.
        in.Label3->setVisible(false);
        all->addWidget(in.Image1, 0, n);
        all->addWidget(in.txtResultAll, 1, n);
        all->addWidget(in.lblUnitAll, 2, n);
        all->addWidget(in.Label3, 3, n);
    }
    // The marker of the first input is coloured so that the marker of a change stands out.
    inputs_[0].Label3->setStyleSheet(QStringLiteral("background-color: red"));

    lblVersion = Label(QStringLiteral("lblVersion"), QStringLiteral("---"), this);
    btnStartStop = Button(QStringLiteral("btnStartStop"), QStringLiteral("Start"), this);
    btnRefresh = Button(QStringLiteral("btnRefresh"), QStringLiteral("Refresh"), this);
    btnSaveSettings = Button(QStringLiteral("btnSaveSettings"), QStringLiteral("Save"), this);
    CancelButton = Button(QStringLiteral("CancelButton"), QStringLiteral("Close"), this);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(lblVersion);
    buttons->addStretch();
    for (QPushButton* b : {btnStartStop, btnRefresh, btnSaveSettings, CancelButton})
        buttons->addWidget(b);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(SSTab1);
    layout->addLayout(all);
    layout->addWidget(buildModuleSettings());
    layout->addLayout(buttons);
    layout->addWidget(progressBar());
    // The bar belongs to the base class; this window just gives it a place. While hidden it takes
    // no room in the layout.
    progressBar()->setVisible(false);
    // The window takes the layout's size hint and cannot be resized by hand, so it grows and
    // shrinks as the bar or a "Changed" label appears and goes.
    layout->setSizeConstraint(QLayout::SetFixedSize);

    // The captions are matched to controls by name and the handlers connect to member pointers, so
    // both need the finished widgets. reloadAndRead comes last because it fills and enables the
    // controls.
    ApplyLanguage();
    connectHandlers();
    SSTab1->setCurrentIndex(0);
    reloadAndRead();
}

// Makes the page of input n and stores its controls in inputs_[n]; labels that are not touched
// later are left to their parents. The page is made without a parent and belongs to SSTab1 once
// addTab has taken it.
QWidget* frmAnaInUser::buildInputTab(int n) {
    Input& in = inputs_[std::size_t(n)];
    auto* page = new QWidget;
    page->setObjectName(ElementName("Tab", n));

    auto* live = GroupOf("frmUserAnaIn", n, "Readings", page);
    in.txtResult = Box(ElementName("txtResult", n), live, "-327.68");
    in.lblUnit = Label(ElementName("lblUnit", n), QStringLiteral("[V]"), live);
    in.txtSignal_uV = Box(ElementName("txtSignal_uV", n), live, "-8 388 608");
    in.txtSignal_DIG = Box(ElementName("txtSignal_DIG", n), live, "-32 768");
    in.txtZeroSignal = Box(ElementName("txtZeroSignal", n), live, "-8 388 608");
    auto* liveGrid = new QGridLayout(live);
    AddRow(liveGrid, 0, Label(ElementName("lblResult", n), QStringLiteral("Result"), live), in.txtResult,
           in.lblUnit);
    AddRow(liveGrid, 1, Label(ElementName("lblSignal", n), QStringLiteral("Signal [uV]"), live),
           in.txtSignal_uV);
    AddRow(liveGrid, 2, Label(ElementName("lblDIG", n), QStringLiteral("ADC"), live), in.txtSignal_DIG);
    AddRow(liveGrid, 3, Label(ElementName("lblZeroSig", n), QStringLiteral("Zero signal [uV]"), live),
           in.txtZeroSignal);

    auto* settings = GroupOf("frmSettings", n, "Settings", page);
    // Both kinds share the name optType, with the current buttons placed after all the voltage
    // ones: with eight inputs, n = 2 gives optType_2 for voltage and optType_10 for current.
    in.voltage = Named<QRadioButton>(ElementName("optType", n), settings);
    in.voltage->setText(QStringLiteral("Voltage"));
    in.current = Named<QRadioButton>(ElementName("optType", n + anain::InputCount), settings);
    in.current->setText(QStringLiteral("Current"));
    // The group makes the two options exclude each other, so checking one clears the other.
    // onKindClicked relies on this when it puts back a refused choice by checking the opposite
    // button.
    in.kind = new QButtonGroup(this);
    in.kind->addButton(in.voltage, 0);
    in.kind->addButton(in.current, 1);
    in.cbAVRTime = Named<QComboBox>(ElementName("cbAVRTime", n), settings);
    // Kept in inputs_ because MarkChanges marks this caption when the time is edited.
    in.lblAVRTime = Label(ElementName("lblAVRTime", n), QStringLiteral("Averaging time [s]"), settings);
    auto* settingsGrid = new QGridLayout(settings);
    settingsGrid->addWidget(Label(ElementName("lblType", n), QStringLiteral("Input"), settings), 0, 0);
    settingsGrid->addWidget(in.voltage, 0, 1);
    settingsGrid->addWidget(in.current, 0, 2);
    AddRow(settingsGrid, 1, in.lblAVRTime, in.cbAVRTime);

    // This frame and the calibration frame are kept as members of Input because SetControlStates
    // closes them as a whole outside service mode.
    in.frmZeroing = GroupOf("frmZeroing", n, "Zeroing", page);
    in.btnZeroing = Button(ElementName("btnZeroing", n), QStringLiteral("Zero"), in.frmZeroing);
    in.btnRemoveZeroing = Button(ElementName("btnRemoveZeroing", n), QStringLiteral("Remove"), in.frmZeroing);
    modulewindow::InRow(in.frmZeroing, {in.btnZeroing, in.btnRemoveZeroing});

    in.frmCalibration = GroupOf("frmCalibration", n, "Calibration", page);
    // The reference boxes, where the user types, pass false as the last argument, as the serial
    // and date boxes do; the boxes that the program alone fills leave it out.
    in.txtURef = Box(ElementName("txtURef", n), in.frmCalibration, "-32 768", false);
    in.txtURefSignal = Box(ElementName("txtURefSignal", n), in.frmCalibration, "-8 388 608");
    in.btnCalibU = Button(ElementName("btnCalibU", n), QStringLiteral("Calibrate U"), in.frmCalibration);
    in.txtIRef = Box(ElementName("txtIRef", n), in.frmCalibration, "-32 768", false);
    in.txtIRefSignal = Box(ElementName("txtIRefSignal", n), in.frmCalibration, "-8 388 608");
    in.btnCalibI = Button(ElementName("btnCalibI", n), QStringLiteral("Calibrate I"), in.frmCalibration);
    auto* calibration = new QGridLayout(in.frmCalibration);
    calibration->addWidget(Label(ElementName("lblRef", n), QStringLiteral("Reference"), in.frmCalibration), 0,
                           1);
    calibration->addWidget(Label(ElementName("lblRefSignal", n), QStringLiteral("Signal"), in.frmCalibration),
                           0, 2);
    // The units stand as row captions: the voltage reference is typed in mV, the current reference
    // in uA. Their names are not in the caption table, so these texts stay in every language.
    calibration->addWidget(Label(ElementName("lblURef", n), QStringLiteral("mV"), in.frmCalibration), 1, 0);
    calibration->addWidget(in.txtURef, 1, 1);
    calibration->addWidget(in.txtURefSignal, 1, 2);
    calibration->addWidget(in.btnCalibU, 1, 3);
    calibration->addWidget(Label(ElementName("lblIRef", n), QStringLiteral("uA"), in.frmCalibration), 2, 0);
    calibration->addWidget(in.txtIRef, 2, 1);
    calibration->addWidget(in.txtIRefSignal, 2, 2);
    calibration->addWidget(in.btnCalibI, 2, 3);

    auto* grid = new QGridLayout(page);
    grid->addWidget(live, 0, 0);
    grid->addWidget(settings, 0, 1);
    grid->addWidget(in.frmZeroing, 1, 0);
    grid->addWidget(in.frmCalibration, 1, 1);
    return page;
}

// Holds what belongs to the module and not to one input. SetControlStates closes the whole frame
// outside service mode.
QGroupBox* frmAnaInUser::buildModuleSettings() {
    frmModSettings = Named<QGroupBox>("frmModSettings", this);
    frmModSettings->setTitle(QStringLiteral("Module"));
    txtSerial = Box(QStringLiteral("txtSerial"), frmModSettings, "00000000", false);
    txtCalDate = Box(QStringLiteral("txtCalDate"), frmModSettings, "2026.12.31", false);
    btnCurrentDate = Button(QStringLiteral("btnCurrentDate"), QStringLiteral("Now"), frmModSettings);
    // The two buttons need no button group: radio buttons with the same parent exclude each other
    // by default in Qt. The number in the name is written out and has to match the entries in
    // ApplyLanguage.
    optVirgin0 = Named<QRadioButton>("optVirgin_0", frmModSettings);
    optVirgin0->setText(QStringLiteral("Auto"));
    optVirgin1 = Named<QRadioButton>("optVirgin_1", frmModSettings);
    optVirgin1->setText(QStringLiteral("Manual"));
    btnZeroingAll = Button(QStringLiteral("btnZeroingAll"), QStringLiteral("Zero all"), frmModSettings);
    auto* grid = new QGridLayout(frmModSettings);
    AddRow(grid, 0, Label(QStringLiteral("lblSerNo"), QStringLiteral("Serial No"), frmModSettings),
           txtSerial);
    AddRow(grid, 1, Label(QStringLiteral("lblCalibDate"), QStringLiteral("Calibration date"), frmModSettings),
           txtCalDate, btnCurrentDate);
    grid->addWidget(Label(QStringLiteral("lblCalibType"), QStringLiteral("Calibration"), frmModSettings), 2,
                    0);
    grid->addWidget(optVirgin0, 2, 1);
    grid->addWidget(optVirgin1, 2, 2);
    grid->addWidget(btnZeroingAll, 3, 2);
    return frmModSettings;
}

// Collects the captions of the window, the module settings and each input in one table and applies
// it in a single call.
void frmAnaInUser::ApplyLanguage() {
    using modulewindow::Fixed;
    using modulewindow::Key;
    // objectName() stands for the window itself. The Start caption is just the first one;
    // SetControlStates changes it with the state of the reading.
    std::vector<modulewindow::Caption> table{
        {objectName(), {Key("frmAIN_001")}},      {"frmModSettings", {Key("frmAIN_020")}},
        {"lblCalibType", {Key("frmAIN_021")}},    {"optVirgin_0", {Key("frmAIN_022")}},
        {"optVirgin_1", {Key("frmAIN_023")}},     {"lblSerNo", {Key("frmAIN_024")}},
        {"lblCalibDate", {Key("frmAIN_025")}},    {"btnCurrentDate", {Key("frmAIN_026")}},
        {"btnZeroingAll", {Key("frmAIN_027")}},   {"btnStartStop", {Key("frmAIN_028")}},
        {"btnSaveSettings", {Key("frmAIN_030")}}, {"btnRefresh", {Key("Txt_Refresh")}},
        {"CancelButton", {Key("Txt_Close")}},
    };
    // Each pair is an array name and the key shared by its elements: "lblSignal" becomes
    // lblSignal_0, lblSignal_1 and so on, all with frmAIN_004.
    const std::pair<const char*, const char*> perInput[] = {
        {"frmUserAnaIn", "frmAIN_003"},     {"lblSignal", "frmAIN_004"},      {"lblDIG", "frmAIN_005"},
        {"lblZeroSig", "frmAIN_006"},       {"frmSettings", "frmAIN_007"},    {"lblType", "frmAIN_008"},
        {"lblAVRTime", "frmAIN_011"},       {"frmZeroing", "frmAIN_012"},     {"btnZeroing", "frmAIN_013"},
        {"btnRemoveZeroing", "frmAIN_014"}, {"frmCalibration", "frmAIN_015"}, {"lblRef", "frmAIN_016"},
        {"lblRefSignal", "frmAIN_017"},     {"btnCalibI", "frmAIN_018"},      {"btnCalibU", "frmAIN_019"},
    };
    for (int n = 0; n < anain::InputCount; ++n) {
        for (const auto& [array, key] : perInput)
            table.push_back({ElementName(array, n), {Key(key)}});
        // The two kinds cannot go into perInput, because they share one array name and need
        // different keys: the offset by InputCount selects the current button.
        table.push_back({ElementName("optType", n + anain::InputCount), {Key("frmAIN_009")}});
        table.push_back({ElementName("optType", n), {Key("frmAIN_010")}});
    }
    modulewindow::ApplyCaptions(*this, table);
    // A tab's text belongs to the tab widget and not to a named control, so it is set by index.
    // The number counts from 1: n = 0 gives "Input #1" when the fallback word is used.
    for (int n = 0; n < anain::InputCount; ++n)
        SSTab1->setTabText(n, modulewindow::TextOr("frmAIN_002", QStringLiteral("Input")) +
                                  QStringLiteral(" #%1").arg(n + 1));
}
