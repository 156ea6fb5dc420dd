// The controls of the analogue-output calibration window and where they sit.
#include "io/frmServiceAnaOut.h"

#include "io/WindowSupport.h"
#include "modules/base/WindowCaptions.h"
#include "modules/base/WindowParts.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QVBoxLayout>

using modulewindow::ElementName;
using modulewindow::Named;

namespace {

using iowindow::Element;

QLineEdit* numberBox(const char* array, int f, QWidget* parent) {
    auto* box = Element<QLineEdit>(array, f, parent);
    // Wide enough for the longest value, a DAC word or an x value with its point: -32768, -3276.8.
    box->setFixedWidth(box->fontMetrics().horizontalAdvance(QStringLiteral("-3276.8")) + 14);
    box->setAlignment(Qt::AlignRight);
    return box;
}

// Up-down arrows beside the lock value's box, which shows the value.
class LockArrows : public QSpinBox {
public:
    explicit LockArrows(QWidget* parent) : QSpinBox(parent) {
        // With the text part hidden and 20 pixels left, just the arrows show; connectEdits copies
        // their number to Text5.
        lineEdit()->hide();
        setFixedWidth(20);
    }
};

} // namespace

// Creates the controls of one output and stores them at index f, or 2f and 2f + 1 for the options,
// where the handlers look for them. The frame is their Qt parent, so it deletes them with itself.
QGroupBox* frmServiceAnaOut::buildFrame(int f) {
    const auto n = std::size_t(f);
    auto* frame = Element<QGroupBox>("frmOut1", f, this);
    frmOut1[n] = frame;
    btnChannel[n] = Element<QPushButton>("btnChannel", f, frame);
    Label5[n] = Element<QLabel>("Label5", f, frame);
    // Both options of a frame sit in one shared array: frame 3 owns entries 6 and 7. Radio buttons
    // exclude each other within one parent, so the pairs of different frames stay independent.
    for (int o = 0; o < 2; ++o)
        Option0[std::size_t(2 * f + o)] = Element<QRadioButton>("Option0", 2 * f + o, frame);
    Text1[n] = numberBox("Text1", f, frame);
    Text2[n] = numberBox("Text2", f, frame);
    Text3[n] = numberBox("Text3", f, frame);
    Text4[n] = numberBox("Text4", f, frame);
    Text5[n] = numberBox("Text5", f, frame);
    // Matches the start value of the arrows and gives the first lock a number to send; sendLock
    // sends nothing for a ticked output with an empty box.
    Text5[n]->setText(QStringLiteral("0"));
    Label1[n] = Element<QLabel>("Label1", f, frame);
    Label2[n] = Element<QLabel>("Label2", f, frame);
    Label3[n] = Element<QLabel>("Label3", f, frame);
    Label4[n] = Element<QLabel>("Label4", f, frame);
    Check2[n] = Element<QCheckBox>("Check2", f, frame);
    Check2[n]->setText(QStringLiteral("Locked"));
    // LockArrows is created directly and not through Element, so its object name is set by hand.
    UpDown1[n] = new LockArrows(frame);
    UpDown1[n]->setObjectName(ElementName("UpDown1", f));
    Combo2[n] = Element<QComboBox>("Combo2", f, frame);
    Command7[n] = modulewindow::Button(ElementName("Command7", f), QStringLiteral("Capture"), frame);
    Command8[n] = modulewindow::Button(ElementName("Command8", f), QStringLiteral("Capture"), frame);

    // The grid has four columns: the channel button spans the last three, each option spans two,
    // and each capture button stands beside the box it fills.
    auto* grid = new QGridLayout(frame);
    grid->setHorizontalSpacing(4);
    grid->addWidget(Label5[n], 0, 0);
    grid->addWidget(btnChannel[n], 0, 1, 1, 3);
    grid->addWidget(Option0[std::size_t(2 * f)], 1, 0, 1, 2);
    grid->addWidget(Option0[std::size_t(2 * f + 1)], 1, 2, 1, 2);
    grid->addWidget(Label1[n], 2, 0);
    grid->addWidget(Text1[n], 2, 1);
    grid->addWidget(Command7[n], 2, 2);
    grid->addWidget(Label2[n], 3, 0);
    grid->addWidget(Text2[n], 3, 1);
    grid->addWidget(Command8[n], 3, 2);
    grid->addWidget(Label3[n], 4, 0);
    grid->addWidget(Text3[n], 4, 1);
    grid->addWidget(Label4[n], 5, 0);
    grid->addWidget(Text4[n], 5, 1);
    grid->addWidget(Check2[n], 6, 0);
    // The lock value and its arrows under the boxes, its unit under the capture buttons.
    Text5[n]->setFixedWidth(Text5[n]->width() - UpDown1[n]->width());
    auto* lock = new QHBoxLayout;
    lock->setSpacing(0);
    lock->addWidget(Text5[n]);
    lock->addWidget(UpDown1[n]);
    grid->addLayout(lock, 6, 1);
    // Keeps the unit list from widening the column beyond what the capture buttons above it need.
    Combo2[n]->setMaximumWidth(Command7[n]->sizeHint().width());
    grid->addWidget(Combo2[n], 6, 2);
    // The lock value shows only while the output is locked.
    for (QWidget* w : std::initializer_list<QWidget*>{Text5[n], UpDown1[n], Combo2[n]})
        w->setVisible(false);
    return frame;
}

// Builds controls and layouts only; the handlers are attached in connectEdits, which needs the
// pointers set here. The layouts created without a parent get an owner when they are added to the
// outer layout at the end.
void frmServiceAnaOut::buildWindow() {
    setObjectName(QStringLiteral("frmServiceAnaOut"));
    setWindowTitle(QStringLiteral("Analog outputs calibration"));
    // Replaces the default dialog flags, so the title bar asks for just a title and a close
    // button.
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    auto* frames = new QGridLayout;
    // Four frames go in a row: frame 5 lands in row 1, column 1.
    for (int f = 0; f < FrameCount; ++f)
        frames->addWidget(buildFrame(f), f / 4, f % 4);

    frmPinLayout = modulewindow::Group("frmPinLayout", "Pin Layout", this);
    // The index of the chosen entry is saved as the hardware variant, so the order of the entries
    // must follow the numbers in the label below.
    Combo3 = Named<QComboBox>(QStringLiteral("Combo3"), frmPinLayout);
    auto* pins = new QVBoxLayout(frmPinLayout);
    pins->addWidget(Combo3);
    pins->addWidget(new QLabel(QStringLiteral("orvix: 0\nminiorvix: 1\nD-type sensor: 2"), frmPinLayout));
    frmFluvan = modulewindow::Group("frmFluvan", "Fluvan", this);
    auto* mode = new QVBoxLayout(frmFluvan);
    mode->addWidget(new QLabel(QStringLiteral("Tryb pracy wyjścia analogowego:"), frmFluvan));
    // The index is also the number that chooseOutputMode writes, so the two options must not
    // change places.
    for (int i = 0; i < 2; ++i) {
        optFluvan[std::size_t(i)] = Element<QRadioButton>("optFluvan", i, frmFluvan);
        mode->addWidget(optFluvan[std::size_t(i)]);
    }
    optFluvan[0]->setText(QStringLiteral("U (napieciowe)"));
    optFluvan[1]->setText(QStringLiteral("I (pradowe)"));
    frmTimeLock = modulewindow::Group("frmTimeLock", "Set DIG", this);
    txtTimeLock = Named<QLineEdit>(QStringLiteral("txtTimeLock"), frmTimeLock);
    auto* time = new QHBoxLayout(frmTimeLock);
    time->addWidget(new QLabel(QStringLiteral("Lock the value of"), frmTimeLock));
    time->addWidget(txtTimeLock);
    time->addWidget(new QLabel(QStringLiteral("sek"), frmTimeLock));

    Command1 = modulewindow::Button(QStringLiteral("Command1"), QStringLiteral("Refresh"), this);
    Command2 = modulewindow::Button(QStringLiteral("Command2"), QStringLiteral("Defaults"), this);
    Command3 = modulewindow::Button(QStringLiteral("Command3"), QStringLiteral("Save"), this);
    CancelButton = modulewindow::Button(QStringLiteral("CancelButton"), QStringLiteral("Close"), this);
    auto* side = new QHBoxLayout;
    side->addWidget(frmPinLayout);
    side->addWidget(frmFluvan);
    side->addWidget(frmTimeLock);
    side->addStretch();
    for (QPushButton* b : {Command1, Command2, Command3, CancelButton})
        side->addWidget(b);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(frames);
    layout->addLayout(side);
}
