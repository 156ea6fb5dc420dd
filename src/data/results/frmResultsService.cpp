/*
 * Builds a window of read-only boxes, one row for each gas, and refills it from the instrument on
 * every timer pass. The constructor creates and captions the widgets, puts "---" in the boxes,
 * reads a cell for each gas that has a module, and starts the timer if the link still answers.
 * Each pass runs MeasuringCycle, which has OdczytajKanal fill row after row, then reads the
 * ambient temperature and, if the box is ticked, hands the displayed texts to the recording.
 * Whether Timer1 runs is the only measuring state: enabling, captions and permission to close all
 * follow from it. Link calls can return after the window has been destroyed, so a QPointer is
 * checked before members are touched again.
 */
#include "data/results/frmResultsService.h"

#include "core/AppState.h"
#include "core/CoreState.h"
#include "link/DetectionHooks.h"
#include "link/LinkState.h"
#include "modules/base/DialogSeam.h"
#include "modules/base/WindowCaptions.h"
#include "modules/base/WindowParts.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

using irservice::GasRows;
using irservice::NoSlot;
using modulewindow::ElementName;
using modulewindow::Named;

constexpr int ServiceIntervalMs = 1000;
const QString NoValue = QStringLiteral("---");

// Columns of the channel frame.
enum Column : int {
    // These values are grid columns and also the index in the "lblHeading" object names, so the
    // constructor and ApplyLanguage must take them from here alike.
    GasColumn,
    MainColumn,
    SignalUnitColumn,
    NormalisedColumn,
    ReferenceColumn,
    ResultColumn,
    ResultUnitColumn,
    TemperatureColumn,
    TemperatureUnitColumn,
};

// The width is measured for "-8388608", the lowest signed 24-bit number and the longest in that
// range, plus 12 pixels. It is fixed at creation, so columns do not jump as readings change
// length.
QLineEdit* readingBox(const QString& name, QWidget* parent) {
    auto* edit = Named<QLineEdit>(name, parent);
    edit->setReadOnly(true);
    edit->setAlignment(Qt::AlignRight);
    edit->setFixedWidth(edit->fontMetrics().horizontalAdvance(QStringLiteral("-8388608")) + 12);
    return edit;
}

QLabel* serviceLabel(const QString& name, const QString& caption, QWidget* parent) {
    auto* l = Named<QLabel>(name, parent);
    l->setText(caption);
    return l;
}

} // namespace

void frmResultsService::Open(QWidget* parent) {
    modulewindow::ShowDeviceWindow(new frmResultsService(parent));
}

// The order matters: the widgets exist before ApplyLanguage addresses them by name, and the link
// is used only after that.
frmResultsService::frmResultsService(QWidget* parent, irservice::ServiceRecording::Clock clock)
    : PollingDialog(QStringLiteral("frmResultsService"), ServiceIntervalMs, parent),
      recording_(std::move(clock)) {
    setWindowTitle(QStringLiteral("Service results"));
    Frame2 = Named<QGroupBox>(QStringLiteral("Frame2"), this);
    Frame2->setTitle(QStringLiteral("Channel signals"));
    auto* grid = new QGridLayout(Frame2);
    const std::pair<Column, const char*> headings[] = {{MainColumn, "Main channel"},
                                                       {NormalisedColumn, "Normalised"},
                                                       {ReferenceColumn, "Reference channel"},
                                                       {ResultColumn, "Gas result"},
                                                       {TemperatureColumn, "Temperature"}};
    for (const auto& [column, caption] : headings)
        grid->addWidget(serviceLabel(ElementName("lblHeading", column), QString::fromLatin1(caption), Frame2),
                        0, column);
    for (int r = 0; r < irservice::Rows; ++r) {
        Row& row = rows_[r];
        row.main = readingBox(ElementName("Text1", r), Frame2);
        row.normalised = readingBox(ElementName("Text3", r), Frame2);
        row.reference = readingBox(ElementName("Text30", r), Frame2);
        row.result = readingBox(ElementName("Text10", r), Frame2);
        row.temperature = readingBox(ElementName("TxtTemp", r), Frame2);
        const int line = r + 1;
        grid->addWidget(serviceLabel(ElementName("Labe1", r), QString::fromLatin1(GasRows[r].name), Frame2),
                        line, GasColumn);
        grid->addWidget(row.main, line, MainColumn);
        grid->addWidget(serviceLabel(ElementName("Labe2", r), QStringLiteral("uV"), Frame2), line,
                        SignalUnitColumn);
        grid->addWidget(row.normalised, line, NormalisedColumn);
        grid->addWidget(row.reference, line, ReferenceColumn);
        grid->addWidget(row.result, line, ResultColumn);
        grid->addWidget(serviceLabel(ElementName("Label6", r), QStringLiteral("ppm"), Frame2), line,
                        ResultUnitColumn);
        grid->addWidget(row.temperature, line, TemperatureColumn);
        grid->addWidget(serviceLabel(ElementName("Label7", r), QStringLiteral("°C"), Frame2), line,
                        TemperatureUnitColumn);
    }

    Frame1 = Named<QGroupBox>(QStringLiteral("Frame1"), this);
    Frame1->setTitle(QStringLiteral("Temperature measurements"));
    auto* temperatures = new QHBoxLayout(Frame1);
    const char* const temperatureNames[] = {"Tgas", "Tamb", "Tint"};
    for (int i = 0; i < 3; ++i) {
        Text2[i] = readingBox(ElementName("Text2", i), Frame1);
        temperatures->addWidget(
            serviceLabel(ElementName("Label8", i), QString::fromLatin1(temperatureNames[i]), Frame1));
        temperatures->addWidget(Text2[i]);
        temperatures->addWidget(serviceLabel(ElementName("Label9", i), QStringLiteral("°C"), Frame1));
    }
    temperatures->addStretch();

    Check1 = Named<QCheckBox>(QStringLiteral("Check1"), this);
    Check1->setText(QStringLiteral("Results storage"));
    // Command2 gets no text here: its caption depends on the measuring state and comes from
    // UstalAktywnoscWFormie.
    Command2 = Named<QPushButton>(QStringLiteral("Command2"), this);
    Command1 = Named<QPushButton>(QStringLiteral("Command1"), this);
    Command1->setText(QStringLiteral("Close"));
    connect(Command2, &QPushButton::clicked, this, &frmResultsService::Command2_Click);
    connect(Command1, &QPushButton::clicked, this, &frmResultsService::Command1_Click);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(Check1);
    buttons->addStretch();
    buttons->addWidget(Command2);
    buttons->addWidget(Command1);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(Frame2);
    layout->addWidget(Frame1);
    layout->addLayout(buttons);
    // The window takes exactly the size its contents ask for, and the user cannot resize it.
    layout->setSizeConstraint(QLayout::SetFixedSize);

    ApplyLanguage();
    const QPointer<frmResultsService> self(this);
    RedrawMenus();
    if (!self)
        return;
    // The timer is idle here, so this enables the boxes and Command2 offers to start.
    UstalAktywnoscWFormie();
    for (const Row& row : rows_)
        for (QLineEdit* b : boxesOf(row))
            b->setText(NoValue);
    Text2[1]->setText(NoValue);
    UstalTabUnitDP();
    // NoAnswer tells how the last command on the link ended. Command2_Click is a toggle, so with
    // the timer idle this call starts the measuring. self is tested first because the cell reads
    // may have outlived the window.
    if (self && !linkState().NoAnswer)
        Command2_Click();
}

void frmResultsService::ApplyLanguage() {
    using modulewindow::Key;
    std::vector<modulewindow::Caption> table{
        {objectName(), {Key("frmSIRA_001")}},
        {"Frame2", {Key("frmSIRA_016")}},
        {ElementName("lblHeading", MainColumn), {Key("frmSIRA_002")}},
        {ElementName("lblHeading", NormalisedColumn), {Key("frmSIRA_003")}},
        {ElementName("lblHeading", ReferenceColumn), {Key("frmSIRA_004")}},
        {ElementName("lblHeading", ResultColumn), {Key("frmSIRA_005")}},
        {ElementName("lblHeading", TemperatureColumn), {Key("frmSIRA_015")}},
        {"Frame1", {Key("frmSIRA_006")}},
        {"Check1", {Key("frmSIRA_010")}},
        {"Command1", {Key("Txt_Close")}},
    };
    // The unit label exists once for each row, so its entries are added in a loop; each carries
    // two text keys.
    for (int r = 0; r < irservice::Rows; ++r)
        table.push_back({ElementName("Labe2", r), {Key("TxtCpu_022"), Key("frmRel_019")}});
    modulewindow::ApplyCaptions(*this, table);
}

// This order is also the order of a row's fields in the recorded line, so changing it changes the
// layout of the recording.
std::array<QLineEdit*, 5> frmResultsService::boxesOf(const Row& row) const {
    return {row.main, row.normalised, row.reference, row.result, row.temperature};
}

// Call this after every change of Timer1, since the state is read from the timer itself. Close is
// enabled under the same condition as mayClose.
void frmResultsService::UstalAktywnoscWFormie() {
    const bool stopped = !measuring();
    for (const Row& row : rows_)
        for (QLineEdit* b : boxesOf(row))
            b->setEnabled(stopped);
    Command1->setEnabled(stopped);
    Command2->setText(modulewindow::Text(stopped ? "frmSIRA_014" : "Txt_Stop"));
    // The first and third temperatures are never measured here and show "---" at all times. The
    // middle box is left alone, as it holds the ambient reading.
    for (QLineEdit* unmeasured : {Text2[0], Text2[2]}) {
        unmeasured->setEnabled(false);
        unmeasured->setText(NoValue);
    }
}

// Gases without a module are skipped, so nothing is sent for them.
void frmResultsService::UstalTabUnitDP() {
    const QPointer<frmResultsService> self(this);
    for (const irservice::GasRow& gas : GasRows) {
        const std::uint8_t slot = irservice::SlotOfGas(gas.gas);
        if (slot == NoSlot)
            continue;
        irservice::ReadGasCell(slot);
        if (!self)
            return;
    }
}

void frmResultsService::Command2_Click() {
    if (measuring())
        Timer1.stop();
    else
        Timer1.start();
    // Comes after the timer call, because the captions and enabling are derived from the new timer
    // state.
    UstalAktywnoscWFormie();
}

void frmResultsService::Command1_Click() {
    // The timer must stop before reject(), as mayClose refuses while it is active.
    Timer1.stop();
    reject();
}

void frmResultsService::runPass() {
    MeasuringCycle();
}

// One full pass over the rows. Slots are looked up afresh each time, so a changed assignment takes
// effect on the next pass. A row that goes unanswered does not end the pass: the main unit is
// selected, the menus are redrawn and the next gas is tried.
void frmResultsService::MeasuringCycle() {
    const QPointer<frmResultsService> self(this);
    for (int r = 0; r < irservice::Rows; ++r) {
        const std::uint8_t slot = irservice::SlotOfGas(GasRows[r].gas);
        const bool answered = OdczytajKanal(slot, r);
        if (!self)
            return;
        if (answered)
            continue;
        coreState().Busy = true;
        UstalAktywnoscWFormie();
        // The menus read the main unit's configuration: from the main unit, not from the module.
        irservice::SelectMainUnit();
        RedrawMenus();
        if (!self)
            return;
    }
    // Without an ambient reading the pass ends here: the box keeps its former text and no line is
    // recorded, even if all the rows were read.
    const auto ambient = irservice::ReadAmbientTemperature();
    if (!self || !ambient)
        return;
    Text2[1]->setText(*ambient);
    if (Check1->isChecked())
        AppendRecordingLine();
}

bool frmResultsService::OdczytajKanal(std::uint8_t slot, int r) {
    const Row& row = rows_[r];
    // The reference box is not in this list, so it keeps the state UstalAktywnoscWFormie gave it.
    for (QLineEdit* b : {row.main, row.normalised, row.result, row.temperature})
        b->setEnabled(slot != NoSlot);
    // A gas without a module counts as answered; otherwise MeasuringCycle would treat it as a link
    // failure on every pass.
    if (slot == NoSlot) {
        for (QLineEdit* b : {row.main, row.normalised, row.result, row.reference})
            b->setText(NoValue);
        return true;
    }
    const QPointer<frmResultsService> self(this);
    const irservice::RowTexts texts = irservice::ReadRow(slot);
    // texts is a local, so the outcome can still be returned when the window is gone.
    if (!self)
        return texts.answered;
    const std::pair<QLineEdit*, const std::optional<QString>&> shown[] = {
        {row.main, texts.main},
        {row.normalised, texts.normalised},
        {row.result, texts.result},
        {row.reference, texts.reference},
        {row.temperature, texts.temperature}};
    // A value that was not obtained leaves its box untouched, so the former reading stays visible.
    for (const auto& [b, text] : shown)
        if (text)
            b->setText(*text);
    return texts.answered;
}

// The line is taken from the boxes, not from the raw readings, so it holds what the window shows,
// "---" included. It has five texts for each row and then the three temperatures: five rows would
// give 5 * 5 + 3 = 28 fields.
void frmResultsService::AppendRecordingLine() {
    QStringList texts;
    for (const Row& row : rows_)
        for (QLineEdit* b : boxesOf(row))
            texts << b->text();
    for (const QLineEdit* t : Text2)
        texts << t->text();
    recording_.Append(texts);
}

void frmResultsService::unload() {
    RedrawMenus();
}
