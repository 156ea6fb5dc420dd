/*
 * Moves a two-curve temperature table between the module and a grid of boxes, as the base for
 * dialogs that supply their own temperature refusal. Reading goes from ir::drift::Read through
 * showTable into the boxes; saving goes from the boxes through CheckedTable to the write, the
 * store and a read-back. User actions enter by requestTransfer, which waits for a running
 * sequence, while transfer pauses readings and locks the dialog. buildTable must run first,
 * because the other methods use the box pointers in curves_ without checking them.
 */
#include "ir/compensation/DriftTableDialog.h"

#include "core/DialogOpener.h"
#include "core/Prompter.h"
#include "ir/common/IrReadingPause.h"
#include "link/WindowSequence.h"
#include "modules/base/DialogSeam.h"
#include "modules/base/ModuleCells.h"
#include "modules/base/WindowCaptions.h"
#include "modules/base/WindowParts.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

using modulewindow::ElementName;
using modulewindow::Named;

namespace {

QString CurveName(const char* array, int curve) {
    return QString::fromLatin1(array) + QString::number(curve);
}

// Adds the point to a curve's array name: gasC, curve 1 and point 3 give the element 3 of gasC1.
// The temporary Latin-1 bytes live until ElementName has returned.
QString CurveElement(const char* array, int curve, int point) {
    return ElementName(CurveName(array, curve).toLatin1().constData(), point);
}

} // namespace

DriftTableDialog::DriftTableDialog(const QString& name, QWidget* parent) : QDialog(parent) {
    setObjectName(name);
    setWindowTitle(QStringLiteral("Multipoint Temperature Compensation"));
    setModal(true);
}

QWidget* DriftTableDialog::Opener() {
    return dialogOpener().CallerForm;
}

QGridLayout* DriftTableDialog::buildTable(QWidget* parent) {
    using modulewindow::Box;
    using modulewindow::Label;
    auto* grid = new QGridLayout;
    constexpr int Columns = 5; // signal, temperature, in use, capture, gap
    for (int c = 0; c < ir::drift::Curves; ++c) {
        CurveBoxes& b = curves_[std::size_t(c)];
        // Curve 1 starts at column 5, just past the gap column 4 of curve 0. Rows 0 and 1 hold the
        // reference and the headings, so point k stands in row 2 + k.
        const int left = c * Columns;
        b.referenceLabel = Label(ElementName("Label2", c), QStringLiteral("Gas [ppm]"), parent);
        b.reference = Box(CurveName("txtWzorzecC", c), parent, "16777215", false);
        grid->addWidget(b.referenceLabel, 0, left);
        grid->addWidget(b.reference, 0, left + 1);
        b.signalLabel = Label(ElementName("Label8", c), QStringLiteral("Signal"), parent);
        grid->addWidget(b.signalLabel, 1, left);
        grid->addWidget(Label(ElementName("Label9", c), QStringLiteral("Temp. [°C]"), parent), 1, left + 1);
        for (int k = 0; k < ir::drift::Points; ++k) {
            const auto i = std::size_t(k);
            b.signal[i] = Box(CurveElement("gasC", c, k), parent, "-8388608", false);
            b.temperature[i] = Box(CurveElement("tempC", c, k), parent, "-20.00", false);
            b.inUse[i] = Named<QCheckBox>(CurveElement("chkUzyjC", c, k), parent);
            b.capture[i] =
                modulewindow::Button(CurveElement("zlapC", c, k), QStringLiteral("Capture"), parent);
            grid->addWidget(b.signal[i], 2 + k, left);
            grid->addWidget(b.temperature[i], 2 + k, left + 1);
            grid->addWidget(b.inUse[i], 2 + k, left + 2);
            grid->addWidget(b.capture[i], 2 + k, left + 3);
        }
        // Only a gap between curves gets a width; none follows the last curve.
        if (c + 1 < ir::drift::Curves)
            grid->setColumnMinimumWidth(left + Columns - 1, 16);
    }
    return grid;
}

// Brings no pause of its own, which is why save calls it inside transfer.
void DriftTableDialog::ReadDriftTable() {
    showTable(ir::drift::Read());
}

void DriftTableDialog::showTable(const ir::drift::Table& table) {
    for (std::size_t c = 0; c < curves_.size(); ++c) {
        const ir::drift::Curve& curve = table[c];
        CurveBoxes& b = curves_[c];
        b.reference->setText(ir::drift::ReferenceText(curve.reference));
        for (std::size_t k = 0; k < b.signal.size(); ++k) {
            b.signal[k]->setText(ir::drift::SignalText(curve.signal[k]));
            b.temperature[k]->setText(ir::drift::TemperatureText(curve.hundredths[k]));
            b.inUse[k]->setChecked(curve.inUse[k]);
        }
    }
    // Called once all boxes are filled, so an override sees the whole new table and not a mix with
    // the old.
    tableShown();
}

// Stops at the first refused box, so several bad temperatures still raise a single message.
bool DriftTableDialog::CheckDriftTemperatures() {
    for (const CurveBoxes& b : curves_)
        for (const QLineEdit* box : b.temperature)
            if (!ir::drift::TemperatureFromText(box->text())) {
                temperaturesRefused();
                return false;
            }
    return true;
}

// Temperatures are checked first and end the method on refusal, so the user gets one of the two
// messages, not both.
std::optional<ir::drift::Table> DriftTableDialog::CheckedTable() {
    if (!CheckDriftTemperatures())
        return std::nullopt;
    ir::drift::Table table;
    bool complete = true;
    for (std::size_t c = 0; c < curves_.size(); ++c) {
        const CurveBoxes& b = curves_[c];
        ir::drift::Curve& curve = table[c];
        curve.reference = ir::drift::ReferenceFromText(b.reference->text());
        // Tests whether a value is there, not its size: a reference of 0, as in the defaults,
        // passes.
        complete = complete && curve.reference;
        for (std::size_t k = 0; k < b.signal.size(); ++k) {
            curve.signal[k] = ir::drift::SignalFromText(b.signal[k]->text());
            // Not counted in complete, because CheckDriftTemperatures has already accepted the
            // same text.
            curve.hundredths[k] = ir::drift::TemperatureFromText(b.temperature[k]->text());
            curve.inUse[k] = b.inUse[k]->isChecked();
            complete = complete && curve.signal[k];
        }
    }
    if (!complete) {
        valuesRefused();
        return std::nullopt;
    }
    return table;
}

void DriftTableDialog::requestSave() {
    // The boxes are read when save starts, not at the click; greying the dialog during the wait
    // keeps the two the same.
    requestTransfer("save", [this] { save(); });
}

void DriftTableDialog::requestTransfer(const char* tag, std::function<void()> action) {
    sequences::RunUserAction(this, tag, std::move(action), sequences::GreyWhileWaiting(this));
}

void DriftTableDialog::save() {
    const auto table = CheckedTable();
    if (!table)
        return;
    // Nothing is stored or read back after a write the module did not take: the typed boxes
    // stay for another try.
    const bool done = transfer([&] {
        if (!ir::drift::Write(*table) || !modulecells::store())
            return false;
        // The boxes now show what the module holds rather than what was typed. The result stays
        // true even if this read goes unanswered, since write and store have succeeded.
        ReadDriftTable();
        return true;
    });
    // The message comes after transfer has returned, when the dialog is enabled and the readings
    // are no longer held by its pause.
    done ? saved() : writeFailed();
}

bool DriftTableDialog::transfer(const std::function<bool()>& steps) {
    // Refused meanwhile, the dialog cannot close under the transfer.
    saving_ = true;
    bool done = false;
    {
        // Lives until the end of the inner block, so the pause covers all the steps and ends
        // before saving_ is cleared.
        const ir::IrReadingPause pause;
        setEnabled(false);
        done = steps();
        setEnabled(true);
    }
    saving_ = false;
    return done;
}

// Changes the boxes only; the module gets nothing until a save.
void DriftTableDialog::setDefaults() {
    const std::array<const char*, ir::drift::Curves> references{"0", "10000"};
    const std::array<const char*, ir::drift::Curves> signalTexts{"100000", "300000"};
    for (std::size_t c = 0; c < curves_.size(); ++c) {
        CurveBoxes& b = curves_[c];
        b.reference->setText(QString::fromLatin1(references[c]));
        for (std::size_t k = 0; k < b.signal.size(); ++k) {
            b.signal[k]->setText(QString::fromLatin1(signalTexts[c]));
            // Hundredths of a degree, rising by 10 °C per point: k = 2 gives 3000, which is 30.00
            // °C.
            b.temperature[k]->setText(ir::drift::TemperatureText(1000 * std::int32_t(k + 1)));
            b.inUse[k]->setChecked(false);
        }
    }
    tableShown();
}

// Copies the opener's text as it stands, number or not; CheckedTable judges it at the next save.
// The point's in-use box is left alone.
void DriftTableDialog::capture(int curve, int point, const QString& signalControl,
                               const QString& temperatureControl) {
    CurveBoxes& b = curves_[std::size_t(curve)];
    b.signal[std::size_t(point)]->setText(modulewindow::ControlText(Opener(), signalControl));
    b.temperature[std::size_t(point)]->setText(modulewindow::ControlText(Opener(), temperatureControl));
}

// Acts on the single controls, so those switched off here stay off when transfer enables the
// dialog again.
void DriftTableDialog::SetControlsEnabled(bool enabled) {
    for (CurveBoxes& b : curves_) {
        b.reference->setEnabled(enabled);
        for (std::size_t k = 0; k < b.signal.size(); ++k)
            for (QWidget* w :
                 std::initializer_list<QWidget*>{b.signal[k], b.temperature[k], b.inUse[k], b.capture[k]})
                w->setEnabled(enabled);
    }
}

// Escape and the window's close button both arrive here, so ignoring the call while saving_ is set
// keeps the dialog open.
void DriftTableDialog::reject() {
    if (!saving_)
        QDialog::reject();
}

void DriftTableDialog::valuesRefused() {
    prompter().error(windowTitle(), modulewindow::Text("frmDrTerm_005"));
}

// Shown for a failed write and a failed store alike, so some cells may already hold new values.
void DriftTableDialog::writeFailed() {
    prompter().error(windowTitle(), sequences::UnansweredText(modulewindow::Text("frmDrTerm_006")));
}

void DriftTableDialog::saved() {
    prompter().information(windowTitle(), modulewindow::Text("TxtMsg_066"));
}
