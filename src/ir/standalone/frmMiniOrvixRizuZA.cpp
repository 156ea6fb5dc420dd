// The window's controls, their groups, captions and handlers, and what it does as it opens and closes.
#include "ir/standalone/frmMiniOrvixRizuZA.h"

#include "core/CoreState.h"
#include "core/ModuleKinds.h"
#include "core/NumberText.h"
#include "core/SettingsFile.h"
#include "core/StandardBoxes.h"
#include "ir/common/IrPointGridPanel.h"
#include "ir/common/IrWindowParts.h"
#include "ir/compensation/diaDryftTermiczny.h"
#include "ir/compensation/diaRizuZANTCCalib.h"
#include "ir/engine/IrState.h"
#include "ir/standalone/HealthPanel.h"
#include "ir/standalone/StandAloneIrCells.h"
#include "ir/standalone/StandAloneIrHardware.h"
#include "link/LinkState.h"
#include "modules/base/ModuleCells.h"
#include "modules/base/WindowCaptions.h"
#include "modules/base/WindowParts.h"
#include "modules/common/frmPressCal.h"

#include <QButtonGroup>
#include <QCheckBox>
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

using irwindow::Name;
using modulewindow::Box;
using modulewindow::Button;
using modulewindow::ElementName;
using modulewindow::Group;
using modulewindow::Label;

// The entry that holds Check1's state: read as the window opens, written at each click and again
// at closing.
const QString MiniOnErrorSection = QStringLiteral("MiniRizuZA");
const QString MiniOnErrorKey = QStringLiteral("OnError");
constexpr std::uint8_t Type30 = 30;

} // namespace

// One object for all instances of the window, made at the first call, so what it holds outlives a
// closed window until resetState.
frmMiniOrvixRizuZA::State& frmMiniOrvixRizuZA::state() {
    static State s;
    return s;
}

void frmMiniOrvixRizuZA::resetState() {
    // Assigns defaults into the same object, so references from state() stay valid.
    state() = State{};
}

// Builds all controls whatever the type, connects and captions them, then hides what the type
// lacks. Only then does it talk to the sensor: settings first, the repeated reading last.
// nineChannels_ is taken from the link's module type once, so the layout does not follow a later
// change of module.
frmMiniOrvixRizuZA::frmMiniOrvixRizuZA(QWidget* parent)
    : ModuleForm(QStringLiteral("frmMiniOrvixRizuZA"),
                 {2000, 2000, BusyScope::WholeReading, MissingAnswer::NextTick, CloseRule::StopAndAwait},
                 parent),
      device_(ir::standAloneIrVariant()),
      nineChannels_(modulekind::isVelirEOrHostrand(linkState().ModuleType)) {
    setWindowTitle(QStringLiteral("MiniOrvix Service"));
    // Esc stops the reading; stopped, the window keeps what was typed into it.
    setEscapeButtons({"Command7", nullptr});
    // One step for each reading cycle of the wait after an amplitude write, 6 in all.
    progressBar()->setRange(0, ir::AmplitudeWaitCycles);
    progressBar()->hide();

    Check1 = modulewindow::Named<QCheckBox>("Check1", this);
    Check1->setText(QStringLiteral("Disable error messages"));
    chkZapis = modulewindow::Named<QCheckBox>("chkZapis", this);
    chkZapis->setText(QStringLiteral("Results storage"));
    lblVersion = Label(Name("lblVersion"), QStringLiteral("---"), this);
    Command7 = Button(Name("Command7"), QStringLiteral("Stop"), this);
    Command1 = Button(Name("Command1"), QStringLiteral("Close"), this);
    auto* bottom = new QHBoxLayout;
    bottom->addWidget(Check1);
    bottom->addWidget(chkZapis);
    bottom->addWidget(lblVersion);
    bottom->addStretch();
    bottom->addWidget(progressBar());
    bottom->addWidget(Command7);
    bottom->addWidget(Command1);

    ir::IrPointGridPanel::Hooks gridHooks;
    // Lets the grid panel run its own actions inside this window's Job, which lasts until the
    // action returns.
    gridHooks.inJob = [this](const std::function<void()>& action) {
        Job job(*this);
        action();
    };
    // Reads the boxes when the hook is called, not now, so the grid gets the range, gas and serial
    // number shown at that moment.
    gridHooks.windowFields = [this](ir::IrGrid& g) {
        g.rangeText = s_.Text5->text();
        g.gasName = s_.Text6->text();
        g.serial = Text13->text();
    };
    // The settings and the hardware panels share one place on two pages, so that the window fits a
    // 1366 x 768 screen.
    settingsPages_ = modulewindow::Named<QTabWidget>("tabSettings", this);
    // The order fixes the page numbers: layOutByType hides the hardware page by its index 1.
    settingsPages_->addTab(buildSettingsColumn(), QStringLiteral("Sensor"));
    settingsPages_->addTab(buildHardwareColumn(), QStringLiteral("Hardware"));
    auto* columns = new QHBoxLayout;
    columns->setSpacing(4);
    columns->addWidget(settingsPages_, 0, Qt::AlignTop);
    auto* live = new QVBoxLayout;
    // Both measurement frames are always built, so handlers and captions can address either;
    // layOutByType leaves one of them visible.
    live->addWidget(buildMeasurements());
    live->addWidget(buildNineChannels());
    live->addStretch();
    columns->addLayout(live);
    Frame9 = new ir::IrPointGridPanel(device_, gridHooks, this);
    columns->addWidget(Frame9, 0, Qt::AlignTop);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(4, 4, 4, 4);
    layout->addLayout(columns);
    layout->addLayout(bottom);
    // The window takes its layout's size and shrinks when panels are hidden; the user cannot
    // resize it.
    layout->setSizeConstraint(QLayout::SetFixedSize);

    // Set before the first command to the sensor, so the window's buttons can follow the device's
    // activity from the start.
    device_.hooks.activityChanged = [this] { UstalAktywnoscWFormie(); };
    device_.hooks.stopButtonEnabled = [this](bool enabled) { Command7->setEnabled(enabled); };
    connectHandlers();
    ApplyLanguage();
    layOutByType();
    // Without a stored entry the text is "0" and the box stays unticked. setChecked emits no
    // clicked signal, so restoring the state does not run the handler that saves it.
    Check1->setChecked(
        modMain::LeadingNumber(modMain::ReadIniValue(MiniOnErrorSection, MiniOnErrorKey, Name("0"))) != 0);
    // The tables and the flag are shared with other windows; reset here, characteristics read
    // earlier are not taken for this sensor's.
    ir::KasujTabliceKalibracyjne();
    irState().IrCharacteristicRead = false;
    ReadAndShowSettings();
    // A type-30 sensor is told that the service window is open; nothing is stored.
    if (linkState().ModuleType == Type30)
        modulecells::writeByte(ir::standalone::FlagCell13, 1, ir::standalone::FlagOn);
    // Comes last, when the settings the live values are shown by have been read and the handlers
    // are connected.
    setReading(true);
}

// Covers a window destroyed without passing through done(); otherwise the suppression would
// outlast it and silence other windows.
frmMiniOrvixRizuZA::~frmMiniOrvixRizuZA() {
    linkState().SuppressAnswerWarning = false;
}

QWidget* frmMiniOrvixRizuZA::buildSettingsColumn() {
    auto* column = new QWidget(this);
    column->setObjectName(Name("SettingsColumn"));

    // s_ only keeps pointers to the controls the handlers need; the widgets belong to the column.
    s_ = irwindow::BuildSettingsFrames(column);

    Frame10 = Group("Frame10", "Serial no", column);
    // Also the source of the grid's serial number, through the windowFields hook.
    Text13 = Box(Name("Text13"), Frame10, "000000000");
    Command16 = irwindow::ChangeButton(Name("Command16"), Frame10);
    modulewindow::InRow(Frame10, {Text13, Command16});

    auto* layout = new QVBoxLayout(column);
    layout->setContentsMargins(2, 2, 2, 2);
    // Stacked in this order, with the serial number at the bottom.
    for (QGroupBox* g : {s_.Frame8, s_.Frame4, s_.Frame2, s_.Frame5, Frame10})
        layout->addWidget(g);
    layout->addStretch();
    return column;
}

QGroupBox* frmMiniOrvixRizuZA::buildMeasurements() {
    m_ = irwindow::BuildMeasurementFrame(this);
    return m_.Frame3;
}

// Lays out one row per channel: name, signal, value, extra control, averaging time. The arrays are
// indexed by channel, not by row, so Text3[4] stands on row 5.
QGroupBox* frmMiniOrvixRizuZA::buildNineChannels() {
    Frame1 = Group("Frame1", "Measurements", this);
    auto* grid = new QGridLayout(Frame1);
    enum Column { NameColumn, SignalColumn, ValueColumn, ExtraColumn, AveragingColumn };
    // Row 0 holds the headings; channel ch is on row ch + 1.
    const auto RowOf = [](int ch) { return ch + 1; };
    const std::array<const char*, 9> names{"IR (base.)",   "IR (aux.)",     "U1 (AIN3)",
                                           "U2 (AIN4)",    "NTC1 (AIN7)",   "NTC2 (AIN8)",
                                           "Press (AIN6)", "Sinus1 (AIN5)", "Sinus2 (AIN5)"};
    for (int ch = 0; ch < 9; ++ch) {
        Label8[std::size_t(ch)] = Label(ElementName("Label8", ch), Name(names[std::size_t(ch)]), Frame1);
        Text3[std::size_t(ch)] = Box(ElementName("Text3", ch), Frame1, "-8 388 608");
        grid->addWidget(Label8[std::size_t(ch)], RowOf(ch), NameColumn);
        grid->addWidget(Text3[std::size_t(ch)], RowOf(ch), SignalColumn);
    }
    // Channels 1, 7 and 8 get no value box, so a loop over Text25 has to use this same list of
    // channels.
    for (const int ch : {0, 2, 3, 4, 5, 6}) {
        Text25[std::size_t(ch)] = Box(ElementName("Text25", ch), Frame1, "-8 388 608");
        grid->addWidget(Text25[std::size_t(ch)], RowOf(ch), ValueColumn);
    }
    Label54 = Label(Name("Label54"), QStringLiteral("0"), Frame1);
    grid->addWidget(Label54, RowOf(0), ExtraColumn);
    // The concentration and its unit take the value cells of channel 1's row, which has no value
    // box of its own.
    Text23 = Box(Name("Text23"), Frame1, "-32768.0");
    Label40 = Label(Name("Label40"), QStringLiteral("ppm"), Frame1);
    grid->addWidget(Text23, RowOf(1), ValueColumn);
    grid->addWidget(Label40, RowOf(1), ExtraColumn);
    // The averaging times' column has a heading of its own: nothing else says what its boxes are.
    // Right-aligned over two columns, so that it does not widen the column of narrow boxes.
    grid->addWidget(Label(Name("lblAvrTimeHeading"), QStringLiteral("AVRTime"), Frame1), 0, ExtraColumn, 1, 2,
                    Qt::AlignRight);
    // Text20 sets how many averaging boxes there are; its size must not exceed the channel rows.
    for (int ch = 0; ch < int(Text20.size()); ++ch) {
        Text20[std::size_t(ch)] = Box(ElementName("Text20", ch), Frame1, "255");
        grid->addWidget(Text20[std::size_t(ch)], RowOf(ch), AveragingColumn);
    }
    Command15 = irwindow::ChangeButton(Name("Command15"), Frame1);
    // Beside the Sinus1 row's empty cell, so that the averaging column stays as narrow as its boxes.
    grid->addWidget(Command15, RowOf(7), ExtraColumn, 1, 2);
    // Index 0 belongs to channel 4 and index 1 to channel 5, the two NTC inputs; object name and
    // row both use 4 + k, while the array uses k.
    for (int k = 0; k < 2; ++k) {
        Command13[std::size_t(k)] = Button(ElementName("Command13", 4 + k), QStringLiteral("calib"), Frame1);
        grid->addWidget(Command13[std::size_t(k)], RowOf(4 + k), ExtraColumn);
    }
    // Calibrates the pressure input, hence the row of channel 6.
    Command23 = Button(Name("Command23"), QStringLiteral("calib"), Frame1);
    grid->addWidget(Command23, RowOf(6), ExtraColumn);
    Command8 = Button(Name("Command8"), QStringLiteral("Dryft"), Frame1);
    // Channel 8 ends on row 9, so RowOf(9) = 10 is the first free row below the channels.
    grid->addWidget(Command8, RowOf(9), NameColumn, 1, 2);
    return Frame1;
}

// Builds the potentiometer, amplitude, heater and health panels. They exist for every type but
// stay hidden unless the sensor has nine channels.
QWidget* frmMiniOrvixRizuZA::buildHardwareColumn() {
    auto* column = new QWidget(this);
    column->setObjectName(Name("HardwareColumn"));
    Frame6 = Group("Frame6", "Potentiometer", column);
    auto* pots = new QGridLayout(Frame6);
    const std::array<const char*, 2> channels{"IR (podst.)", "IR (pomoc.)"};
    for (int k = 0; k < 2; ++k) {
        txtPote[std::size_t(k)] = Box(ElementName("txtPote", k), Frame6, "2555", false);
        pots->addWidget(Label(ElementName("lblPote", k), Name(channels[std::size_t(k)]), Frame6), k, 0);
        pots->addWidget(txtPote[std::size_t(k)], k, 1);
    }
    // One button over both rows, because ZapiszNastPotencjometru writes the two potentiometers
    // together.
    Command21 = irwindow::ChangeButton(Name("Command21"), Frame6);
    pots->addWidget(Command21, 0, 2, 2, 1);

    Frame7 = Group("Frame7", "Amplitude", column);
    auto* amplitudes = new QGridLayout(Frame7);
    for (int k = 0; k < 2; ++k) {
        txtAmpli[std::size_t(k)] = Box(ElementName("txtAmpli", k), Frame7, "88388607", false);
        // A button for each amplitude, because ZapiszNastAmplitudy writes one at a time by its
        // index.
        Command22[std::size_t(k)] = irwindow::ChangeButton(ElementName("Command22", k), Frame7);
        amplitudes->addWidget(Label(ElementName("lblAmpli", k), Name(channels[std::size_t(k)]), Frame7), k,
                              0);
        amplitudes->addWidget(txtAmpli[std::size_t(k)], k, 1);
        amplitudes->addWidget(Command22[std::size_t(k)], k, 2);
    }

    Frame11 = Group("Frame11", "Heater", column);
    auto* heater = new QGridLayout(Frame11);
    // Makes the three options exclusive and gives each an id equal to the sensor's heater mode: 0
    // fixed power, 1 heat to a target, 2 "50% i stabilizacja". Reordering the texts alone would
    // select the wrong mode.
    heaterModes_ = new QButtonGroup(this);
    const std::array<QString, 3> modes{QString::fromUtf8("Ustaw grzałkę na:"), QStringLiteral("Grzej do:"),
                                       QStringLiteral("50% i stabilizacja")};
    for (int k = 0; k < 3; ++k) {
        optTintControlMode[std::size_t(k)] =
            modulewindow::Named<QRadioButton>(ElementName("optTintControlMode", k), Frame11);
        optTintControlMode[std::size_t(k)]->setText(modes[std::size_t(k)]);
        heaterModes_->addButton(optTintControlMode[std::size_t(k)], k);
        heater->addWidget(optTintControlMode[std::size_t(k)], k, 0);
    }
    // Each box stands beside the mode that uses it: the power on row 0, the target temperature on
    // row 1. Mode 2 needs no value, which leaves row 2 free for the button.
    txtHeater = Box(Name("txtHeater"), Frame11, "2555", false);
    txtTemp = Box(Name("txtTemp"), Frame11, "-327.68", false);
    heater->addWidget(txtHeater, 0, 1);
    heater->addWidget(Label(Name("lblHeaterHint"), QStringLiteral("(0-255)"), Frame11), 0, 2);
    heater->addWidget(txtTemp, 1, 1);
    heater->addWidget(Label(Name("lblHeaterUnit"), QStringLiteral("°C"), Frame11), 1, 2);
    Command24 = irwindow::ChangeButton(Name("Command24"), Frame11);
    heater->addWidget(Command24, 2, 1, 1, 2);

    // The same panel as in the "Sensor Health" dialog, under its own object names, by which
    // ApplyLanguage captions it.
    Frame12 = new ir::HealthPanel(
        {"Frame12", "pbHealth", "lblHealthWorst", "lblHealthBest", "lblHealthState", "lblHealthValue"},
        {true, false}, column);

    auto* layout = new QVBoxLayout(column);
    layout->setContentsMargins(2, 2, 2, 2);
    for (QWidget* panel : std::initializer_list<QWidget*>{Frame6, Frame7, Frame11, Frame12})
        layout->addWidget(panel);
    layout->addStretch();
    return column;
}

// Every control used here must have been built before. Buttons that exist in both measurement
// layouts are connected to the same action, so the handlers need not ask which layout is visible.
void frmMiniOrvixRizuZA::connectHandlers() {
    connect(s_.Command11, &QPushButton::clicked, this, &frmMiniOrvixRizuZA::onZeroing);
    connect(s_.Command5, &QPushButton::clicked, this, &frmMiniOrvixRizuZA::onRemoveZero);
    connect(s_.Command9, &QPushButton::clicked, this, &frmMiniOrvixRizuZA::onGasType);
    connect(s_.Command6, &QPushButton::clicked, this, &frmMiniOrvixRizuZA::onRange);
    connect(s_.Command10, &QPushButton::clicked, this, &frmMiniOrvixRizuZA::onDivider);
    connect(s_.Command17, &QPushButton::clicked, this, &frmMiniOrvixRizuZA::onZeroShift);
    for (QPushButton* b : {m_.Command12, Command15})
        connect(b, &QPushButton::clicked, this, &frmMiniOrvixRizuZA::onAveragingTimes);
    connect(Command16, &QPushButton::clicked, this, &frmMiniOrvixRizuZA::onSerialNumber);
    connect(Command21, &QPushButton::clicked, this, &frmMiniOrvixRizuZA::onPotentiometers);
    // k is captured by value: the loop variable is gone by the time the button is clicked.
    for (int k = 0; k < 2; ++k)
        connect(Command22[std::size_t(k)], &QPushButton::clicked, this, [this, k] { onAmplitude(k); });
    connect(Command24, &QPushButton::clicked, this, &frmMiniOrvixRizuZA::onHeater);
    // idClicked comes from the user's clicks only, so ticking an option from code, as when showing
    // what the sensor holds, does not run the handler.
    connect(heaterModes_, &QButtonGroup::idClicked, this, &frmMiniOrvixRizuZA::onHeaterOption);
    connect(Command23, &QPushButton::clicked, this, [this] { frmPressCal::ShowFor(*this); });
    connect(m_.Command19, &QPushButton::clicked, this, [this] { diaRizuZANTCCalib::ShowFor(*this); });
    for (int k = 0; k < 2; ++k)
        connect(Command13[std::size_t(k)], &QPushButton::clicked, this, [this, k] {
            // The channel goes into the shared state before the dialog opens: 4 for the first
            // button, 5 for the second.
            irState().NtcChannel = 4 + k;
            diaRizuZANTCCalib::ShowFor(*this);
        });
    // "Dryft" works while the reading runs: the dialog opens after a pass under way.
    for (QPushButton* drift : {m_.Command20, Command8})
        connect(drift, &QPushButton::clicked, this,
                [this] { runAction("drift", [this] { diaDryftTermiczny::OpenFor(*this); }); });
    // Saved at each click, so the choice is kept even if the window does not close in the usual
    // way.
    connect(Check1, &QCheckBox::clicked, this, [](bool disabled) {
        modMain::SaveIniValue(MiniOnErrorSection, MiniOnErrorKey, disabled ? Name("1") : Name("0"));
    });
    // toggled, unlike clicked, also follows changes made by code, so RecordingOn stays in step
    // with the box from its first change on.
    connect(chkZapis, &QCheckBox::toggled, this, [](bool on) { coreState().RecordingOn = on; });
    connect(Command7, &QPushButton::clicked, this, &frmMiniOrvixRizuZA::Command7_Click);
    connect(Command1, &QPushButton::clicked, this, &frmMiniOrvixRizuZA::close);
}

void frmMiniOrvixRizuZA::ApplyLanguage() {
    using modulewindow::Key;
    // Pairs object names with text keys. An entry takes effect through the name given when the
    // control was built, so renaming a control means changing it here too.
    std::vector<modulewindow::Caption> table{
        {objectName(), {Key("TxtSIR_001")}},
        {"Frame3", {Key("TxtSIR_008")}},
        {"Frame9", {Key("TxtSIR_014")}},
        {"Frame8", {Key("TxtSIR_010")}},
        {"Frame4", {Key("TxtSIR_012")}},
        {"Frame2", {Key("TxtSIR_013")}},
        {"Command11", {Key("Txt_Zero")}},
        {"Command5", {Key("Txt_Del")}},
        {"chkZapis", {Key("TxtSIR_015")}},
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
        {"Frame12", {Key("frmHealth_003")}},
        {"lblHealthWorst", {Key("frmHealth_001")}},
        {"lblHealthBest", {Key("frmHealth_002")}},
    };
    // These six buttons share one text, so they are added in a loop instead of a row each.
    for (const char* change : {"Command10", "Command16", "Command17", "Command6", "Command12", "Command9"})
        table.push_back({Name(change), {Key("Txt_Change")}});
    // The grid panel adds its own entries to the table first, so one pass captions the whole
    // window.
    ir::IrPointGridPanel::AddCaptions(table);
    modulewindow::ApplyCaptions(*this, table);
    Frame9->applyCaptureTip();
}

// Chooses between the two measurement frames: nine-channel types show Frame1 and the hardware
// page, the others Frame3 alone.
void frmMiniOrvixRizuZA::layOutByType() {
    // Hidden panels take no room: the settings move up into it.
    for (QWidget* hardware : std::initializer_list<QWidget*>{Frame1, Frame6, Frame7, Frame11, Frame12})
        hardware->setVisible(nineChannels_);
    m_.Frame3->setVisible(!nineChannels_);
    settingsPages_->setTabVisible(1, nineChannels_);
    // What follows only renames rows of Frame1, which is hidden on these types.
    if (!nineChannels_)
        return;
    // Replaces the names given in buildNineChannels: the signal boxes of these channels stay in
    // place, only their labels become "---".
    for (const int ch : {1, 2, 3, 8})
        Label8[std::size_t(ch)]->setText(QStringLiteral("---"));
    Label8[4]->setText(QStringLiteral("NTC1(AIN7)"));
    Label8[5]->setText(QStringLiteral("NTC2(AIN8)"));
    Label8[6]->setText(QStringLiteral("Press(AIN3-AIN4)"));
}

void frmMiniOrvixRizuZA::closing() {
    // Stores the box once more at closing, which also catches a state set by code, since that
    // emits no clicked signal.
    modMain::SaveIniValue(MiniOnErrorSection, MiniOnErrorKey, Check1->isChecked() ? Name("1") : Name("0"));
}

// Resets the flag before the base class finishes the window, so answers missing after this point
// are reported again.
void frmMiniOrvixRizuZA::done(int result) {
    // The box disables the messages of this window's reading only.
    linkState().SuppressAnswerWarning = false;
    ModuleForm::done(result);
}
