// The window's controls, their groups, captions and handlers, and what it does as it opens and closes.
#include "ir/slot/frmRizuZA2ch.h"

#include "core/CoreState.h"
#include "core/NumberText.h"
#include "core/SettingsFile.h"
#include "core/StandardBoxes.h"
#include "ir/common/IrPointGridPanel.h"
#include "ir/common/IrWindowParts.h"
#include "ir/compensation/diaDryftTermiczny.h"
#include "ir/compensation/diaRizuZANTCCalib.h"
#include "ir/engine/IrState.h"
#include "link/LinkState.h"
#include "modules/base/WindowCaptions.h"
#include "modules/base/WindowParts.h"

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

using irwindow::Name;
using modulewindow::Box;
using modulewindow::Button;
using modulewindow::ElementName;
using modulewindow::Group;
using modulewindow::Label;

// The section and key under which the tick of Check1 is kept between runs. The constructor reads
// it and onErrorMessagesBox writes it, so both must use the same pair.
const QString OnErrorSection = QStringLiteral("RizuZA");
const QString OnErrorKey = QStringLiteral("OnError");

} // namespace

// One instance is created on first use and shared by every window of this class, so it outlives
// each of them. OdczytCykliczny hands its fields to ShowLiveSignal together with the new signals.
frmRizuZA2ch::State& frmRizuZA2ch::state() {
    static State s;
    return s;
}

// Puts the remembered signals back to 0, as at the first use of state().
void frmRizuZA2ch::resetState() {
    state() = State{};
}

// The widgets must all exist before connectHandlers and ApplyLanguage run, and the settings are
// read before the periodic reading starts, because each pass shows the concentration with the
// decimals and unit those settings gave.
frmRizuZA2ch::frmRizuZA2ch(QWidget* parent)
    : ModuleForm(
          QStringLiteral("frmRizuZA2ch"),
          {2000, 2000, BusyScope::WholeReading, MissingAnswer::NextTick, CloseRule::RefuseWhileReading},
          parent),
      device_(ir::twoChannelIrVariant()) {
    // ApplyLanguage later captions the window itself through objectName(), so this title is the
    // one set before that.
    setWindowTitle(QStringLiteral("IR module service"));
    // Esc stops the reading; stopped, the window keeps its typed point grid.
    setEscapeButtons({"Command7", nullptr});
    progressBar()->hide();

    // The object name matters beyond this line: ApplyLanguage finds its widgets by these names, so
    // renaming one here means renaming its table entry as well.
    Check1 = modulewindow::Named<QCheckBox>(Name("Check1"), this);
    Check1->setText(QStringLiteral("Disable error messages"));
    chkZapis = modulewindow::Named<QCheckBox>(Name("chkZapis"), this);
    chkZapis->setText(QStringLiteral("Results storage"));
    lblVersion = Label(Name("lblVersion"), QStringLiteral("---"), this);
    Command7 = Button(Name("Command7"), QStringLiteral("Stop"), this);
    Command1 = Button(Name("Command1"), QStringLiteral("Close"), this);
    auto* bottom = new QHBoxLayout;
    bottom->addWidget(Check1);
    bottom->addWidget(chkZapis);
    bottom->addWidget(lblVersion);
    bottom->addStretch();
    bottom->addWidget(Command7);
    bottom->addWidget(Command1);

    auto* columns = new QHBoxLayout;
    columns->addWidget(buildSettingsColumn(), 0, Qt::AlignTop);
    // The corrections and the serial number under the measurements, so that the window fits a
    // 1366 x 768 screen.
    auto* middle = new QVBoxLayout;
    middle->addWidget(buildMeasurements());
    middle->addWidget(buildCorrectionsColumn());
    middle->addStretch();
    columns->addLayout(middle);
    ir::IrPointGridPanel::Hooks gridHooks;
    // Lets the panel run its work under this window's Job without owning one. The Job ends as soon
    // as the action returns.
    gridHooks.inJob = [this](const std::function<void()>& action) {
        Job job(*this);
        action();
    };
    // Gas, range and serial number sit in boxes outside the panel. They are read when the panel
    // calls this, so the grid gets the texts shown at that moment, a typed serial number included.
    gridHooks.windowFields = [this](ir::IrGrid& g) {
        g.rangeText = Text5->text();
        g.gasName = Text6->text();
        g.serial = Text13->text();
    };
    // Both hooks have to be filled before this line, since the panel receives them in its
    // constructor. The panel in turn must exist before ApplyLanguage, which calls it.
    Frame9 = new ir::IrPointGridPanel(device_, gridHooks, this);
    columns->addWidget(Frame9, 0, Qt::AlignTop);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(columns);
    layout->addLayout(bottom);
    // The window keeps to the size its layout asks for and cannot be resized by hand. Longer
    // captions in another language make it grow.
    layout->setSizeConstraint(QLayout::SetFixedSize);

    connectHandlers();
    ApplyLanguage();
    // A missing entry reads as the default "0" and leaves the box clear; a non-zero leading number
    // ticks it.
    Check1->setChecked(modMain::LeadingNumber(modMain::ReadIniValue(OnErrorSection, OnErrorKey, Name("0"))) !=
                       0);
    // The IR state is shared, so the characteristic read for an earlier window must not pass as
    // this module's. The flag is cleared before anything is read from the module.
    ir::KasujTabliceKalibracyjne();
    irState().IrCharacteristicRead = false;
    ReadAndShowSettings();
    // Comes last: from here on passes may run, and they use the widgets, the settings and the
    // panel prepared above.
    setReading(true);
}

// done() clears the same flag, but a window can also be destroyed without passing through it. The
// flag belongs to the link and not to the window, so left set it would keep silencing the messages
// of others.
frmRizuZA2ch::~frmRizuZA2ch() {
    linkState().SuppressAnswerWarning = false;
}

// The frames come from a shared builder, and this method only arranges them. The struct f is gone
// when it returns, so each widget needed later has to be copied into its member here; one left out
// stays null, and connectHandlers or a reading would then use a null pointer.
QWidget* frmRizuZA2ch::buildSettingsColumn() {
    auto* column = new QWidget(this);
    column->setObjectName(Name("SettingsColumn"));

    const irwindow::SettingsFrames f = irwindow::BuildSettingsFrames(column);
    Text6 = f.Text6;
    Command9 = f.Command9;
    Text4 = f.Text4;
    Text5 = f.Text5;
    Command6 = f.Command6;
    Text7 = f.Text7;
    Text8 = f.Text8;
    Text8a = f.Text8a;
    Text11 = f.Text11;
    Text15 = f.Text15;
    Command10 = f.Command10;
    txtZeroShift = f.txtZeroShift;
    Label16 = f.Label16;
    txtZeroGas = f.txtZeroGas;
    Label20 = f.Label20;
    Command17 = f.Command17;
    Command11 = f.Command11;
    Command5 = f.Command5;

    auto* layout = new QVBoxLayout(column);
    layout->setContentsMargins(0, 0, 0, 0);
    // The order of this list is the order of the frames from top to bottom, and it does not follow
    // their numbers.
    for (QGroupBox* g : {f.Frame4, f.Frame2, f.Frame5, f.Frame8})
        layout->addWidget(g);
    layout->addStretch();
    return column;
}

QWidget* frmRizuZA2ch::buildCorrectionsColumn() {
    auto* column = new QWidget(this);
    column->setObjectName(Name("CorrectionsColumn"));
    auto* layout = new QVBoxLayout(column);
    layout->setContentsMargins(0, 0, 0, 0);
    // The three corrections and the serial number: a box and its button each.
    const struct {
        const char* frame;
        const char* title;
        const char* box;
        const char* button;
        // The address of the window's member, so that the loop below can store the box it creates.
        // A further row therefore needs two members, a connection in connectHandlers and its
        // captions in ApplyLanguage.
        QLineEdit** boxField;
        QPushButton** buttonField;
    } rows[] = {
        {"Frame7", "Correction for CO2", "Text12", "Command13", &Text12, &Command13},
        {"Frame1", "Correction for CH4 (SO2 s. only)", "Text16", "Command8", &Text16, &Command8},
        {"Frame6", "Correction for O2 (NO s. only)", "Text3", "Command15", &Text3, &Command15},
        {"Frame10", "Serial no", "Text13", "Command16", &Text13, &Command16},
    };
    for (const auto& r : rows) {
        QGroupBox* frame = Group(r.frame, r.title, column);
        *r.boxField = Box(Name(r.box), frame, "-65535");
        *r.buttonField = irwindow::ChangeButton(Name(r.button), frame);
        auto* row = new QHBoxLayout(frame);
        row->addWidget(*r.boxField);
        row->addWidget(*r.buttonField);
        layout->addWidget(frame);
    }
    // The serial number is typed here too: the file names take it.
    Text13->setReadOnly(false);
    // The box must also accept focus by Tab and by click, or it could not be typed in even though
    // it is no longer read-only.
    Text13->setFocusPolicy(Qt::StrongFocus);
    // A serial number can be longer than the six characters of the shared sample, so the width is
    // measured anew for nine digits in the box's own font, with 12 pixels to spare.
    Text13->setFixedWidth(Text13->fontMetrics().horizontalAdvance(Name("000000000")) + 12);
    layout->addStretch();
    return column;
}

// Like the settings column, this copies the shared builder's widgets into the members.
// OdczytCykliczny writes its values into them, and recordReading takes most of a record back from
// their texts, so what is recorded is what was shown.
QGroupBox* frmRizuZA2ch::buildMeasurements() {
    const irwindow::MeasurementFrame m = irwindow::BuildMeasurementFrame(this);
    Text1 = m.Text1;
    Label9 = m.Label9;
    Text18 = m.Text18;
    Label36 = m.Label36;
    Text19 = m.Text19;
    Label19 = m.Label19;
    Text17 = m.Text17;
    Text14 = m.Text14;
    Text10 = m.Text10;
    Label6 = m.Label6;
    Text9 = m.Text9;
    Command12 = m.Command12;
    Command19 = m.Command19;
    Command20 = m.Command20;
    return m.Frame3;
}

// Must run after all the builders, because connect needs the real buttons and not the null
// pointers the members start with.
void frmRizuZA2ch::connectHandlers() {
    connect(Command11, &QPushButton::clicked, this, &frmRizuZA2ch::onZeroing);
    connect(Command5, &QPushButton::clicked, this, &frmRizuZA2ch::onRemoveZero);
    // The three corrections share one handler; the enumerator picks the texts, the box and the
    // cell.
    connect(Command13, &QPushButton::clicked, this, [this] { onCorrection(ir::Correction::Co2); });
    connect(Command8, &QPushButton::clicked, this, [this] { onCorrection(ir::Correction::Ch4); });
    connect(Command15, &QPushButton::clicked, this, [this] { onCorrection(ir::Correction::O2); });
    connect(Command12, &QPushButton::clicked, this, &frmRizuZA2ch::onAveragingTimes);
    connect(Command16, &QPushButton::clicked, this, &frmRizuZA2ch::onSerialNumber);
    connect(Command9, &QPushButton::clicked, this, &frmRizuZA2ch::onGasType);
    connect(Command6, &QPushButton::clicked, this, &frmRizuZA2ch::onRange);
    connect(Command10, &QPushButton::clicked, this, &frmRizuZA2ch::onDivider);
    connect(Command17, &QPushButton::clicked, this, &frmRizuZA2ch::onZeroShift);
    connect(Command19, &QPushButton::clicked, this, [this] { diaRizuZANTCCalib::ShowFor(*this); });
    // "Dryft" works while the reading runs: the dialog opens after a pass under way.
    connect(Command20, &QPushButton::clicked, this,
            [this] { runAction("drift", [this] { diaDryftTermiczny::OpenFor(*this); }); });
    // The signal is clicked and not toggled: setChecked in the constructor emits no clicked, so
    // restoring the saved tick does not write it back to the settings.
    connect(Check1, &QCheckBox::clicked, this, &frmRizuZA2ch::onErrorMessagesBox);
    // With toggled, a change made by code reaches RecordingOn as well as one made by the user.
    // OdczytCykliczny asks that flag before it records.
    connect(chkZapis, &QCheckBox::toggled, this, [](bool on) { coreState().RecordingOn = on; });
    connect(Command7, &QPushButton::clicked, this, &frmRizuZA2ch::Command7_Click);
    // This goes through close() and so through the window's close rule: while the reading runs the
    // button is refused, and Command7 has to stop it first.
    connect(Command1, &QPushButton::clicked, this, &frmRizuZA2ch::close);
}

void frmRizuZA2ch::ApplyLanguage() {
    using modulewindow::Fixed;
    using modulewindow::Key;
    // Each entry pairs an object name with the keys of its text. The first one names the window
    // itself and so sets its title.
    std::vector<modulewindow::Caption> table{
        {objectName(), {Key("TxtSIR_001")}}, {"Frame3", {Key("TxtSIR_008")}},
        {"Frame9", {Key("TxtSIR_014")}},     {"Frame8", {Key("TxtSIR_010")}},
        {"Command11", {Key("Txt_Zero")}},    {"Frame1", {Key("TxtSIR_011")}},
        {"Frame4", {Key("TxtSIR_012")}},     {"Frame2", {Key("TxtSIR_013")}},
        {"Command5", {Key("Txt_Del")}},      {"chkZapis", {Key("TxtSIR_015")}},
        {"Frame5", {Key("TxtSIR_021")}},     {"Label3", {Key("TxtSIR_022")}},
        {"Label5", {Key("TxtSIR_023")}},     {"Label17", {Key("TxtSIR_024")}},
        {"Label7", {Key("TxtSIR_025")}},     {"Label18", {Key("TxtSIR_026")}},
        {"Frame10", {Key("TxtMsg_062")}},    {"Command7", {Key("Txt_Halt")}},
        {"Command1", {Key("Txt_Close")}},    {"Check1", {Key("TxtSIR_039")}},
        {"Command19", {Key("TxtSIR_040")}},  {"Command20", {Key("TxtSIR_041")}},
        {"Label32", {Key("TxtSIR_042")}},    {"Label34", {Key("TxtSIR_043")}},
        {"Label1", {Key("TxtSIR_044")}},     {"Label25", {Key("TxtCpu_024")}},
        {"Label22", {Key("TxtSIR_045")}},    {"Label14", {Key("TxtSIR_046")}},
        {"Frame6", {Key("TxtSIR_047")}},     {"Frame7", {Key("TxtSIR_048")}},
    };
    // These nine buttons share one caption, so a new "change" button needs only its name in this
    // list.
    for (const char* change : {"Command6", "Command8", "Command9", "Command10", "Command12", "Command13",
                               "Command15", "Command16", "Command17"})
        table.push_back({Name(change), {Key("Txt_Change")}});
    // The caption is made of two texts, in the order of the keys.
    for (const char* microvolts : {"Label23", "Label24", "Label35", "Label37"})
        table.push_back({Name(microvolts), {Key("TxtCpu_022"), Key("frmRel_019")}});
    // The panel adds the entries for its own widgets before the table is applied, so that one pass
    // captions the window and the grid together.
    ir::IrPointGridPanel::AddCaptions(table);
    modulewindow::ApplyCaptions(*this, table);
    Frame9->applyCaptureTip();
}

ir::IrGrid frmRizuZA2ch::grid() const {
    return Frame9->grid();
}

void frmRizuZA2ch::showGrid(const ir::IrGrid& grid) {
    Frame9->showGrid(grid);
}

void frmRizuZA2ch::done(int result) {
    // The box disables the messages of this window's reading only.
    linkState().SuppressAnswerWarning = false;
    ModuleForm::done(result);
}

// Only the saved choice is written here. The running window needs nothing more, because
// readLivePass looks at Check1 itself before each pass; the saved value counts when a window is
// next opened.
void frmRizuZA2ch::onErrorMessagesBox(bool disabled) {
    modMain::SaveIniValue(OnErrorSection, OnErrorKey, disabled ? Name("1") : Name("0"));
}
