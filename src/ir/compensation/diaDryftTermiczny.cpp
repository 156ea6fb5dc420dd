/*
 * Lets the user view, capture, default and save the points of the temperature drift curves, with a
 * label telling whether enough points are in use. The constructor builds and wires the controls,
 * then reads the table from the module. Capturing, defaults and saving run in the base class,
 * which reaches back here through temperaturesRefused and tableShown. ActiveInactive works the
 * label out from the check boxes, both after a click on one of them and when tableShown runs.
 */
#include "ir/compensation/diaDryftTermiczny.h"

#include "core/ModuleKinds.h"
#include "core/Prompter.h"
#include "ir/common/IrReadingPause.h"
#include "link/LinkState.h"
#include "modules/base/DialogSeam.h"
#include "modules/base/WindowCaptions.h"
#include "modules/base/WindowParts.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// The stand-alone sensors whose live temperature is Text25_4.
bool TemperatureInText25(std::uint8_t type) {
    return modulekind::isVelirEOrHostrand(type);
}

constexpr int NeededPoints = 2;

} // namespace

diaDryftTermiczny::diaDryftTermiczny(QWidget* parent)
    : DriftTableDialog(QStringLiteral("diaDryftTermiczny"), parent) {
    using modulewindow::Button;
    auto* body = new QVBoxLayout(this);
    body->addLayout(buildTable(this));
    Label3 = modulewindow::Label(QStringLiteral("Label3"), QStringLiteral("INACTIVE"), this);
    Command2 = Button(QStringLiteral("Command2"), QStringLiteral("Default"), this);
    Command13 = Button(QStringLiteral("Command13"), QStringLiteral("Save"), this);
    Command1 = Button(QStringLiteral("Command1"), QStringLiteral("Close"), this);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(Label3);
    buttons->addStretch();
    for (QPushButton* b : {Command2, Command13, Command1})
        buttons->addWidget(b);
    body->addLayout(buttons);

    // curves_ has its widgets only once buildTable has run, so this wiring has to follow it. The
    // clicked signal comes from the user; setChecked called from code does not raise it.
    for (int c = 0; c < ir::drift::Curves; ++c)
        for (int k = 0; k < ir::drift::Points; ++k) {
            const CurveBoxes& b = curves_[std::size_t(c)];
            connect(b.inUse[std::size_t(k)], &QCheckBox::clicked, this, &diaDryftTermiczny::ActiveInactive);
            connect(b.capture[std::size_t(k)], &QPushButton::clicked, this, [this, c, k] {
                // Looked up at the click rather than at wiring, so the box read fits the module
                // type of that moment.
                const bool text25 = TemperatureInText25(linkState().ModuleType);
                capture(c, k, QStringLiteral("Text1"),
                        text25 ? modulewindow::ElementName("Text25", 4) : QStringLiteral("Text14"));
            });
        }
    connect(Command2, &QPushButton::clicked, this, &diaDryftTermiczny::setDefaults);
    connect(Command13, &QPushButton::clicked, this, [this] { requestSave(); });
    connect(Command1, &QPushButton::clicked, this, &diaDryftTermiczny::reject);

    setEnabled(false);
    {
        // Lives to the closing brace, so the pause covers the whole read and ends before the
        // dialog is enabled.
        const ir::IrReadingPause pause;
        ReadDriftTable();
    }
    setEnabled(true);
}

void diaDryftTermiczny::OpenFor(QWidget& opener) {
    modulewindow::RunDialogWithOpener<diaDryftTermiczny>(opener, modulewindow::AfterDialog::ClearOpener);
}

void diaDryftTermiczny::ActiveInactive() {
    bool active = true;
    // The minimum holds for each curve on its own. With 3 points in use on the first and 1 on the
    // second, active stays true at 3 >= 2 and turns false at 1 >= 2, so the label says INACTIVE.
    for (const CurveBoxes& b : curves_) {
        int used = 0;
        for (const QCheckBox* box : b.inUse)
            used += box->isChecked() ? 1 : 0;
        active = active && used >= NeededPoints;
    }
    Label3->setText(active ? QStringLiteral("ACTIVE") : QStringLiteral("INACTIVE"));
    const QColor colour = active ? QColor(0, 128, 0) : QColor(200, 0, 0);
    QPalette palette = Label3->palette();
    palette.setColor(QPalette::WindowText, colour);
    Label3->setPalette(palette);
}

void diaDryftTermiczny::temperaturesRefused() {
    prompter().error(QStringLiteral("Temperature compensation"),
                     QStringLiteral("Incorrect temperature values!"));
}
