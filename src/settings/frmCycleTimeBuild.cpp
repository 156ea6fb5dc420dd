// The controls of the work-cycle window and the events they raise.
#include "settings/frmCycleTime.h"

#include "link/WindowSequence.h"
#include "settings/CycleCommands.h"
#include "settings/CycleInputPicture.h"
#include "settings/CyclePictureView.h"
#include "settings/NamedControls.h"
#include "spinbox/SpinnerBox.h"

#include <QCalendarWidget>
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTimeEdit>
#include <QTimer>
#include <QVBoxLayout>

namespace {

using modSettings::arrayName;
using modSettings::make;

// The box starts with a complete time, so its text holds no underscore, the sign by which
// timeBoxChanged knows an unfinished entry.
SpinnerBox* timeBox(const char* name, QWidget* parent) {
    auto* box = make<SpinnerBox>(name, parent);
    box->setValueTime(QStringLiteral("00:00:00"));
    return box;
}

// Seconds are part of the display format because the locale's default format may leave them out,
// and a section that is not displayed cannot be edited. A QTimeEdit ends at 23:59:59, so it suits
// times of day, while durations such as the full cycle use a SpinnerBox.
QTimeEdit* timePicker(const QString& name, QWidget* parent) {
    auto* picker = make<QTimeEdit>(name, parent);
    picker->setDisplayFormat(QStringLiteral("HH:mm:ss"));
    return picker;
}

// A label does not paint its own background unless autoFillBackground is on. buildGraphFrame
// relies on that when it puts the legend colour into the Window role of the palette.
QLabel* colourBox(const QString& name, QWidget* parent) {
    auto* box = make<QLabel>(name, parent);
    box->setFixedSize(16, 12);
    box->setFrameShape(QFrame::Box);
    box->setAutoFillBackground(true);
    return box;
}

} // namespace

// Creates the controls and nests their layouts. It has to run before connectEvents, which uses the
// member pointers filled here. The widgets belong to their Qt parents, so the window deletes them
// and no member pointer needs its own delete.
void frmCycleTime::buildWindow() {
    Timer1 = make<QTimer>("Timer1", this);
    // The interval gives one tick a second. The timer is not started here: cmdOdczyt_Click starts
    // it, and its active state tells the rest of the window whether the read-out is on.
    Timer1->setInterval(1000);

    Frame7 = make<QGroupBox>("Frame7", this);
    cbWorkMode = make<QComboBox>("cbWorkMode", Frame7);
    (new QHBoxLayout(Frame7))->addWidget(cbWorkMode);

    // The inner layouts are made without a parent and get their owner when addLayout puts them
    // into the outer one.
    auto* top = new QHBoxLayout;
    auto* left = new QVBoxLayout;
    left->addWidget(Frame7);
    left->addWidget(buildTimesFrame());
    left->addWidget(buildInputsTabs());
    left->addStretch(1);
    top->addLayout(left);
    auto* right = new QVBoxLayout;
    right->addWidget(buildTimetableFrame());
    webStanCyklu = make<QLabel>("webStanCyklu", this);
    // The phase picture shares the right column with the timetable and stays hidden until
    // SwitchReadoutView swaps the two. The minimum size keeps room for it even while no picture is
    // loaded.
    webStanCyklu->setAlignment(Qt::AlignCenter);
    webStanCyklu->setMinimumSize(300, 200);
    webStanCyklu->hide();
    right->addWidget(webStanCyklu);
    right->addWidget(buildInfoPanel());
    right->addStretch(1);
    // The stretch factor 1 gives spare width to the right column; the left one, with factor 0,
    // keeps to what its contents ask for.
    top->addLayout(right, 1);

    auto* all = new QVBoxLayout(this);
    all->addLayout(top);
    all->addWidget(buildGraphFrame());
    all->addWidget(buildButtons());
    // The window cannot be made smaller than its contents need, but it can still be enlarged, and
    // then the resized signal of picCycle redraws the picture.
    all->setSizeConstraint(QLayout::SetMinimumSize);
}

// Lays the durations out as a grid: caption, box, allowed range and remaining time from left to
// right. ShowCycleState later fills the last column from the state it has read.
QGroupBox* frmCycleTime::buildTimesFrame() {
    Frame2 = make<QGroupBox>("Frame2", this);
    auto* grid = new QGridLayout(Frame2);
    lblTitle = make<QLabel>("lblTitle", Frame2);
    Label6 = make<QLabel>("Label6", Frame2);
    grid->addWidget(Label6, 0, 0);
    grid->addWidget(lblTitle, 0, 1);
    Label20 = make<QLabel>("Label20", Frame2);
    Label21 = make<QLabel>("Label21", Frame2);
    Label4 = make<QLabel>("Label4", Frame2);
    Label8 = make<QLabel>("Label8", Frame2);
    Label15 = make<QLabel>("Label15", Frame2);
    DTFull = timeBox("DTFull", Frame2);
    DTvent = timeBox("DTvent", Frame2);
    DTMeasTime = timeBox("DTMeasTime", Frame2);
    DTPicker2 = timeBox("DTPicker2", Frame2);
    DTSample = timeBox("DTSample", Frame2);
    Label19 = make<QLabel>("Label19", Frame2);
    // Label1 is shared with buildTimetableFrame, which fills the indexes from 0 to
    // TimetableEntries - 1. The three indexes here must stay outside that range, or one label
    // would replace the pointer to another.
    for (int index : {24, 29, 31})
        Label1[std::size_t(index)] = make<QLabel>(arrayName("Label1", index), Frame2);
    lblTimePrzew = make<QLabel>("lblTimePrzew", Frame2);
    lblTimePomiar = make<QLabel>("lblTimePomiar", Frame2);
    Label9 = make<QLabel>("Label9", Frame2);
    lblTimeAuxiliary = make<QLabel>("lblTimeAuxiliary", Frame2);
    // One line for each grid row keeps a box and its labels together. A null pointer leaves the
    // cell empty: the full cycle has neither a range nor a remaining time.
    const struct {
        QLabel* caption;
        SpinnerBox* box;
        QLabel* range;
        QLabel* remaining;
    } rows[] = {
        {Label20, DTFull, nullptr, nullptr},
        {Label21, DTvent, Label19, lblTimePrzew},
        {Label4, DTMeasTime, Label1[24], lblTimePomiar},
        {Label8, DTPicker2, Label1[29], Label9},
        {Label15, DTSample, Label1[31], lblTimeAuxiliary},
    };
    // Row 0 holds Label6 and lblTitle, so DTFull lands in row 1 and DTSample, the fifth line, in
    // row 5.
    int r = 1;
    for (const auto& row : rows) {
        grid->addWidget(row.caption, r, 0);
        grid->addWidget(row.box, r, 1);
        if (row.range)
            grid->addWidget(row.range, r, 2);
        if (row.remaining)
            grid->addWidget(row.remaining, r, 3);
        ++r;
    }
    // The remaining times come and go with the state read, and the fixed minimum keeps the column
    // from collapsing while they are blank.
    grid->setColumnMinimumWidth(3, 70);
    return Frame2;
}

// Builds the start times in blocks of twelve rows, with the zeroing panel beside them and a
// wrapped text below. Hiding Frame3 hides these children too, which SwitchReadoutView uses during
// the read-out.
QGroupBox* frmCycleTime::buildTimetableFrame() {
    Frame3 = make<QGroupBox>("Frame3", this);
    auto* grid = new QGridLayout(Frame3);
    for (int e = 0; e < modSettings::TimetableEntries; ++e) {
        const std::size_t i = std::size_t(e);
        Label1[i] = make<QLabel>(arrayName("Label1", e), Frame3);
        // Entries count from 0 in the arrays but from 1 on screen: element 0 reads "1.".
        Label1[i]->setText(QString::number(e + 1) + u'.');
        Check1[i] = make<QCheckBox>(arrayName("Check1", e), Frame3);
        DTPicker1[i] = timePicker(arrayName("DTPicker1", e), Frame3);
        // Twelve entries fill one block of three columns. Entry 13 gives 13 / 12 = 1, so column 3,
        // and 13 % 12 = 1, so row 1: its number, check box and time stand in columns 3, 4 and 5.
        const int column = (e / 12) * 3, row = e % 12;
        grid->addWidget(Label1[i], row, column);
        grid->addWidget(Check1[i], row, column + 1);
        grid->addWidget(DTPicker1[i], row, column + 2);
    }
    // Column 6 is the first one free after two blocks of three, and the panel spans their twelve
    // rows. A third block of entries would start in this same column.
    grid->addWidget(buildZeroingPanel(Frame3), 0, 6, 12, 1);
    Label7 = make<QLabel>("Label7", Frame3);
    Label7->setWordWrap(true);
    grid->addWidget(Label7, 12, 0, 1, 7);
    return Frame3;
}

// Groups the date, time and period of zeroing. Whether Picture1 itself is hidden also matters to
// DrawCycle, which takes from it whether the picture follows the timetable.
QWidget* frmCycleTime::buildZeroingPanel(QWidget* parent) {
    Picture1 = make<QWidget>("Picture1", parent);
    auto* grid = new QGridLayout(Picture1);
    lblFluvan1 = make<QLabel>("lblFluvan1", Picture1);
    dtFluvan = timePicker(QStringLiteral("dtFluvan"), Picture1);
    // The font is copied, changed and set back, so the family and style stay as inherited and just
    // the size differs.
    QFont small = dtFluvan->font();
    small.setPointSize(8);
    dtFluvan->setFont(small);
    lblFluvan2 = make<QLabel>("lblFluvan2", Picture1);
    txtFluvan = make<QLineEdit>("txtFluvan", Picture1);
    lblFluvan3 = make<QLabel>("lblFluvan3", Picture1);
    txtFluvanPeriod = make<QLineEdit>("txtFluvanPeriod", Picture1);
    mvCalendar = make<QCalendarWidget>("mvCalendar", Picture1);
    // dateClicked opens the calendar and calendarChosen closes it again.
    mvCalendar->hide();
    grid->addWidget(lblFluvan1, 0, 0);
    grid->addWidget(dtFluvan, 0, 1);
    grid->addWidget(lblFluvan2, 1, 0);
    grid->addWidget(txtFluvan, 1, 1);
    grid->addWidget(lblFluvan3, 2, 0);
    grid->addWidget(txtFluvanPeriod, 2, 1);
    // Below the period box, as the calendar drops down from the date.
    grid->addWidget(mvCalendar, 3, 0, 1, 2);
    // The empty row 4 takes the spare height, which keeps the fields together at the top of the
    // panel.
    grid->setRowStretch(4, 1);
    return Picture1;
}

// Builds one page for each of the two inputs with the same lambda. The members are passed by
// reference, or by address in the picture list, because the lambda creates the widgets and stores
// the pointers back into the window.
QTabWidget* frmCycleTime::buildInputsTabs() {
    SSTab1 = make<QTabWidget>("SSTab1", this);
    const auto page = [this](QGroupBox*& frame, const char* frameName, std::array<QRadioButton*, 4>& options,
                             const char* optionName, QLabel*& info, const char* infoName,
                             const QString& input,
                             std::initializer_list<std::pair<QLabel**, const char*>> pictures) {
        auto* tab = new QWidget(SSTab1);
        auto* layout = new QHBoxLayout(tab);
        frame = make<QGroupBox>(frameName, tab);
        auto* column = new QVBoxLayout(frame);
        // The index is the action code that inputChosen stores, and code 2 gets no button. Loops
        // over these arrays must use the same set, as connectEvents does. Radio buttons exclude
        // one another within one parent, so the choice for one input leaves the other alone.
        for (int option : {0, 1, 3}) {
            options[std::size_t(option)] = make<QRadioButton>(arrayName(optionName, option), frame);
            column->addWidget(options[std::size_t(option)]);
        }
        info = make<QLabel>(infoName, frame);
        info->setWordWrap(true);
        column->addWidget(info);
        layout->addWidget(frame, 1);
        for (const auto& [picture, name] : pictures) {
            *picture = make<QLabel>(name, tab);
            (*picture)->setFixedSize(60, 60);
            (*picture)->setAlignment(Qt::AlignCenter);
            (*picture)->setPixmap(modSettings::CycleInputPicture(input, 56));
            layout->addWidget(*picture);
        }
        return tab;
    };
    SSTab1->addTab(page(Frame9, "Frame9", optInput1, "optInput1", txtInfo1, "txtInfo1", QStringLiteral("IN1"),
                        {{&picIn1_orvix, "picIn1_orvix"},
                         {&picIn1_velird, "picIn1_velird"},
                         {&picIn1_fluvan, "picIn1_fluvan"},
                         {&picIn1_DodeRiri, "picIn1_DodeRiri"}}),
                   QString());
    SSTab1->addTab(page(Frame10, "Frame10", optInput2, "optInput2", txtInfo2, "txtInfo2",
                        QStringLiteral("IN2"), {{&picIn2_orvix, "picIn2_orvix"}}),
                   QString());
    return SSTab1;
}

// The button row. What a click does is decided in connectEvents.
QGroupBox* frmCycleTime::buildButtons() {
    Frame8 = make<QGroupBox>("Frame8", this);
    auto* row = new QHBoxLayout(Frame8);
    cmdZapis = make<QPushButton>("cmdZapis", Frame8);
    Command2 = make<QPushButton>("Command2", Frame8);
    Command7 = make<QPushButton>("Command7", Frame8);
    Command3 = make<QPushButton>("Command3", Frame8);
    cmdOdczyt = make<QPushButton>("cmdOdczyt", Frame8);
    Command1 = make<QPushButton>("Command1", Frame8);
    for (QPushButton* button : {cmdZapis, Command2, Command7, Command3, cmdOdczyt, Command1}) {
        // Push buttons in a dialog are auto-default, so Enter pressed in a text field could click
        // one of them, for example the save. Turning this off leaves Enter to the field.
        button->setAutoDefault(false);
        row->addWidget(button);
    }
    return Frame8;
}

// Three name and value pairs for the state texts. The panel starts hidden, and ShowCycleState
// writes its values whether or not it is on screen.
QFrame* frmCycleTime::buildInfoPanel() {
    picInfo = make<QFrame>("picInfo", this);
    auto* grid = new QGridLayout(picInfo);
    lblInfoName1 = make<QLabel>("lblInfoName1", picInfo);
    lblInfoName2 = make<QLabel>("lblInfoName2", picInfo);
    lblInfoName3 = make<QLabel>("lblInfoName3", picInfo);
    lblInfoCycle = make<QLabel>("lblInfoCycle", picInfo);
    lblInfoNextZeroing = make<QLabel>("lblInfoNextZeroing", picInfo);
    lblInfoChannelAux = make<QLabel>("lblInfoChannelAux", picInfo);
    const std::pair<QLabel*, QLabel*> rows[] = {
        {lblInfoName1, lblInfoCycle}, {lblInfoName2, lblInfoNextZeroing}, {lblInfoName3, lblInfoChannelAux}};
    int r = 0;
    for (const auto& [name, value] : rows) {
        grid->addWidget(name, r, 0);
        // r grows after the value is placed, so the name and its value share a row.
        grid->addWidget(value, r++, 1);
    }
    grid->setColumnStretch(1, 1);
    picInfo->hide();
    return picInfo;
}

// Puts the cycle picture above its colour legend. The colours are the constants of
// CyclePictureView, so the legend cannot drift from the picture's own definitions.
QGroupBox* frmCycleTime::buildGraphFrame() {
    frmCycleGraph = make<QGroupBox>("frmCycleGraph", this);
    auto* column = new QVBoxLayout(frmCycleGraph);
    picCycle = new CyclePictureView(frmCycleGraph);
    column->addWidget(picCycle);
    auto* legend = new QHBoxLayout;
    // The position in this list ties a colour to its caption: lblLegend[0] must name standby and
    // lblLegend[4] the auxiliary phase. The loop below runs over exactly these five.
    const QColor colours[] = {CyclePictureView::StandbyColour, CyclePictureView::WarmingColour,
                              CyclePictureView::PurgeColour, CyclePictureView::MeasurementColour,
                              CyclePictureView::AuxiliaryColour};
    for (int i = 0; i < 5; ++i) {
        const std::size_t n = std::size_t(i);
        // Object names count from 1, so element 0 is named shapeLegend1.
        shapeLegend[n] = colourBox(QStringLiteral("shapeLegend%1").arg(i + 1), frmCycleGraph);
        QPalette p = shapeLegend[n]->palette();
        p.setColor(QPalette::Window, colours[i]);
        shapeLegend[n]->setPalette(p);
        lblLegend[n] = make<QLabel>(QStringLiteral("lblLegend%1").arg(i + 1), frmCycleGraph);
        legend->addWidget(shapeLegend[n]);
        legend->addWidget(lblLegend[n]);
        legend->addSpacing(12);
    }
    legend->addStretch(1);
    column->addLayout(legend);
    return frmCycleGraph;
}

// Wires the controls to their handlers, once, after buildWindow. Signals that programmed changes
// also raise are guarded by FormReady; the others are chosen because they come from the user
// alone.
void frmCycleTime::connectEvents() {
    // activated comes from a choice by the user and not from setCurrentIndex, so the save can
    // select an entry without running this.
    connect(cbWorkMode, qOverload<int>(&QComboBox::activated), this, [this] {
        LayoutForWorkMode(false);
        MarkChangedCycleSettings();
        DrawCycle(true);
    });
    // box is captured by value, since the loop variable is gone when the signal arrives.
    for (SpinnerBox* box : {DTFull, DTvent, DTMeasTime, DTPicker2, DTSample})
        connect(box, &SpinnerBox::Change, this, [this, box] { timeBoxChanged(box); });
    // The purge, measurement and full cycle boxes lead to the same comparison; warming and
    // DTSample take no part in it.
    for (SpinnerBox* box : {DTvent, DTMeasTime})
        connect(box, &SpinnerBox::Lost, this, [this] { CheckPurgeShorterThanCycle(); });
    connect(DTFull, &SpinnerBox::Lost, this, [this] { CheckPurgeShorterThanCycle(); });
    for (int e = 0; e < modSettings::TimetableEntries; ++e) {
        const std::size_t i = std::size_t(e);
        // clicked is not raised by setChecked, so filling the form needs no guard here.
        // timeChanged below is also raised by setTime, hence its FormReady test.
        connect(Check1[i], &QCheckBox::clicked, this, [this, i] {
            DTPicker1[i]->setEnabled(Check1[i]->isChecked());
            MarkChangedCycleSettings();
            DrawCycle(false);
        });
        connect(DTPicker1[i], &QTimeEdit::timeChanged, this, [this] {
            if (!FormReady)
                return;
            MarkChangedCycleSettings();
            DrawCycle(false);
        });
    }
    connect(dtFluvan, &QTimeEdit::timeChanged, this, [this] {
        if (!FormReady)
            return;
        MarkChangedCycleSettings();
        DrawCycle(false);
    });
    for (int option : {0, 1, 3}) {
        connect(optInput1[std::size_t(option)], &QRadioButton::clicked, this,
                [this, option] { inputChosen(0, option); });
        connect(optInput2[std::size_t(option)], &QRadioButton::clicked, this,
                [this, option] { inputChosen(1, option); });
    }
    // textEdited ignores setText, so the correction that periodChanged writes into the field does
    // not call it again.
    connect(txtFluvanPeriod, &QLineEdit::textEdited, this, [this] { periodChanged(); });
    connect(txtFluvan, &QLineEdit::editingFinished, this, [this] { dateLeft(); });
    // A line edit has no signal for a click. The filter lets eventFilter see the mouse press and
    // open the calendar.
    txtFluvan->installEventFilter(this);
    connect(mvCalendar, &QCalendarWidget::clicked, this, [this] { calendarChosen(); });
    // Clicks that send commands wait for a running state read (the last tick of a read-out that
    // was just stopped).
    const auto whenFree = [this](const char* tag, std::function<void()> action) {
        sequences::RunUserAction(this, tag, std::move(action), sequences::GreyWhileWaiting(this));
    };
    connect(cmdZapis, &QPushButton::clicked, this,
            [this, whenFree] { whenFree("save", [this] { save(); }); });
    connect(Command2, &QPushButton::clicked, this,
            [this, whenFree] { whenFree("defaults", [this] { restoreDefaults(); }); });
    connect(Command7, &QPushButton::clicked, this,
            [this, whenFree] { whenFree("restart", [this] { cycleCommand(modSettings::CycleRestart); }); });
    connect(Command3, &QPushButton::clicked, this,
            [this, whenFree] { whenFree("standby", [this] { cycleCommand(modSettings::CycleStandby); }); });
    // This button goes straight to its handler, so that stopping needs no wait. The handler itself
    // queues the start.
    connect(cmdOdczyt, &QPushButton::clicked, this, [this] { cmdOdczyt_Click(); });
    connect(Timer1, &QTimer::timeout, this, [this] { timerTick(); });
    connect(Command1, &QPushButton::clicked, this, [this] { close(); });
    // A resize redraws from the same source as the last drawing, so a timetable being edited does
    // not jump back to the values read from the analyser.
    connect(picCycle, &CyclePictureView::resized, this, [this] { DrawCycle(lastFromDevice_); });
}
