// The controls of the relays window and where they sit.
#include "io/frmRelays.h"

#include "io/HysteresisPicture.h"
#include "io/WindowSupport.h"
#include "modules/base/WindowCaptions.h"
#include "modules/base/WindowParts.h"

#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QStackedWidget>
#include <QTabWidget>
#include <QTimer>
#include <QVBoxLayout>

using modulewindow::ElementName;
using modulewindow::Named;

namespace {

using iowindow::Element;

// The vertical bar keeps Qt's default direction, with its minimum at the top, so the starting
// value, the maximum, puts the thumb at the bottom. The arrow buttons move it by 1 and a click in
// the groove by 10.
QScrollBar* slider(const char* array, int i, QWidget* parent) {
    auto* bar = Element<QScrollBar>(array, i, parent);
    bar->setOrientation(Qt::Vertical);
    bar->setRange(0, relays::SliderMaximum);
    bar->setSingleStep(1);
    bar->setPageStep(10);
    bar->setValue(relays::SliderMaximum);
    bar->setMinimumHeight(140);
    return bar;
}

// The width is measured once, from the widest text expected plus 16 pixels of room, in the font
// the box has at this moment. A larger font set later would not widen it.
QLineEdit* percentBox(const char* array, int i, QWidget* parent) {
    auto* box = Element<QLineEdit>(array, i, parent);
    box->setFixedWidth(box->fontMetrics().horizontalAdvance(QStringLiteral("100.0")) + 16);
    box->setAlignment(Qt::AlignRight);
    return box;
}

} // namespace

// Creates every control and only then the layouts that place them. Until it has run the public
// control pointers are null, and the summary's labels come last of all, with the call to
// buildSummary, so nothing before that call may touch RelOn, RelOFF or lblSource.
void frmRelays::buildWindow() {
    setObjectName(QStringLiteral("frmRelays"));
    setWindowTitle(QStringLiteral("Relays settings"));
    // This replaces the whole set of flags rather than adding to it: the title bar keeps its text
    // and the close button, and a hint not named here is dropped.
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    SSTab1 = Named<QTabWidget>(QStringLiteral("SSTab1"), this);
    // The tabs are added in output order, so tab index i belongs to the controls at index i of
    // each array. Their titles are still empty here.
    for (int i = 0; i < relays::RelayCount; ++i)
        SSTab1->addTab(buildTab(i), QString());
    Command3 =
        modulewindow::Button(QStringLiteral("Command3"), QStringLiteral("Save settings in the device"), this);
    Command2 = modulewindow::Button(QStringLiteral("Command2"), QStringLiteral("Close"), this);
    Timer1 = Named<QTimer>(QStringLiteral("Timer1"), this);
    // The output test counts these ticks, two to a second: PollRelayStatus takes 16 remaining
    // ticks down to 15 and shows 15 / 2 = 7 seconds. Another interval would need another divisor
    // there. The timer is only prepared here, not started.
    Timer1->setInterval(500);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(Command3);
    buttons->addWidget(Command2);
    auto* layout = new QVBoxLayout(this);
    auto* top = new QHBoxLayout;
    // The stretch of 1 gives all spare width to the tabs, while the summary keeps the width its
    // labels ask for.
    top->addWidget(SSTab1, 1);
    top->addWidget(buildSummary());
    layout->addLayout(top);
    layout->addLayout(buttons);
}

// Builds the page of output i, which must be 0 to 2, as it indexes arrays of three. The page
// starts without a parent; addTab in buildWindow takes ownership of it, and the controls go with
// it as its children.
QWidget* frmRelays::buildTab(int i) {
    const auto n = std::size_t(i);
    auto* tab = new QWidget;
    Label5[n] = Element<QLabel>("Label5", i, tab);
    QFont heading = Label5[n]->font();
    heading.setBold(true);
    Label5[n]->setFont(heading);

    // The output's picture with its on and off captions.
    Picture3[n] = Element<QLabel>("Picture3", i, tab);
    // With scaled contents the pixmap is stretched to fill exactly 160 by 120, so a picture of
    // other proportions is distorted, but the column never changes size when showPictures swaps
    // the on and off images.
    Picture3[n]->setFixedSize(160, 120);
    Picture3[n]->setAlignment(Qt::AlignCenter);
    Picture3[n]->setScaledContents(true);
    // Both captions are placed one below the other, and showPictures leaves just one visible: lbl1
    // while the output is off, lbl2 while it is on. A hidden label takes no room, so the shown one
    // sits directly under the picture.
    lbl1[n] = Element<QLabel>("lbl1", i, tab);
    lbl2[n] = Element<QLabel>("lbl2", i, tab);
    Command1[n] = Element<QPushButton>("Command1", i, tab);
    auto* pictureColumn = new QVBoxLayout;
    pictureColumn->addWidget(Picture3[n]);
    pictureColumn->addWidget(lbl1[n]);
    pictureColumn->addWidget(lbl2[n]);
    pictureColumn->addWidget(Command1[n]);
    pictureColumn->addStretch();

    LabelMode[n] = Element<QLabel>("LabelMode", i, tab);
    Combo1[n] = Element<QComboBox>("Combo1", i, tab);
    lblOpis[n] = Element<QLabel>("lblOpis", i, tab);
    lblOpis[n]->setWordWrap(true);
    // A wrapped text's height is not part of the window's minimum: room for four lines is.
    lblOpis[n]->setMinimumHeight(4 * lblOpis[n]->fontMetrics().lineSpacing());

    // The thresholds, covered by Picture1 while the source is no analogue output.
    thresholdStack[n] = Element<QStackedWidget>("thresholdStack", i, tab);
    thresholdArea[n] = Element<QWidget>("thresholdArea", i, thresholdStack[n]);
    Picture1[n] = Element<QWidget>("Picture1", i, thresholdStack[n]);
    // The first page added becomes the current one, so the thresholds are at index 0 and show at
    // first, and Picture1 is at index 1.
    thresholdStack[n]->addWidget(thresholdArea[n]);
    thresholdStack[n]->addWidget(Picture1[n]);
    QWidget* area = thresholdArea[n];
    VScroll_Max[n] = slider("VScroll_Max", i, area);
    VScroll_Min[n] = slider("VScroll_Min", i, area);
    Text1[n] = percentBox("Text1", i, area);
    Text2[n] = percentBox("Text2", i, area);
    Shape1[n] = Element<HysteresisPicture>("Shape1", i, area);
    // Each entry pairs a member array with the element name of its labels, and the loop below
    // fills slot n of each. A label added here also needs a cell in one of the grids, otherwise it
    // stays at the top left corner of the area, over the other controls.
    const std::pair<std::array<QLabel*, 3>*, const char*> labels[] = {
        {&Label2, "Label2"},
        {&Label3, "Label3"},
        {&Label11, "Label11"},
        {&Label12, "Label12"},
        {&lblJedLo, "lblJedLo"},
        {&lblJedHi, "lblJedHi"},
        {&lblAnaOutMin, "lblAnaOutMin"},
        {&lblAnaOutMax, "lblAnaOutMax"},
        {&lblMin, "lblMin"},
        {&lblMax, "lblMax"},
        {&lblZrodlo, "lblZrodlo"},
    };
    for (const auto& [array, name] : labels)
        (*array)[n] = Element<QLabel>(name, i, area);
    // The sliders and boxes under their column heads, the picture beside them.
    auto* grid = new QGridLayout(area);
    grid->addWidget(Label2[n], 0, 0);
    grid->addWidget(Label3[n], 0, 1);
    grid->addWidget(VScroll_Max[n], 1, 0, Qt::AlignHCenter);
    grid->addWidget(VScroll_Min[n], 1, 1, Qt::AlignHCenter);
    // The picture spans the three rows of heads, sliders and boxes. Its column alone stretches, so
    // widening the window enlarges the picture and not the sliders.
    grid->addWidget(Shape1[n], 0, 2, 3, 1);
    grid->addWidget(Text1[n], 2, 0);
    grid->addWidget(Text2[n], 2, 1);
    grid->setColumnStretch(2, 1);
    // One row per threshold: its head, the output's level and the value in the block's units.
    lblRowOn[n] = Element<QLabel>("lblRowOn", i, area);
    lblRowOff[n] = Element<QLabel>("lblRowOff", i, area);
    auto* rows = new QGridLayout;
    // The ON row takes the Hi and Max labels and the OFF row the Lo and Min ones, which puts
    // Label12 above Label11. Swapping two labels here would show one threshold's value under the
    // other's head.
    const std::array<std::array<QLabel*, 5>, 2> thresholdRows{{
        {lblRowOn[n], Label12[n], lblJedHi[n], lblAnaOutMax[n], lblMax[n]},
        {lblRowOff[n], Label11[n], lblJedLo[n], lblAnaOutMin[n], lblMin[n]},
    }};
    for (int row = 0; row < 2; ++row)
        for (int column = 0; column < 5; ++column)
            rows->addWidget(thresholdRows[std::size_t(row)][std::size_t(column)], row, column);
    // Column 5 holds nothing and takes the spare width, which keeps the five labels close together
    // at the left.
    rows->setColumnStretch(5, 1);
    grid->addLayout(rows, 3, 0, 1, 3);
    grid->addWidget(lblZrodlo[n], 4, 0, 1, 3);

    auto* middle = new QVBoxLayout;
    middle->addWidget(Label5[n]);
    middle->addWidget(LabelMode[n]);
    middle->addWidget(Combo1[n]);
    middle->addWidget(lblOpis[n]);
    middle->addWidget(thresholdStack[n], 1);
    auto* layout = new QHBoxLayout(tab);
    layout->addLayout(pictureColumn);
    layout->addLayout(middle, 1);
    return tab;
}

// The summary is more than a display: askToClose looks at the marks on RelOn, RelOFF and lblSource
// to decide whether there are unsaved changes, so these labels must exist for each output.
QWidget* frmRelays::buildSummary() {
    // One group per output, titled with the output's name, so that each state says whose it is.
    auto* summary = new QWidget(this);
    auto* column = new QVBoxLayout(summary);
    // The window's own layout already has margins; a second set would push the groups out of line
    // with the tabs.
    column->setContentsMargins(0, 0, 0, 0);
    for (int i = 0; i < relays::RelayCount; ++i) {
        const auto n = std::size_t(i);
        auto* frame = Element<QGroupBox>("frmSummary", i, summary);
        txtStatus[n] = Element<QLabel>("txtStatus", i, frame);
        lblStatus[n] = Element<QLabel>("lblStatus", i, frame);
        // The element's index runs from 6 while the array's runs from 0: output 2 is element 8,
        // kept in Opis[2].
        Opis[n] = Element<QLabel>("Opis", 6 + i, frame);
        lblSource[n] = Element<QLabel>("lblSource", i, frame);
        txtOpisOn[n] = Element<QLabel>("txtOpisOn", i, frame);
        RelOn[n] = Element<QLabel>("RelOn", i, frame);
        txtOpisOff[n] = Element<QLabel>("txtOpisOff", i, frame);
        RelOFF[n] = Element<QLabel>("RelOFF", i, frame);
        auto* grid = new QGridLayout(frame);
        const std::array<std::array<QLabel*, 2>, 4> rows{{
            {txtStatus[n], lblStatus[n]},
            {Opis[n], lblSource[n]},
            {txtOpisOn[n], RelOn[n]},
            {txtOpisOff[n], RelOFF[n]},
        }};
        for (int row = 0; row < 4; ++row) {
            grid->addWidget(rows[std::size_t(row)][0], row, 0);
            grid->addWidget(rows[std::size_t(row)][1], row, 1);
        }
        grid->setColumnStretch(1, 1);
        column->addWidget(frame);
    }
    column->addStretch();
    return summary;
}
