// The pages of the main settings editor and their controls.
#include "settings/frmMainSettings.h"

#include "settings/FuelNameText.h"
#include "settings/NamedControls.h"
#include "spinbox/SpinnerBox.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QStackedWidget>
#include <QStyle>
#include <QStyleOptionSpinBox>
#include <QTimer>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <algorithm>

namespace {

using modSettings::make;
using modSettings::makeArray;

// The grid belongs to the frame. Column 3 takes the spare width, which keeps labels, boxes and
// units in columns 0 to 2 close together; pages that put widgets in column 3 set its stretch back
// to 0.
QGridLayout* gridOf(QGroupBox* frame) {
    auto* grid = new QGridLayout(frame);
    grid->setColumnStretch(3, 1);
    return grid;
}

// An arrow pair without a text of its own: the pump capacity's text box shows the value.
class PumpArrows : public QSpinBox {
public:
    // The range matters beyond the display, because ReadControls stores value() as the pump
    // capacity.
    explicit PumpArrows(QWidget* parent) : QSpinBox(parent) {
        lineEdit()->hide();
        setRange(0, 255);
        // As wide as the style draws its arrow buttons, from the arrows' left edge to the right.
        QStyleOptionSpinBox option;
        // Protected in QSpinBox, so the measuring has to happen inside a subclass. It fills the
        // option with this box's state, which the style needs to place the arrows.
        initStyleOption(&option);
        const int probe = 100;
        // The style is asked where it would put the up arrow in a box 100 pixels wide; only the
        // distance from the right edge counts.
        option.rect = QRect(0, 0, probe, sizeHint().height());
        const QRect up = style()->subControlRect(QStyle::CC_SpinBox, &option, QStyle::SC_SpinBoxUp, this);
        // If the arrow starts at 80, the width becomes 100 - 80 + 2 = 22. If it starts at 90, the
        // sum is 12 and the minimum of 18 applies.
        setFixedWidth(std::max(18, probe - up.left() + 2));
    }
};

// Makes a read-only text field tall enough for the given number of lines plus 12 pixels: 5 lines
// at a spacing of 16 give 92. The height is fixed, so longer text has to be scrolled.
QPlainTextEdit* information(const char* name, QWidget* parent, int lines) {
    auto* text = make<QPlainTextEdit>(name, parent);
    text->setReadOnly(true);
    text->setFixedHeight(text->fontMetrics().lineSpacing() * lines + 12);
    return text;
}

// Gas rows 0..13 (blocks 0..13) as the design names them; the fourteenth ppm-to-mg/m3 factor
// has no gas of its own yet.
const char* const gasNames[14] = {"O2",  "CO2", "CH4", "CO",  "NO",  "NO2", "NOx",
                                  "SO2", "H2S", "H2",  "NH3", "Cl2", "HCl", "N2O"};
// Only the factor page goes through this function; the auxiliary channel page takes the names
// directly and so shows N2O in row 13.
QString factorRowName(int row) {
    return row == 13 ? QStringLiteral("xxx") : QString::fromLatin1(gasNames[row]);
}

} // namespace

// Builds the frame of the window first, then lets one method per page create its controls. The
// pages must exist before those methods run, because each fetches its page and adds to that page's
// layout. Values come later, from WypelnijFormeWgTablic, which needs all these controls.
void frmMainSettings::buildWindow() {
    treeSettings = make<QTreeWidget>("treeSettings", this);
    treeSettings->setHeaderHidden(true);
    treeSettings->setMinimumWidth(220);
    tabSettings = make<QStackedWidget>("tabSettings", this);
    lblName = make<QLabel>("lblName", this);
    QFont titleFont = lblName->font();
    titleFont.setBold(true);
    lblName->setFont(titleFont);
    Command3 = make<QPushButton>("Command3", this);
    CancelButton = make<QPushButton>("CancelButton", this);
    Timer1 = make<QTimer>("Timer1", this);
    // Sets the period to a quarter of a second; the timer is not started here.
    Timer1->setInterval(250);

    for (int tab = 0; tab < modSettings::PageTabCount; ++tab) {
        // Pages are added in ascending order, so a page's index in the stack equals its tab
        // number. The order of the build calls below therefore does not affect the numbering.
        RamkaGlowna[std::size_t(tab)] = make<QWidget>(QStringLiteral("RamkaGlowna_%1").arg(tab), tabSettings);
        // A layout constructed with a widget installs itself there and is owned by it, so the
        // pointer need not be kept.
        new QVBoxLayout(RamkaGlowna[std::size_t(tab)]);
        tabSettings->addWidget(RamkaGlowna[std::size_t(tab)]);
    }
    buildCo2Page();
    buildNoInNoxPage();
    buildFuelPage();
    buildFactorsPage();
    buildTargetPage();
    buildPumpPage();
    buildWorkModePage();
    buildSensorPage();
    buildCardPage();
    buildDisplaysPage();
    buildResultsPage();
    buildAuxChannelPage();
    buildRs485Page();
    buildGasRoutePage();
    // Added after the page methods, so that the stretch lies below the frames and pushes them to
    // the top. The cast holds because each page was given a QVBoxLayout above.
    for (QWidget* frame : RamkaGlowna)
        static_cast<QVBoxLayout*>(frame->layout())->addStretch();

    // Title above the page stack, with the stack taking the spare height.
    auto* right = new QVBoxLayout;
    right->addWidget(lblName);
    right->addWidget(tabSettings, 1);
    auto* top = new QHBoxLayout;
    top->addWidget(treeSettings);
    // The right side has the stretch, so enlarging the window widens the page and not the tree.
    top->addLayout(right, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(Command3);
    // The stretch between them holds Command3 at the left edge and CancelButton at the right.
    buttons->addStretch();
    buttons->addWidget(CancelButton);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top, 1);
    layout->addLayout(buttons);
    resize(820, 560);
}

// Usable only after buildWindow has made the pages. The index is checked by at(), and a negative
// tab turns into a huge index that the check catches too.
QWidget* frmMainSettings::page(int tab) {
    return RamkaGlowna.at(std::size_t(tab));
}

// The two buttons are children of Frame4 and so form one exclusive pair. The position in the array
// carries meaning: ReadControls stores 1 when button 0 is chosen and 0 otherwise.
void frmMainSettings::buildCo2Page() {
    QWidget* p = page(modSettings::TabCo2);
    Frame4 = make<QGroupBox>("Frame4", p);
    makeArray(Option1, "Option1", Frame4);
    Label24 = make<QLabel>("Label24", Frame4);
    Label24->setWordWrap(true);
    auto* rows = new QVBoxLayout(Frame4);
    rows->addWidget(Label24);
    rows->addWidget(Option1[0]);
    rows->addWidget(Option1[1]);
    p->layout()->addWidget(Frame4);
}

// Label27 stands to the right of the box in the column that other pages use for units, and the
// button goes under the box.
void frmMainSettings::buildNoInNoxPage() {
    QWidget* p = page(modSettings::TabNoInNox);
    Frame5 = make<QGroupBox>("Frame5", p);
    Label1 = make<QLabel>("Label1", Frame5);
    txtNOinNOx = make<QLineEdit>("txtNOinNOx", Frame5);
    Label27 = make<QLabel>("Label27", Frame5);
    Command2 = make<QPushButton>("Command2", Frame5);
    QGridLayout* grid = gridOf(Frame5);
    grid->addWidget(Label1, 0, 0);
    grid->addWidget(txtNOinNOx, 0, 1);
    grid->addWidget(Label27, 0, 2);
    grid->addWidget(Command2, 1, 1);
    p->layout()->addWidget(Frame5);
}

void frmMainSettings::buildFuelPage() {
    QWidget* p = page(modSettings::TabFuel);
    Frame3 = make<QGroupBox>("Frame3", p);
    QGridLayout* grid = gridOf(Frame3);
    // The label and box are references to the form's pointer members, so the loop below sets the
    // members themselves. The unit is a pointer instead, because most rows have none and a
    // reference cannot be null.
    struct Row {
        QLabel*& label;
        const char* labelName;
        QLineEdit*& box;
        const char* boxName;
        QLabel** unit;
        const char* unitName;
    } rows[] = {
        {Label19, "Label19", txtFuelName, "txtFuelName", nullptr, nullptr},
        {Label7, "Label7", txtCO2Max, "txtCO2Max", nullptr, nullptr},
        {Label15, "Label15", txtHV, "txtHV", &Label17, "Label17"},
        {Label14, "Label14", txtACoeff, "txtACoeff", nullptr, nullptr},
        {Label13, "Label13", txtBCoeff, "txtBCoeff", nullptr, nullptr},
        {Label12, "Label12", txtALPHA, "txtALPHA", nullptr, nullptr},
        {Label11, "Label11", txtO2rel, "txtO2rel", nullptr, nullptr},
        {Label10, "Label10", txtVss, "txtVss", &Label20, "Label20"},
        {Label8, "Label8", txtVair, "txtVair", &Label22, "Label22"},
        {Label9, "Label9", txtTd, "txtTd", nullptr, nullptr},
    };
    int line = 0;
    for (const Row& row : rows) {
        row.label = make<QLabel>(row.labelName, Frame3);
        row.box = make<QLineEdit>(row.boxName, Frame3);
        grid->addWidget(row.label, line, 0);
        grid->addWidget(row.box, line, 1);
        // Only the rows with a unit label fill column 2.
        if (row.unit) {
            *row.unit = make<QLabel>(row.unitName, Frame3);
            grid->addWidget(*row.unit, line, 2);
        }
        ++line;
    }
    // Must follow the loop, which creates the box. The limit keeps typed names within the length
    // of the fuel name field.
    txtFuelName->setMaxLength(modSettings::FuelNameLength);
    chkFuelType = make<QCheckBox>("chkFuelType", Frame3);
    Command5 = make<QPushButton>("Command5", Frame3);
    grid->addWidget(chkFuelType, line, 0);
    // The increment comes after this use, so the button still lands beside the check box.
    grid->addWidget(Command5, line++, 1);
    Text2 = information("Text2", Frame3, 5);
    // Spans four columns, including the stretching one, so the text uses the full width of the
    // frame.
    grid->addWidget(Text2, line, 0, 1, 4);
    p->layout()->addWidget(Frame3);
}

void frmMainSettings::buildFactorsPage() {
    QWidget* p = page(modSettings::TabFactors);
    Frame2 = make<QGroupBox>("Frame2", p);
    QGridLayout* grid = gridOf(Frame2);
    // This page has two blocks side by side, at columns 0 and 1 and at 4 and 5. Leaving the
    // stretch in column 3 would push them apart, so it moves to the empty column 7 on the right.
    grid->setColumnStretch(3, 0);
    grid->setColumnStretch(7, 1);
    makeArray(Label2, "Label2", Frame2);
    makeArray(Label3, "Label3", Frame2);
    makeArray(Label26, "Label26", Frame2);
    makeArray(Text1, "Text1", Frame2);
    makeArray(Label4, "Label4", Frame2);
    // Over each column of factor boxes: "Factor" and, under it, the factor's unit.
    for (int column = 0; column < 2; ++column) {
        const std::size_t c = std::size_t(column);
        // The heading beside it is two lines high; aligning to the bottom sets this label level
        // with the lower line, just above the names.
        grid->addWidget(Label2[c], 0, 4 * column, Qt::AlignBottom);
        auto* heading = new QVBoxLayout;
        // Without spacing the two labels read as one heading.
        heading->setSpacing(0);
        heading->addWidget(Label3[c]);
        heading->addWidget(Label26[c]);
        grid->addLayout(heading, 0, 4 * column + 1);
    }
    for (int i = 0; i < 14; ++i) {
        Label4[std::size_t(i)]->setText(factorRowName(i));
        // Seven rows per block, below the heading in row 0. Factor 9 gets row 1 + 9 % 7 = 3 and
        // column 4 * (9 / 7) = 4, with its box in column 5.
        grid->addWidget(Label4[std::size_t(i)], 1 + i % 7, 4 * (i / 7));
        grid->addWidget(Text1[std::size_t(i)], 1 + i % 7, 4 * (i / 7) + 1);
    }
    Command4 = make<QPushButton>("Command4", Frame2);
    // The factors end in row 7, so row 8 is the first free one.
    grid->addWidget(Command4, 8, 1);
    p->layout()->addWidget(Frame2);
}

void frmMainSettings::buildTargetPage() {
    QWidget* p = page(modSettings::TabTarget);
    frmTargetTemp = make<QGroupBox>("frmTargetTemp", p);
    chkTargetActive = make<QCheckBox>("chkTargetActive", frmTargetTemp);
    lblTargetTemp = make<QLabel>("lblTargetTemp", frmTargetTemp);
    txtTargetTemp = make<QLineEdit>("txtTargetTemp", frmTargetTemp);
    lblTargetHysteresis = make<QLabel>("lblTargetHysteresis", frmTargetTemp);
    txtTargetHysteresis = make<QLineEdit>("txtTargetHysteresis", frmTargetTemp);
    Command7 = make<QPushButton>("Command7", frmTargetTemp);
    QGridLayout* grid = gridOf(frmTargetTemp);
    // Spans the label and box columns, so that its caption need not fit into the label column
    // alone.
    grid->addWidget(chkTargetActive, 0, 0, 1, 2);
    grid->addWidget(lblTargetTemp, 1, 0);
    grid->addWidget(txtTargetTemp, 1, 1);
    grid->addWidget(lblTargetHysteresis, 2, 0);
    grid->addWidget(txtTargetHysteresis, 2, 1);
    grid->addWidget(Command7, 3, 1);
    p->layout()->addWidget(frmTargetTemp);
}

void frmMainSettings::buildPumpPage() {
    QWidget* p = page(modSettings::TabPump);
    // enableFlowControls disables this frame on devices without the flow setting. Check2 shares
    // its stored flags with Check1 but is placed in Frame1, and so stays usable then.
    Frame6 = make<QGroupBox>("Frame6", p);
    Check1 = make<QCheckBox>("Check1", Frame6);
    Label5 = make<QLabel>("Label5", Frame6);
    Text3 = make<QLineEdit>("Text3", Frame6);
    QGridLayout* flow = gridOf(Frame6);
    flow->addWidget(Check1, 0, 0, 1, 2);
    flow->addWidget(Label5, 1, 0);
    flow->addWidget(Text3, 1, 1);
    Frame1 = make<QGroupBox>("Frame1", p);
    Label28 = make<QLabel>("Label28", Frame1);
    txtPump = make<QLineEdit>("txtPump", Frame1);
    // Created with new because the class is local to this file, so the object name that make is
    // given elsewhere as an argument has to be set separately.
    UpDown1 = new PumpArrows(Frame1);
    UpDown1->setObjectName(QStringLiteral("UpDown1"));
    Command1 = make<QPushButton>("Command1", Frame1);
    Check2 = make<QCheckBox>("Check2", Frame1);
    QGridLayout* pump = gridOf(Frame1);
    // The arrows sit against the capacity box at its height, so that the two read as one spin box.
    UpDown1->setFixedHeight(txtPump->sizeHint().height());
    // A row of its own lets the box and its arrows share a single grid cell.
    auto* capacity = new QHBoxLayout;
    capacity->setSpacing(0);
    capacity->addWidget(txtPump);
    capacity->addWidget(UpDown1);
    pump->addWidget(Label28, 0, 0);
    pump->addLayout(capacity, 0, 1);
    pump->addWidget(Command1, 1, 1);
    pump->addWidget(Check2, 2, 0, 1, 2);
    p->layout()->addWidget(Frame6);
    p->layout()->addWidget(Frame1);
}

void frmMainSettings::buildWorkModePage() {
    QWidget* p = page(modSettings::TabWorkMode);
    Frame7 = make<QGroupBox>("Frame7", p);
    // The three lists get no entries here. fillWorkMode looks up and selects entries, so they must
    // be in place before it runs. The order of entries counts as well: Combo1 is stored by its
    // index and Combo3 by its index plus one.
    Combo1 = make<QComboBox>("Combo1", Frame7);
    Label6 = make<QLabel>("Label6", Frame7);
    Combo2 = make<QComboBox>("Combo2", Frame7);
    Label29 = make<QLabel>("Label29", Frame7);
    Combo3 = make<QComboBox>("Combo3", Frame7);
    Command6 = make<QPushButton>("Command6", Frame7);
    Label30 = make<QLabel>("Label30", Frame7);
    Text4 = make<QLineEdit>("Text4", Frame7);
    // An output field; the user cannot type into it.
    Text4->setReadOnly(true);
    QGridLayout* grid = gridOf(Frame7);
    grid->addWidget(Combo1, 0, 0, 1, 2);
    grid->addWidget(Label6, 1, 0);
    grid->addWidget(Combo2, 1, 1);
    grid->addWidget(Label29, 2, 0);
    grid->addWidget(Combo3, 2, 1);
    grid->addWidget(Command6, 3, 1);
    grid->addWidget(Label30, 4, 0);
    grid->addWidget(Text4, 4, 1);
    // The blow-back time has a frame of its own, with its own grid, so its columns do not line up
    // with those of Frame7.
    frmBlowBackTime = make<QGroupBox>("frmBlowBackTime", p);
    lblBlowBackTime = make<QLabel>("lblBlowBackTime", frmBlowBackTime);
    txtBlowBackTime = make<QLineEdit>("txtBlowBackTime", frmBlowBackTime);
    QGridLayout* blowBack = gridOf(frmBlowBackTime);
    blowBack->addWidget(lblBlowBackTime, 0, 0);
    blowBack->addWidget(txtBlowBackTime, 0, 1);
    p->layout()->addWidget(Frame7);
    p->layout()->addWidget(frmBlowBackTime);
}

void frmMainSettings::buildSensorPage() {
    QWidget* p = page(modSettings::TabSensor);
    Frame8 = make<QGroupBox>("Frame8", p);
    // WypelnijFormeWgTablic sets this box only for module types that have the sensor condition;
    // for others it keeps the state it had.
    Check3 = make<QCheckBox>("Check3", Frame8);
    (new QVBoxLayout(Frame8))->addWidget(Check3);
    p->layout()->addWidget(Frame8);
}

void frmMainSettings::buildCardPage() {
    QWidget* p = page(modSettings::TabCard);
    Frame9 = make<QGroupBox>("Frame9", p);
    ChkDataStorage = make<QCheckBox>("ChkDataStorage", Frame9);
    lblMMCtickTime = make<QLabel>("lblMMCtickTime", Frame9);
    txtMMCTickTime = make<QLineEdit>("txtMMCTickTime", Frame9);
    lblMMCFileNr = make<QLabel>("lblMMCFileNr", Frame9);
    txtMMCFileNr = make<QLineEdit>("txtMMCFileNr", Frame9);
    Label31 = make<QLabel>("Label31", Frame9);
    // Wrapping lets the text grow downwards; on a single line it would force the page to its full
    // width.
    Label31->setWordWrap(true);
    Command8 = make<QPushButton>("Command8", Frame9);
    QGridLayout* grid = gridOf(Frame9);
    grid->addWidget(ChkDataStorage, 0, 0, 1, 2);
    grid->addWidget(lblMMCtickTime, 1, 0);
    grid->addWidget(txtMMCTickTime, 1, 1);
    grid->addWidget(lblMMCFileNr, 2, 0);
    grid->addWidget(txtMMCFileNr, 2, 1);
    // Covers all four columns, so the wrapped text has the stretching column to spread into.
    grid->addWidget(Label31, 3, 0, 1, 4);
    grid->addWidget(Command8, 4, 1);
    p->layout()->addWidget(Frame9);
}

void frmMainSettings::buildDisplaysPage() {
    QWidget* p = page(modSettings::TabDisplays);
    Frame10 = make<QGroupBox>("Frame10", p);
    makeArray(Label32, "Label32", Frame10);
    makeArray(lblDisplay, "lblDisplay", Frame10);
    makeArray(CmdDispChange, "CmdDispChange", Frame10);
    makeArray(chkDispAux, "chkDispAux", Frame10);
    QGridLayout* grid = gridOf(Frame10);
    // Here the display name in column 1 should take the spare width, and column 3 holds check
    // boxes, so the stretch set by gridOf moves.
    grid->setColumnStretch(1, 1);
    grid->setColumnStretch(3, 0);
    for (int n = 0; n < 8; ++n) {
        // Displays are numbered from 0, matching the element index that fillDisplays uses for the
        // blocks and flags.
        Label32[std::size_t(n)]->setText(QStringLiteral("#%1").arg(n));
        lblDisplay[std::size_t(n)]->setFrameShape(QFrame::StyledPanel);
        grid->addWidget(Label32[std::size_t(n)], n, 0);
        grid->addWidget(lblDisplay[std::size_t(n)], n, 1);
        grid->addWidget(CmdDispChange[std::size_t(n)], n, 2);
        grid->addWidget(chkDispAux[std::size_t(n)], n, 3);
    }
    frmDispModeWhenPurging = make<QGroupBox>("frmDispModeWhenPurging", p);
    // Each set of radio buttons needs its own group box. Exclusion works among buttons with the
    // same parent, so in a common one a choice of purging mode would clear the measuring mode.
    makeArray(optDispModeWhenPurging, "optDispModeWhenPurging", frmDispModeWhenPurging);
    auto* purging = new QVBoxLayout(frmDispModeWhenPurging);
    for (QRadioButton* option : optDispModeWhenPurging)
        purging->addWidget(option);
    frmDispModeWhenMeasured = make<QGroupBox>("frmDispModeWhenMeasured", p);
    makeArray(optDispModeWhenMeasured, "optDispModeWhenMeasured", frmDispModeWhenMeasured);
    auto* measured = new QVBoxLayout(frmDispModeWhenMeasured);
    // Top to bottom the buttons stand for modes 0, 1 and 2, as fillDisplays uses the value as the
    // index.
    for (QRadioButton* option : optDispModeWhenMeasured)
        measured->addWidget(option);
    Text6 = information("Text6", p, 3);
    p->layout()->addWidget(Frame10);
    p->layout()->addWidget(frmDispModeWhenPurging);
    p->layout()->addWidget(frmDispModeWhenMeasured);
    p->layout()->addWidget(Text6);
}

void frmMainSettings::buildResultsPage() {
    QWidget* p = page(modSettings::TabResults);
    Frame11 = make<QGroupBox>("Frame11", p);
    // The fill sets these check boxes first and then calls EnableResultSizeBox.
    chkResultHead = make<QCheckBox>("chkResultHead", Frame11);
    chkResultSize = make<QCheckBox>("chkResultSize", Frame11);
    lblResultSize = make<QLabel>("lblResultSize", Frame11);
    txtResultSize = make<QLineEdit>("txtResultSize", Frame11);
    QGridLayout* grid = gridOf(Frame11);
    grid->addWidget(chkResultHead, 0, 0, 1, 2);
    grid->addWidget(chkResultSize, 1, 0, 1, 2);
    grid->addWidget(lblResultSize, 2, 0);
    grid->addWidget(txtResultSize, 2, 1);
    p->layout()->addWidget(Frame11);
}

void frmMainSettings::buildAuxChannelPage() {
    QWidget* p = page(modSettings::TabAuxChannel);
    frmAuxFlow = make<QGroupBox>("frmAuxFlow", p);
    QGridLayout* grid = gridOf(frmAuxFlow);
    // Column 3 holds the unit labels here, so the spare width goes to the empty column 4, which
    // separates the gas table from the time settings in column 5.
    grid->setColumnStretch(3, 0);
    grid->setColumnStretch(4, 1);
    makeArray(lblAuxChCut, "lblAuxChCut", frmAuxFlow);
    makeArray(Check5, "Check5", frmAuxFlow);
    makeArray(txtAuxCutOff, "txtAuxCutOff", frmAuxFlow);
    Label38 = make<QLabel>("Label38", frmAuxFlow);
    // The heading stands over the cut-off boxes, which is why gas i starts at row 1 + i.
    grid->addWidget(Label38, 0, 2);
    for (int i = 0; i < 14; ++i) {
        // The first fourteen labels are fixed names. The labels from index 14 on stay without text
        // here, since their units depend on the blocks and module type and are written by
        // fillAuxChannel.
        lblAuxChCut[std::size_t(i)]->setText(QString::fromLatin1(gasNames[i]));
        grid->addWidget(lblAuxChCut[std::size_t(i)], 1 + i, 0);
        grid->addWidget(Check5[std::size_t(i)], 1 + i, 1);
        grid->addWidget(txtAuxCutOff[std::size_t(i)], 1 + i, 2);
        grid->addWidget(lblAuxChCut[std::size_t(14 + i)], 1 + i, 3);
    }
    makeArray(chkAuxMode, "chkAuxMode", frmAuxFlow);
    Label36 = make<QLabel>("Label36", frmAuxFlow);
    Label37 = make<QLabel>("Label37", frmAuxFlow);
    upAuxMeasureTime = make<SpinnerBox>("upAuxMeasureTime", frmAuxFlow);
    upAuxHoldoffTimeEE = make<SpinnerBox>("upAuxHoldoffTimeEE", frmAuxFlow);
    // A nested grid, so that the height of the information text does not stretch single gas rows.
    // Each mode check box stands directly above the time it enables.
    auto* times = new QGridLayout;
    times->addWidget(chkAuxMode[0], 0, 0, 1, 2);
    times->addWidget(Label36, 1, 0);
    times->addWidget(upAuxMeasureTime, 1, 1);
    times->addWidget(chkAuxMode[1], 2, 0, 1, 2);
    times->addWidget(Label37, 3, 0);
    times->addWidget(upAuxHoldoffTimeEE, 3, 1);
    txtAuxCutInfo = information("txtAuxCutInfo", frmAuxFlow, 7);
    times->addWidget(txtAuxCutInfo, 4, 0, 1, 2);
    // Row 5 is empty and absorbs the spare height, which keeps the controls together at the top.
    times->setRowStretch(5, 1);
    // Runs beside the whole table: sixteen rows cover the heading, the fourteen gases and one row
    // below them.
    grid->addLayout(times, 0, 5, 16, 1);
    p->layout()->addWidget(frmAuxFlow);
}

void frmMainSettings::buildRs485Page() {
    QWidget* p = page(modSettings::TabRs485);
    frmRS485Addr = make<QGroupBox>("frmRS485Addr", p);
    // Left empty here. The fill selects entry address - 1, so the list has to start with address 1
    // and go up without gaps.
    cbAddr485 = make<QComboBox>("cbAddr485", frmRS485Addr);
    auto* row = new QHBoxLayout(frmRS485Addr);
    row->addWidget(cbAddr485);
    row->addStretch();
    p->layout()->addWidget(frmRS485Addr);
}

void frmMainSettings::buildGasRoutePage() {
    QWidget* p = page(modSettings::TabGasRoute);
    // Builds one frame with a pair of buttons. The frame and the array are passed by reference, so
    // the form's members are set. The frames appear on the page in the order of the calls.
    const auto optionFrame = [p](QGroupBox*& frame, const char* frameName,
                                 std::array<QRadioButton*, 2>& options, const char* optionName) {
        frame = make<QGroupBox>(frameName, p);
        makeArray(options, optionName, frame);
        auto* rows = new QGridLayout(frame);
        rows->addWidget(options[0], 0, 0);
        rows->addWidget(options[1], 1, 0);
        // The stretch lies in column 2, leaving columns 0 and 1 for a label and box that a caller
        // may add.
        rows->setColumnStretch(2, 1);
        p->layout()->addWidget(frame);
        // Returned so that the caller can add further rows under the two buttons; the first two
        // calls have no use for it.
        return rows;
    };
    optionFrame(frmGasRouteTypeOpen, "frmGasRouteTypeOpen", optGasRouteTypeOpen, "optGasRouteTypeOpen");
    optionFrame(frmGasRouteTypeAux, "frmGasRouteTypeAux", optGasRouteTypeAux, "optGasRouteTypeAux");
    QGridLayout* press = optionFrame(frmGasRouteTypePress, "frmGasRouteTypePress", optGasRouteTypePress,
                                     "optGasRouteTypePress");
    lblMediumPressLimit = make<QLabel>("lblMediumPressLimit", frmGasRouteTypePress);
    txtMediumPressLimit = make<QLineEdit>("txtMediumPressLimit", frmGasRouteTypePress);
    // No save writes the limit: it is shown as read.
    txtMediumPressLimit->setReadOnly(true);
    // Rows 0 and 1 hold the option buttons, so the limit goes in row 2.
    press->addWidget(lblMediumPressLimit, 2, 0);
    press->addWidget(txtMediumPressLimit, 2, 1);
    frmAuxChannel = make<QGroupBox>("frmAuxChannel", p);
    makeArray(Check4, "Check4", frmAuxChannel);
    QGridLayout* gases = gridOf(frmAuxChannel);
    // The boxes fill downwards in two columns of seven: gas 9 stands in row 2 of column 1.
    for (int i = 0; i < 14; ++i)
        gases->addWidget(Check4[std::size_t(i)], i % 7, i / 7);
    Text7 = information("Text7", frmAuxChannel, 2);
    // The gases end in row 6, so the text goes in row 7, across both gas columns and the empty one
    // beside them.
    gases->addWidget(Text7, 7, 0, 1, 3);
    p->layout()->addWidget(frmAuxChannel);
}
