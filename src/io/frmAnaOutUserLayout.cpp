// The controls of the analogue-output user window and where they sit.
#include "io/frmAnaOutUser.h"

#include "io/WindowSupport.h"
#include "modules/base/WindowCaptions.h"
#include "modules/base/WindowParts.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QTabWidget>
#include <QVBoxLayout>

using modulewindow::ElementName;
using modulewindow::Named;

namespace {

using iowindow::Element;

QScrollBar* bar(const char* array, int k, QWidget* parent) {
    auto* b = Element<QScrollBar>(array, k, parent);
    b->setOrientation(Qt::Horizontal);
    b->setMinimumWidth(160);
    return b;
}

// The width is measured for the text "-32768.0" in the font in force at this moment, with 16
// pixels to spare. Read-only boxes show the ends of the electrical range, which change through the
// range buttons instead.
QLineEdit* box(const char* array, int k, QWidget* parent, bool readOnly = false) {
    auto* b = Element<QLineEdit>(array, k, parent);
    b->setFixedWidth(b->fontMetrics().horizontalAdvance(QStringLiteral("-32768.0")) + 16);
    b->setAlignment(Qt::AlignRight);
    b->setReadOnly(readOnly);
    return b;
}

// The size of the array decides how many buttons are made, so Option2 gets two and the other
// groups four. The buttons share the frame as parent, which makes them exclude one another, and
// their index is the code passed to chooseOption.
template <std::size_t N>
QGroupBox* optionFrame(const char* name, const char* options, std::array<QRadioButton*, N>& buttons,
                       QWidget* parent) {
    auto* frame = modulewindow::Group(name, "", parent);
    auto* layout = new QVBoxLayout(frame);
    for (std::size_t i = 0; i < N; ++i) {
        buttons[i] = Element<QRadioButton>(options, int(i), frame);
        layout->addWidget(buttons[i]);
    }
    return frame;
}

} // namespace

// Creates the controls with provisional English captions or none; ApplyLanguage puts in the
// translated texts. Nothing is connected here, so setting initial texts triggers no edit.
void frmAnaOutUser::buildWindow() {
    setObjectName(QStringLiteral("frmAnaOutUser"));
    setWindowTitle(QStringLiteral("Analogue outputs settings"));
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    SSTab1 = Named<QTabWidget>(QStringLiteral("SSTab1"), this);
    // Tabs are added in output order, so a tab's index equals its output number.
    // ArrangeForDeviceType and toggleTest rely on this, and hiding a tab does not shift the
    // indexes of the others.
    for (int k = 0; k < aout::OutputCount; ++k)
        SSTab1->addTab(buildTab(k), aout::OutputName(k));

    auto* summary = new QGroupBox(this);
    auto* summaryGrid = new QGridLayout(summary);
    Label2 = Named<QLabel>(QStringLiteral("Label2"), summary);
    summaryGrid->addWidget(Label2, 0, 0, 1, aout::OutputCount);
    for (int k = 0; k < aout::OutputCount; ++k) {
        const auto n = std::size_t(k);
        lbl1[n] = Element<QLabel>("lbl1", k, summary);
        lbl2[n] = Element<QLabel>("lbl2", k, summary);
        lbl3[n] = Element<QLabel>("lbl3", k, summary);
        lbl4[n] = Element<QLabel>("lbl4", k, summary);
        // One column per output, with row 0 taken by Label2. For output 2, lbl1 to lbl4 land in
        // rows 1 to 4 of column 2, and hiding all four leaves that column empty.
        for (int row = 0; row < 4; ++row)
            summaryGrid->addWidget(
                std::array<QLabel*, 4>{lbl1[n], lbl2[n], lbl3[n], lbl4[n]}[std::size_t(row)], row + 1, k);
    }

    Command3 =
        modulewindow::Button(QStringLiteral("Command3"), QStringLiteral("Save settings in the device"), this);
    Command2 = modulewindow::Button(QStringLiteral("Command2"), QStringLiteral("Close"), this);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(Command3);
    buttons->addWidget(Command2);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(SSTab1);
    layout->addWidget(summary);
    // Also fills the option buttons, the frames and the hold-time box, which connectEdits needs.
    layout->addWidget(buildCommon());
    layout->addLayout(buttons);
}

QWidget* frmAnaOutUser::buildTab(int k) {
    const auto n = std::size_t(k);
    // Made without a parent, since the tab widget takes ownership when the page is added.
    auto* tab = new QWidget;
    Picture1[n] = Element<QLabel>("Picture1", k, tab);
    Picture1[n]->setFixedSize(160, 120);
    // The picture is stretched to 160 by 120 whatever its own proportions.
    Picture1[n]->setScaledContents(true);
    Label1[n] = Element<QLabel>("Label1", k, tab);
    Label4[n] = Element<QLabel>("Label4", k, tab);
    Label6[n] = Element<QLabel>("Label6", k, tab);
    btnChannel[n] = Element<QPushButton>("btnChannel", k, tab);
    txtAnaMin[n] = box("txtAnaMin", k, tab);
    txtAnaMax[n] = box("txtAnaMax", k, tab);
    lblAnaMinUnit[n] = Element<QLabel>("lblAnaMinUnit", k, tab);
    lblAnaMaxUnit[n] = Element<QLabel>("lblAnaMaxUnit", k, tab);
    BarAnaMin[n] = bar("BarAnaMin", k, tab);
    BarAnaMax[n] = bar("BarAnaMax", k, tab);
    txtUImin[n] = box("txtUImin", k, tab, true);
    txtUImax[n] = box("txtUImax", k, tab, true);
    // drawOutput rewrites just one end per kind, the upper for a voltage and the lower for a
    // current. The other end keeps the text given here: 0 for a voltage, 20 for a current.
    txtUImin[n]->setText(QStringLiteral("0"));
    txtUImax[n]->setText(aout::IsVoltage(k) ? QStringLiteral("10") : QStringLiteral("20"));
    // Every tab gets both range buttons; ArrangeForDeviceType hides some of them depending on the
    // type.
    cmdUmax[n] = modulewindow::Button(ElementName("cmdUmax", k), QStringLiteral("5/10"), tab);
    cmdImin[n] = modulewindow::Button(ElementName("cmdImin", k), QStringLiteral("0/4"), tab);
    Command1[n] = Element<QPushButton>("Command1", k, tab);
    Label6[n]->setText(aout::IsVoltage(k) ? QStringLiteral("U = f(x)") : QStringLiteral("I = f(x)"));

    auto* grid = new QGridLayout;
    // The upper ends stand above the lower ones: rows 1 and 2 hold the electrical maximum and x
    // max, rows 3 and 4 the electrical minimum and x min.
    grid->addWidget(Label6[n], 0, 0);
    grid->addWidget(btnChannel[n], 0, 1, 1, 3);
    grid->addWidget(Label4[n], 1, 0);
    grid->addWidget(txtUImax[n], 1, 1);
    grid->addWidget(cmdUmax[n], 1, 2);
    grid->addWidget(txtAnaMax[n], 2, 1);
    grid->addWidget(lblAnaMaxUnit[n], 2, 2);
    grid->addWidget(BarAnaMax[n], 2, 3);
    grid->addWidget(txtUImin[n], 3, 1);
    grid->addWidget(cmdImin[n], 3, 2);
    grid->addWidget(txtAnaMin[n], 4, 1);
    grid->addWidget(lblAnaMinUnit[n], 4, 2);
    grid->addWidget(BarAnaMin[n], 4, 3);
    grid->addWidget(Command1[n], 5, 1, 1, 2);
    auto* pictureColumn = new QVBoxLayout;
    pictureColumn->addWidget(Picture1[n]);
    pictureColumn->addWidget(Label1[n]);
    pictureColumn->addStretch();
    auto* layout = new QHBoxLayout(tab);
    layout->addLayout(pictureColumn);
    // The stretch gives spare width to the grid, not to the picture column.
    layout->addLayout(grid, 1);
    return tab;
}

QWidget* frmAnaOutUser::buildCommon() {
    auto* common = new QWidget(this);
    Frame0 = optionFrame("Frame0", "Option0", Option0, common);
    // Frame3 is a child of Frame0 and is appended below its four radio buttons, as the hold time
    // belongs to one of those options. It can still be disabled separately.
    Frame3 = modulewindow::Group("Frame3", "", Frame0);
    txtPrzedlu = Named<QLineEdit>(QStringLiteral("txtPrzedlu"), Frame3);
    // Stands until the first draw puts in the hold time, and so remains visible when the settings
    // could not be read.
    txtPrzedlu->setText(QStringLiteral("---"));
    (new QHBoxLayout(Frame3))->addWidget(txtPrzedlu);
    Frame0->layout()->addWidget(Frame3);
    Frame1 = optionFrame("Frame1", "Option1", Option1, common);
    Frame2 = optionFrame("Frame2", "Option2", Option2, common);
    Frame4 = optionFrame("Frame4", "optActivity", optActivity, common);
    // Standby over the error, activity beside them: the window fits a screen.
    auto* layout = new QGridLayout(common);
    layout->setContentsMargins(0, 0, 0, 0);
    // Frame0 and Frame4 span both rows, while Frame1 and Frame2 share the middle column.
    layout->addWidget(Frame0, 0, 0, 2, 1, Qt::AlignTop);
    layout->addWidget(Frame1, 0, 1, Qt::AlignTop);
    layout->addWidget(Frame2, 1, 1, Qt::AlignTop);
    layout->addWidget(Frame4, 0, 2, 2, 1, Qt::AlignTop);
    // Column 3 holds no control and takes up the spare width, so the frames stay together on the
    // left.
    layout->setColumnStretch(3, 1);
    return common;
}
