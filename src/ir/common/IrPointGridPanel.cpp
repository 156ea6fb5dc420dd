/*
 * Shows the calibration points as rows of boxes and carries them to and from the calibration code.
 * The widgets themselves hold the data: a handler takes a snapshot with grid(), lets an engine
 * function change it and writes it back with showGrid(), which also renews the point count. Work
 * on the device goes through the window's inJob hook, while capturing and hypothetical data run
 * directly in the click.
 */
#include "ir/common/IrPointGridPanel.h"

#include "ir/common/IrWindowParts.h"
#include "ir/common/frmRaport.h"
#include "ir/engine/IrCalibrate.h"
#include "ir/engine/IrState.h"
#include "modules/base/WindowCaptions.h"
#include "modules/base/WindowParts.h"

#include <QCheckBox>
#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>

namespace ir {

namespace {

using irwindow::Name;
using modulewindow::Box;
using modulewindow::Button;
using modulewindow::ElementName;
using modulewindow::Label;

bool isSignalText(const QString& text) {
    return pointSignal(text).has_value();
}

} // namespace

// The device is kept by reference and must outlive the panel. hooks.inJob is called without a test
// and must be set; windowFields may be empty.
IrPointGridPanel::IrPointGridPanel(IrDevice& device, Hooks hooks, QWidget* parent)
    : QGroupBox(parent), device_(device), hooks_(std::move(hooks)) {
    setObjectName(Name("Frame9"));
    setTitle(Name("Multipoint calibration"));
    auto* grid = new QGridLayout(this);
    enum Column { TickColumn, ConcentrationColumn, Ch1Column, Ch2Column, CaptureColumn };
    grid->addWidget(Label(Name("Label12_1"), QStringLiteral("Reference gas"), this), 0, ConcentrationColumn);
    grid->addWidget(Label(Name("Label2"), QStringLiteral("Signal"), this), 0, Ch1Column, 1, 2);
    lblJedn1 = Label(ElementName("lblJedn", 1), QStringLiteral("ppm"), this);
    grid->addWidget(lblJedn1, 1, ConcentrationColumn);
    grid->addWidget(Label(ElementName("lblJedn", 12), QStringLiteral("uV(Ch1)"), this), 1, Ch1Column);
    grid->addWidget(Label(ElementName("lblJedn", 0), QStringLiteral("uV(Ch2)"), this), 1, Ch2Column);
    for (int i = 1; i <= CalRows; ++i) {
        GridRow& r = rows_[std::size_t(i - 1)];
        r.tick = modulewindow::Named<QCheckBox>(ElementName("Check2", i), this);
        r.tick->setText(QString::number(i));
        r.concentration = Box(ElementName("txtStezenie", i), this, "10000.0000", false);
        r.ch1 = Box(ElementName("Text2", i), this, "-8 388 608", false);
        r.ch2 = Box(ElementName("Text21", i), this, "-8 388 608", false);
        r.capture = Button(ElementName("cmdKalibruj", i), QStringLiteral("Capture"), this);
        const int row = i + 1;
        grid->addWidget(r.tick, row, TickColumn);
        grid->addWidget(r.concentration, row, ConcentrationColumn);
        grid->addWidget(r.ch1, row, Ch1Column);
        grid->addWidget(r.ch2, row, Ch2Column);
        grid->addWidget(r.capture, row, CaptureColumn);
    }
    const std::array<const char*, 2> fits{"Linear approx.", "Non-linear approx."};
    for (int k = 0; k < 2; ++k) {
        Option2[std::size_t(k)] = modulewindow::Named<QRadioButton>(ElementName("Option2", k), this);
        Option2[std::size_t(k)]->setText(Name(fits[std::size_t(k)]));
    }
    // Starts with the non-linear fit, so grid() reports approximationOption 1 until the user picks
    // the other button.
    Option2[1]->setChecked(true);
    Label13 = Label(Name("Label13"), QString(), this);
    auto* fit = new QHBoxLayout;
    fit->addWidget(Option2[0]);
    fit->addWidget(Option2[1]);
    fit->addStretch();
    const int below = CalRows + 2;
    grid->addLayout(fit, below, TickColumn, 1, CaptureColumn + 1);

    Command2 = Button(Name("Command2"), QStringLiteral("Enter hypothetical data"), this);
    Command3 = Button(Name("Command3"), QStringLiteral("Read cal. points"), this);
    Command14 = Button(Name("Command14"), QStringLiteral("Read factory"), this);
    Command4 = Button(Name("Command4"), QStringLiteral("CALIBRATE"), this);
    Command18 = Button(Name("Command18"), QStringLiteral("Chart"), this);
    // Two columns, so that the buttons do not widen the grid's columns.
    auto* buttons = new QGridLayout;
    buttons->addWidget(Command2, 0, 0);
    buttons->addWidget(Command3, 0, 1);
    buttons->addWidget(Command14, 1, 0);
    buttons->addWidget(Command4, 1, 1);
    buttons->addWidget(Command18, 2, 0);
    buttons->addWidget(Label13, 2, 1, Qt::AlignRight);
    grid->addLayout(buttons, below + 1, TickColumn, 1, CaptureColumn + 1);
    connectHandlers();
}

void IrPointGridPanel::connectHandlers() {
    // One filter serves all the boxes; the panel owns it as its parent.
    auto* selectAll = new irwindow::SelectAllOnFocus(this);
    for (int i = 1; i <= CalRows; ++i) {
        const GridRow& r = rows_[std::size_t(i - 1)];
        for (QLineEdit* box : {r.concentration, r.ch1, r.ch2})
            box->installEventFilter(selectAll);
        // clicked comes from the user and not from setChecked, so showGrid can set the ticks
        // without starting onRowTicked and moving the focus.
        connect(r.tick, &QCheckBox::clicked, this, [this, i] { onRowTicked(i); });
        connect(r.capture, &QPushButton::clicked, this, [this, i] { onCapture(i); });
    }
    connect(Command2, &QPushButton::clicked, this, &IrPointGridPanel::onHypotheticalData);
    connect(Command3, &QPushButton::clicked, this, [this] { onReadPoints(PointSet::User); });
    connect(Command14, &QPushButton::clicked, this, [this] { onReadPoints(PointSet::Factory); });
    connect(Command4, &QPushButton::clicked, this, &IrPointGridPanel::onCalibrate);
    connect(Command18, &QPushButton::clicked, this, &IrPointGridPanel::onChart);
}

void IrPointGridPanel::AddCaptions(std::vector<modulewindow::Caption>& table) {
    using modulewindow::Fixed;
    using modulewindow::Key;
    // lblJedn_1 is not in the table, because its text is the unit that setUnit writes.
    const std::vector<modulewindow::Caption> own{
        {"Label12_1", {Key("TxtSIR_002")}},
        {"Label2", {Key("TxtSIR_003")}},
        {"Command2", {Key("TxtSIR_004")}},
        {"Command3", {Key("TxtSIR_005")}},
        {"Command4", {Key("TxtSIR_006")}},
        {"Command18", {Key("TxtSIR_007")}},
        {"Command14", {Key("TxtSIR_017")}},
        {"Option2_0", {Key("TxtSIR_018")}},
        {"Option2_1", {Key("TxtSIR_019")}},
        {"lblJedn_12", {Key("TxtCpu_022"), Key("frmRel_019"), Fixed("(Ch1)")}},
        {"lblJedn_0", {Key("TxtCpu_022"), Key("frmRel_019"), Fixed("(Ch2)")}},
    };
    table.insert(table.end(), own.begin(), own.end());
    for (int i = 1; i <= CalRows; ++i)
        table.push_back({ElementName("cmdKalibruj", i), {Key("Txt_Catch")}});
}

void IrPointGridPanel::applyCaptureTip() {
    const QString tip = modulewindow::Text("TxtSIR_016");
    for (const GridRow& r : rows_)
        r.capture->setToolTip(tip);
}

// Texts are copied unparsed, so a half-typed number reaches the engine as it stands in the box.
IrGrid IrPointGridPanel::grid() const {
    IrGrid g;
    for (int i = 1; i <= CalRows; ++i) {
        const GridRow& r = rows_[std::size_t(i - 1)];
        IrGridRow& row = g.row(i);
        row.ticked = r.tick->isChecked();
        row.concentration = r.concentration->text();
        row.ch1 = r.ch1->text();
        row.ch2 = r.ch2->text();
    }
    // -1 means that neither fit button is checked.
    g.approximationOption = Option2[0]->isChecked() ? 0 : Option2[1]->isChecked() ? 1 : -1;
    // Runs last, on a grid whose rows and fit option are already filled. showPointCount calls
    // grid() too, so the hook runs on each tick and each redraw; calling showGrid from it would
    // recurse without end.
    if (hooks_.windowFields)
        hooks_.windowFields(g);
    return g;
}

// Writes back the rows alone; the fit option and the window's fields in g are not shown.
void IrPointGridPanel::showGrid(const IrGrid& g) {
    for (int i = 1; i <= CalRows; ++i) {
        const GridRow& r = rows_[std::size_t(i - 1)];
        const IrGridRow& row = g.row(i);
        r.tick->setChecked(row.ticked);
        r.concentration->setText(row.concentration);
        r.ch1->setText(row.ch1);
        r.ch2->setText(row.ch2);
    }
    // Counts from the boxes, not from g, so it has to follow the loop.
    showPointCount();
}

// A default IrGrid supplies the texts of the reset rows; the ticks are copied over first, because
// showGrid would otherwise overwrite them.
void IrPointGridPanel::resetGrid() {
    IrGrid fresh;
    for (int i = 1; i <= CalRows; ++i)
        fresh.row(i).ticked = rows_[std::size_t(i - 1)].tick->isChecked();
    showGrid(fresh);
    for (const GridRow& r : rows_)
        r.ch1->selectAll();
}

void IrPointGridPanel::setUnit(const QString& unit) {
    lblJedn1->setText(unit);
}

void IrPointGridPanel::enableCaptures(bool on) {
    for (const GridRow& r : rows_)
        r.capture->setEnabled(on);
}

// Command2 is not in the list: its handler does not use the device, so it can stay enabled during
// a reading.
void IrPointGridPanel::enableButtons(bool on) {
    for (QPushButton* b : {Command3, Command4, Command14, Command18})
        b->setEnabled(on);
}

void IrPointGridPanel::showPointCount() {
    Label13->setText(modulewindow::Text("TxtSIR_037") + QStringLiteral(": ") +
                     QString::number(LiczbaPKalibracji(grid())));
}

// cell.row counts from 1, and 0 would index outside the array. A field that is neither
// Concentration nor Ch1 is taken as Ch2.
void IrPointGridPanel::selectBox(const GridCell& cell) {
    const GridRow& r = rows_[std::size_t(cell.row - 1)];
    QLineEdit* box = cell.field == GridField::Concentration ? r.concentration
                     : cell.field == GridField::Ch1         ? r.ch1
                                                            : r.ch2;
    box->setFocus();
    // Needed besides the focus filter: a box that already has the focus gets no new FocusIn event.
    box->selectAll();
}

// Unticking just renews the count. After ticking, the focus moves to a box without a valid signal;
// when both lack one, the second call decides and the focus ends in Ch2.
void IrPointGridPanel::onRowTicked(int row) {
    showPointCount();
    const GridRow& r = rows_[std::size_t(row - 1)];
    if (!r.tick->isChecked())
        return;
    if (!isSignalText(r.ch1->text()))
        selectBox({row, GridField::Ch1});
    if (!isSignalText(r.ch2->text()))
        selectBox({row, GridField::Ch2});
}

// Capture gets the grid and the row but no device, so no job is needed here.
void IrPointGridPanel::onCapture(int row) {
    IrGrid g = grid();
    Capture(g, row);
    showGrid(g);
}

void IrPointGridPanel::onHypotheticalData() {
    IrGrid g = grid();
    const IrState& s = irState();
    PodstawDigs(g, s.IrDeltaPpm, s.IrUnit);
    showGrid(g);
}

void IrPointGridPanel::onReadPoints(PointSet set) {
    hooks_.inJob([this, set] {
        // Read inside the job, so the snapshot holds what the boxes show when the job runs. The
        // set is captured by value and does not depend on this handler still running.
        IrGrid g = grid();
        // A read broken off shows the rows it reached.
        device_.ReadCalPoints(set, g);
        showGrid(g);
    });
}

// The top-level window is looked up first, as the chart opens for it and not for the panel.
void IrPointGridPanel::onCalibrate() {
    QWidget* owner = window();
    hooks_.inJob([this, owner] {
        IrGrid g = grid();
        CalibrateHooks hooks;
        hooks.selectCell = [this](const GridCell& cell) { selectBox(cell); };
        // Shows intermediate states while Calibrate is still working on g. The hook refers to the
        // local g, so it must not be kept beyond the call.
        hooks.gridChanged = [this, &g] { showGrid(g); };
        hooks.curvesChanged = RefreshLoadedCharts;
        hooks.showChart = [owner] { frmRaport::Open(owner); };
        Calibrate(device_, g, hooks);
        // Shows the final grid whatever Calibrate returned and even if it did not report a change.
        showGrid(g);
    });
}

// The reading of the characteristic is handed over as a function and not run here; when it is
// called, it goes through inJob like the other device work.
void IrPointGridPanel::onChart() {
    frmRaport::OpenFromChartButton(window(),
                                   [this] { hooks_.inJob([this] { device_.CzytajCharakterystykeIR(); }); });
}

} // namespace ir
