// The dialog's controls, captions, what it reads and shows as it opens, the flag rules, the
// focus of the table boxes and its closing.
#include "ir/compensation/frmPressAtm.h"

#include "core/CoreState.h"
#include "core/NumberText.h"
#include "core/Prompter.h"
#include "ir/common/IrWindowParts.h"
#include "ir/engine/IrState.h"
#include "ir/newer/NewerIrSettings.h"
#include "link/DetectionHooks.h"
#include "link/WindowSequence.h"
#include "modules/base/DialogSeam.h"
#include "modules/base/WindowCaptions.h"
#include "modules/base/WindowParts.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>
#include <functional>

namespace {

using irwindow::Name;
using modulewindow::ElementName;
using modulewindow::Text;

constexpr int LiveIntervalMs = 2000;
// One step for the mode cell; the others are for ReadTable, which is given the same step callback.
constexpr int ReadSteps = 1 + ir::CompensationReadings;

// An option that says when the mouse button was released on it; arrow keys and the space bar
// select it without that.
class MouseOption : public QRadioButton {
public:
    using QRadioButton::QRadioButton;
    // May stay empty; the handler tests it before calling.
    std::function<void()> released;

protected:
    void mouseReleaseEvent(QMouseEvent* event) override {
        // Worked out before the base handler runs, because that handler lifts the button and
        // isDown() would then be false. A release after dragging off the option fails hitButton
        // and does not count. The callback runs after the base handler, so the option is already
        // checked when it is called.
        const bool clicked =
            event->button() == Qt::LeftButton && isDown() && hitButton(event->position().toPoint());
        QRadioButton::mouseReleaseEvent(event);
        if (clicked && released)
            released();
    }
};

// Changes only the Text role in a copy of the palette, so the box's other colours stay.
void setTextColour(QLineEdit* box, Qt::GlobalColor colour) {
    QPalette palette = box->palette();
    palette.setColor(QPalette::Text, colour);
    box->setPalette(palette);
}

// Gives the position of the box in the array, or -1 when it is not there; the third box gives 2.
// Callers use the -1 to tell gas, pressure and reading boxes apart.
template <std::size_t N> int indexOfBox(const std::array<QLineEdit*, N>& boxes, const QObject* box) {
    const auto at = std::find(boxes.begin(), boxes.end(), box);
    return at == boxes.end() ? -1 : int(at - boxes.begin());
}

bool holdsNumber(const QLineEdit* box) {
    return modMain::NumberBoxValue(box->text()).has_value();
}

} // namespace

frmPressAtm::frmPressAtm(QWidget* opener) : ModuleDialog(QStringLiteral("frmPressAtm"), opener) {
    setWindowTitle(QStringLiteral("Atmosperic pressure"));
    Timer1 = modulewindow::Named<QTimer>("Timer1", this);
    Timer1->setInterval(LiveIntervalMs);
    connect(Timer1, &QTimer::timeout, this, &frmPressAtm::ReadLiveValues);
    build();
    ApplyLanguage();

    {
        // Spans both the reading and the showing, since ShowPressureTables reads the mode cell
        // once more. It ends before the progress display is cleared.
        const sequences::WindowSequence load;
        ReadPressureTables();
        ShowPressureTables();
    }
    Label5->clear();
    ProgressBar1->setValue(0);
    // Starting a running timer begins its interval anew, so the first live reading is due 2
    // seconds after loading is complete.
    Timer1->start();
}

void frmPressAtm::Run(QWidget& opener) {
    // The opener may be destroyed while the dialog runs, so it is checked before its Text25 is
    // touched. The inner braces destroy the dialog first, and the text is then made from the
    // settings as the dialog left them.
    const QPointer<QWidget> still(&opener);
    {
        frmPressAtm dialog(&opener);
        modulewindow::RunDialog(dialog);
    }
    if (still)
        modulewindow::SetControlText(&opener, QStringLiteral("Text25"),
                                     ir::ReferencePressureText(ir::newerIrSettings()));
}

void frmPressAtm::build() {
    Command2 = modulewindow::Button(Name("Command2"), QStringLiteral("Save"), this);
    cmdClose = modulewindow::Button(Name("cmdClose"), QStringLiteral("Close"), this);
    ProgressBar1 = modulewindow::Named<QProgressBar>("ProgressBar1", this);
    Label5 = modulewindow::Label(Name("Label5"), QString(), this);
    auto* bottom = new QHBoxLayout;
    bottom->addWidget(ProgressBar1);
    bottom->addWidget(Label5, 1);
    bottom->addWidget(Command2);
    bottom->addWidget(cmdClose);

    auto* top = new QHBoxLayout;
    top->addWidget(buildModes());
    top->addWidget(buildOnePoint());
    top->addWidget(buildLive());
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addWidget(buildTable());
    layout->addLayout(bottom);
    layout->setSizeConstraint(QLayout::SetFixedSize);

    // The buttons and boxes wired from here on are created by the build functions above, so the
    // connections come last. This one copies the live pressure text into the reference box.
    connect(Command1, &QPushButton::clicked, this, [this] { Text2->setText(Text1->text()); });
    connect(Command3, &QPushButton::clicked, this, &frmPressAtm::onCatchTable);
    connect(Command2, &QPushButton::clicked, this, &frmPressAtm::onSave);
    connect(cmdClose, &QPushButton::clicked, this, &frmPressAtm::onClose);
    for (int i = 0; i < ir::CompensationPoints; ++i) {
        // Only user clicks arrive here. Code that sets these flags itself has to call
        // applyFlagRules afterwards, as showTyped does.
        connect(Check2[std::size_t(i)], &QCheckBox::clicked, this, &frmPressAtm::applyFlagRules);
        connect(cbRefGasOnOff[std::size_t(i)], &QCheckBox::clicked, this, &frmPressAtm::applyFlagRules);
        // The filter brings focus changes of the gas, pressure and reading boxes to eventFilter.
        // The reference pressure box Text2 is not among them.
        txtRef[std::size_t(i)]->installEventFilter(this);
        txtPress[std::size_t(i)]->installEventFilter(this);
    }
    for (QLineEdit* box : txtSignal1)
        box->installEventFilter(this);
}

QGroupBox* frmPressAtm::buildModes() {
    QGroupBox* frame = modulewindow::Group("Frame2", "Compensation", this);
    auto* column = new QVBoxLayout(frame);
    options_ = new QButtonGroup(this);
    // The position in this list is also the button id, the index in Option1 and the number passed
    // to onModeClicked, so the order must not change. Entries 0 and 1 are the one-point modes, 2
    // and 3 the multipoint ones.
    const char* captions[] = {"jednopunktowa (PC104)", "jednopunktowa (sensor)", "wielopunktowa (PC104)",
                              "wielopunktowa (sensor)"};
    for (int k = 0; k < 4; ++k) {
        auto* option = new MouseOption(QString::fromLatin1(captions[k]), frame);
        option->setObjectName(ElementName("Option1", k));
        // Tied to the mouse release rather than to the checked state, so setChecked in
        // ShowPressureTables selects an option without running onModeClicked.
        option->released = [this, k] { onModeClicked(k); };
        options_->addButton(option, k);
        column->addWidget(option);
        Option1[std::size_t(k)] = option;
    }
    return frame;
}

QGroupBox* frmPressAtm::buildOnePoint() {
    Frame1 = modulewindow::Group("Frame1", "Reference pressure [hPa]", this);
    Label2 = modulewindow::Label(Name("Label2"), QStringLiteral("Pressure"), Frame1);
    Text2 = modulewindow::Box(Name("Text2"), Frame1, "10000.0", false);
    Command1 = modulewindow::Button(Name("Command1"), QStringLiteral("Catch"), Frame1);
    modulewindow::InRow(Frame1, {Label2, Text2, Command1});
    return Frame1;
}

QGroupBox* frmPressAtm::buildTable() {
    Frame9 = modulewindow::Group("Frame9", "Multipoint compensation", this);
    // Rows 0 and 1 hold the gas flags and concentrations, and the pressures follow from row 2.
    // Columns 0 to 2 hold each pressure's name, flag and value, and the gases start at column 3.
    auto* grid = new QGridLayout(Frame9);
    constexpr int FirstGasColumn = 3;
    Label12 = modulewindow::Label(Name("Label12"), QStringLiteral("Reference gases"), Frame9);
    lblJedn = modulewindow::Label(Name("lblJedn"), QStringLiteral("[hPa] \\ concentration"), Frame9);
    grid->addWidget(Label12, 0, 0, 1, FirstGasColumn);
    grid->addWidget(lblJedn, 1, 0, 1, FirstGasColumn);
    for (int g = 0; g < ir::CompensationPoints; ++g) {
        auto* inUse = modulewindow::Named<QCheckBox>(ElementName("cbRefGasOnOff", g), Frame9);
        inUse->setText(QString::number(g + 1));
        cbRefGasOnOff[std::size_t(g)] = inUse;
        txtRef[std::size_t(g)] = modulewindow::Box(ElementName("txtRef", g), Frame9, "-32768.00", false);
        grid->addWidget(inUse, 0, FirstGasColumn + g);
        grid->addWidget(txtRef[std::size_t(g)], 1, FirstGasColumn + g);
    }
    for (int p = 0; p < ir::CompensationPoints; ++p) {
        const int row = 2 + p;
        Label3[std::size_t(p)] =
            modulewindow::Label(ElementName("Label3", p), QStringLiteral("p%1").arg(p + 1), Frame9);
        Check2[std::size_t(p)] = modulewindow::Named<QCheckBox>(ElementName("Check2", p), Frame9);
        txtPress[std::size_t(p)] = modulewindow::Box(ElementName("txtPress", p), Frame9, "-3276.8", false);
        grid->addWidget(Label3[std::size_t(p)], row, 0);
        grid->addWidget(Check2[std::size_t(p)], row, 1);
        grid->addWidget(txtPress[std::size_t(p)], row, 2);
        for (int g = 0; g < ir::CompensationPoints; ++g) {
            // Readings are numbered pressure by pressure: p = 2 and g = 3 give k = 13, placed in
            // row 4, column 6. The 5 is the number of gases in a row and must equal
            // CompensationPoints, or the numbering gets gaps or overlaps. applyFlagRules uses the
            // same formula.
            const int k = 5 * p + g;
            txtSignal1[std::size_t(k)] =
                modulewindow::Box(ElementName("txtSignal1", k), Frame9, "-32768.00", false);
            grid->addWidget(txtSignal1[std::size_t(k)], row, FirstGasColumn + g);
        }
    }
    Command3 = modulewindow::Button(Name("Command3"), QStringLiteral("Catch"), Frame9);
    grid->addWidget(Command3, 2 + ir::CompensationPoints, FirstGasColumn + ir::CompensationPoints - 1);
    return Frame9;
}

QWidget* frmPressAtm::buildLive() {
    auto* live = new QWidget(this);
    auto* grid = new QGridLayout(live);
    const char* captions[] = {"Concentration", "Pressure", "hPa", "ppm"};
    // The indexes follow the captions, not the layout: 0 and 3 surround Text10, 1 and 2 surround
    // Text1. Label1[3] starts as ppm and may later take the opener's unit.
    for (int k = 0; k < 4; ++k)
        Label1[std::size_t(k)] = modulewindow::Label(ElementName("Label1", k), Name(captions[k]), live);
    Text10 = modulewindow::Box(Name("Text10"), live, "-327680");
    Text1 = modulewindow::Box(Name("Text1"), live, "-3276.8");
    grid->addWidget(Label1[0], 0, 0);
    grid->addWidget(Text10, 0, 1);
    grid->addWidget(Label1[3], 0, 2);
    grid->addWidget(Label1[1], 1, 0);
    grid->addWidget(Text1, 1, 1);
    grid->addWidget(Label1[2], 1, 2);
    return live;
}

void frmPressAtm::ApplyLanguage() {
    using modulewindow::Fixed;
    using modulewindow::Key;
    modulewindow::ApplyCaptions(*this, {{objectName(), {Key("frmSIR2_029")}},
                                        {"Frame1", {Key("frmConvertRP_022"), Fixed(" [hPa]")}},
                                        {"Label2", {Key("frmSTmp_003a")}},
                                        {"Command1", {Key("Txt_Capture")}},
                                        {"Command2", {Key("Txt_Save")}},
                                        {"cmdClose", {Key("Txt_Close")}}});
}

// Built anew at each call, so the texts follow the current IrDecimals.
ir::CompensationScale frmPressAtm::scale() const {
    return ir::CompensationScale(irState().IrDecimals);
}

void frmPressAtm::ReadPressureTables() {
    // Keeps live readings from falling between the table reads. The timer starts again only at the
    // end, after the error message, if there was one, has been closed.
    Timer1->stop();
    Label5->setText(Text("frmSIR2_037"));
    ProgressBar1->setRange(0, ReadSteps);
    ProgressBar1->setValue(0);
    const auto step = [this] { ProgressBar1->setValue(ProgressBar1->value() + 1); };
    // Byte 3 of the cell decides. A failed read or any other code leaves onePointMode_ as it was.
    if (const auto mode = pressurecompensation::ReadModeCell()) {
        if ((*mode)[3] == ir::OnePointCode)
            onePointMode_ = true;
        else if ((*mode)[3] == ir::MultipointCode)
            onePointMode_ = false;
    }
    step();
    stored_ = pressurecompensation::ReadTable(step);

    // All readings go back to black first, so marks from an earlier read do not remain on values
    // that are now in order.
    for (QLineEdit* box : txtSignal1)
        setTextColour(box, Qt::black);
    // The result lists positions in the reading array, numbered as in txtSignal1. The boxes are
    // coloured one by one, but the user gets a single message for the whole table.
    const std::vector<int> falling = ir::FallingReadings(stored_);
    for (const int k : falling)
        setTextColour(txtSignal1[std::size_t(k)], Qt::blue);
    if (!falling.empty())
        prompter().error(QStringLiteral("Error:"), Text("frmSIR2_034"));
    Timer1->start();
}

// Gives the text of the value last read for this box, which ShowPressureTables uses to fill the
// table and boxLeft to undo bad input. The box must be a gas, pressure or reading box: the last
// return takes what is left as a reading, and an index of -1 would run outside the array.
QString frmPressAtm::storedText(const QLineEdit* box) const {
    const auto shown = [](const std::optional<std::int32_t>& value, const auto& format) {
        return modulewindow::shown(value, format);
    };
    const auto concentration = [s = scale()](std::int32_t v) { return s.text(v); };
    if (const int g = indexOfBox(txtRef, box); g >= 0)
        return shown(stored_.gases[std::size_t(g)].value, concentration);
    if (const int p = indexOfBox(txtPress, box); p >= 0)
        return shown(stored_.pressures[std::size_t(p)].value, ir::PressureText);
    return shown(stored_.readings[std::size_t(indexOfBox(txtSignal1, box))], concentration);
}

void frmPressAtm::ShowPressureTables() {
    const ir::NewerIrSettings& settings = ir::newerIrSettings();
    // The mode byte alone does not settle the option; onePointMode_, set from the mode cell in
    // ReadPressureTables, has to be known first.
    shownOption_ = ir::OptionOfMode(settings.pressureModeByte, onePointMode_);
    Option1[std::size_t(shownOption_)]->setChecked(true);
    // Bytes 0 and 1 of the same cell hold the reference pressure. If the cell cannot be read, an
    // empty value goes to the formatter instead of a number.
    const auto cell62 = pressurecompensation::ReadModeCell();
    Text2->setText(modulewindow::shown(
        cell62 ? std::optional(channelblock::decodeOffset16((*cell62)[0], (*cell62)[1])) : std::nullopt,
        ir::PressureText));
    for (int i = 0; i < ir::CompensationPoints; ++i) {
        cbRefGasOnOff[std::size_t(i)]->setChecked(stored_.gases[std::size_t(i)].inUse);
        Check2[std::size_t(i)]->setChecked(stored_.pressures[std::size_t(i)].inUse);
        txtRef[std::size_t(i)]->setText(storedText(txtRef[std::size_t(i)]));
        txtPress[std::size_t(i)]->setText(storedText(txtPress[std::size_t(i)]));
    }
    for (QLineEdit* box : txtSignal1)
        box->setText(storedText(box));
    // The unit is taken from the opener's Label6; when that gives no text the present caption
    // stays.
    if (const QString unit = modulewindow::ControlText(parentWidget(), QStringLiteral("Label6"));
        !unit.isEmpty())
        Label1[3]->setText(unit);
    // Comes after the flags and texts are filled in, because the enabling rules look at both.
    UpdateModeControls();
}

// Enables whole groups by mode first, then lets applyFlagRules decide about the single boxes. The
// order matters, since the flag rules replace what the loops here set for the value boxes.
void frmPressAtm::UpdateModeControls() {
    const bool multipoint = !onePointMode_;
    for (QWidget* w : std::initializer_list<QWidget*>{Frame9, Label12, lblJedn, Command3})
        w->setEnabled(multipoint);
    for (QWidget* w : std::initializer_list<QWidget*>{Frame1, Label2, Command1, Text2})
        w->setEnabled(!multipoint);
    const bool rows = multipoint || coreState().FactoryMode;
    for (int i = 0; i < ir::CompensationPoints; ++i)
        for (QWidget* w : std::initializer_list<QWidget*>{
                 txtRef[std::size_t(i)], cbRefGasOnOff[std::size_t(i)], txtPress[std::size_t(i)],
                 Check2[std::size_t(i)], Label3[std::size_t(i)]})
            w->setEnabled(rows);
    for (QLineEdit* box : txtSignal1)
        box->setEnabled(rows);
    applyFlagRules();
}

// Decides box by box from the check marks. In one-point mode these rules cannot open a table box,
// because Qt keeps the children of the disabled Frame9 disabled whatever is set on them.
void frmPressAtm::applyFlagRules() {
    for (int i = 0; i < ir::CompensationPoints; ++i) {
        txtPress[std::size_t(i)]->setEnabled(Check2[std::size_t(i)]->isChecked());
        txtRef[std::size_t(i)]->setEnabled(cbRefGasOnOff[std::size_t(i)]->isChecked());
    }
    // A reading can be edited only when its gas and its pressure are both ticked and both hold a
    // number. Box 7 is p = 1, g = 2, so it needs the second pressure and the third gas. Factory
    // mode lifts this condition for all readings.
    const bool factory = coreState().FactoryMode;
    for (int p = 0; p < ir::CompensationPoints; ++p)
        for (int g = 0; g < ir::CompensationPoints; ++g)
            txtSignal1[std::size_t(5 * p + g)]->setEnabled(
                factory ||
                (cbRefGasOnOff[std::size_t(g)]->isChecked() && holdsNumber(txtRef[std::size_t(g)]) &&
                 Check2[std::size_t(p)]->isChecked() && holdsNumber(txtPress[std::size_t(p)])));
}

bool frmPressAtm::eventFilter(QObject* watched, QEvent* event) {
    if (auto* box = qobject_cast<QLineEdit*>(watched)) {
        if (event->type() == QEvent::FocusIn)
            boxFocused(box);
        else if (event->type() == QEvent::FocusOut)
            boxLeft(box);
    }
    // The event is passed on after the extra work, so the box still handles its own focus change.
    return ModuleDialog::eventFilter(watched, event);
}

void frmPressAtm::boxFocused(QLineEdit* box) {
    const int reading = indexOfBox(txtSignal1, box);
    const int pressure = indexOfBox(txtPress, box);
    // A gas box matches neither array, so focusing one leaves the marked box and the remembered
    // target as they were.
    if (reading >= 0 || pressure >= 0) {
        if (readingFocus_ >= 0)
            setTextColour(txtSignal1[std::size_t(readingFocus_)], Qt::black);
        if (pressureFocus_ >= 0)
            setTextColour(txtPress[std::size_t(pressureFocus_)], Qt::black);
        setTextColour(box, Qt::red);
        // A box is in one array at most, so one of the two indexes becomes -1. Focusing the third
        // pressure gives readingFocus_ -1 and pressureFocus_ 2. They are kept when the focus
        // leaves, because clicking Command3 can move it away from the box that is to be filled.
        readingFocus_ = reading;
        pressureFocus_ = pressure;
    }
    // After the click that gave the focus has placed the cursor.
    QTimer::singleShot(0, box, &QLineEdit::selectAll);
}

void frmPressAtm::boxLeft(QLineEdit* box) {
    const bool pressure = indexOfBox(txtPress, box) >= 0;
    const bool reading = indexOfBox(txtSignal1, box) >= 0;
    // A number is rewritten in the form of its kind: 990 in a pressure box becomes 990.0, while
    // gases and readings follow the concentration scale. Text that is no number is replaced by the
    // stored value, and so is a reading left blank.
    if (const auto typed = modMain::NumberBoxValue(box->text()))
        box->setText(pressure ? QString::number(*typed, 'f', 1) : scale().format(*typed));
    else if (!reading && box->text().trimmed().isEmpty())
        // A gas or pressure left blank stays so: it is saved as having no number.
        box->clear();
    else
        box->setText(storedText(box));
}

void frmPressAtm::onCatchTable() {
    // A reading takes the live concentration and a pressure the live pressure. With no box chosen
    // so far, both indexes are negative and the click does nothing.
    if (readingFocus_ >= 0)
        txtSignal1[std::size_t(readingFocus_)]->setText(Text10->text());
    else if (pressureFocus_ >= 0)
        txtPress[std::size_t(pressureFocus_)]->setText(Text1->text());
}

void frmPressAtm::onClose() {
    // Set before accept(), which leads to done() and so to the end of the dialog. The lock is true
    // for multipoint and false for one-point mode.
    ir::newerIrSettings().pressureCompensationLock = !onePointMode_;
    accept();
}

void frmPressAtm::done(int result) {
    // Stopped before the close can be put off, so no further live reading starts while the close
    // waits. When the close is put off, done runs again from the start with the same result, and
    // stopping a stopped timer does no harm.
    Timer1->stop();
    // A close during a live reading or a write happens once it has ended: clearing Busy
    // refreshes the menus, which asks the analyser.
    if (sequences::PutOffClose(this, [this, result] { done(result); }))
        return;
    {
        // Covers the menu refresh only and ends before the base class closes the dialog.
        const sequences::WindowSequence closing;
        SetBusyWithMenus(false);
    }
    ModuleDialog::done(result);
}

// Collects the texts as typed, without parsing them, together with the flags. Readings keep the
// numbering of txtSignal1, so showTyped can put the same table back unchanged.
ir::TypedCompensationTable frmPressAtm::typedTable() const {
    ir::TypedCompensationTable t;
    for (std::size_t i = 0; i < std::size_t(ir::CompensationPoints); ++i) {
        t.gases[i] = txtRef[i]->text();
        t.gasInUse[i] = cbRefGasOnOff[i]->isChecked();
        t.pressures[i] = txtPress[i]->text();
        t.pressureInUse[i] = Check2[i]->isChecked();
    }
    for (std::size_t k = 0; k < txtSignal1.size(); ++k)
        t.readings[k] = txtSignal1[k]->text();
    return t;
}

void frmPressAtm::showTyped(const ir::TypedCompensationTable& t) {
    for (std::size_t i = 0; i < std::size_t(ir::CompensationPoints); ++i) {
        txtRef[i]->setText(t.gases[i]);
        cbRefGasOnOff[i]->setChecked(t.gasInUse[i]);
        txtPress[i]->setText(t.pressures[i]);
        Check2[i]->setChecked(t.pressureInUse[i]);
    }
    for (std::size_t k = 0; k < txtSignal1.size(); ++k)
        txtSignal1[k]->setText(t.readings[k]);
    // setChecked raises no clicked signal, so the rules are applied by hand, and only once all
    // flags and texts they depend on are in place.
    applyFlagRules();
}
