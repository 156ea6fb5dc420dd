/*
 * Builds the frames of boxes, labels and buttons for the IR windows and holds behaviour they
 * share, such as pausing the reading, selecting a box's text on focus and showing live signals.
 * The Build functions return structs of plain pointers for access, while the Qt parents own the
 * widgets. The object names set here matter, because caption tables such as the one from
 * TwoPointCaptions refer to controls by name. Functions that switch a reading watch the window
 * through a QPointer, since it may be gone when the call returns.
 */
#include "ir/common/IrWindowParts.h"

#include "blocks/ChannelBlockCodec.h"
#include "link/DetectionHooks.h"
#include "link/LinkIo.h"
#include "modules/base/ModuleForm.h"
#include "modules/base/WindowCaptions.h"
#include "modules/base/WindowParts.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTimer>

namespace irwindow {

namespace {

using modulewindow::Box;
using modulewindow::Button;
using modulewindow::Label;

} // namespace

QString Name(const char* text) {
    // Source files are UTF-8: a caption such as "T1 [°C]" goes through here too.
    return QString::fromUtf8(text);
}

// Switches the reading first and leaves the slower follow-up to runAction. After toggleReading the
// window reference may be used only once self has been tested.
void ToggleReadingFromStopButton(ModuleForm& window) {
    constexpr int StopButtonTickMs = 200;
    const QPointer<ModuleForm> self(&window);
    window.toggleReading();
    if (!self)
        return;
    // The stop acts at once; the command timer and the status bar, which asks the analyser, wait
    // for a pass under way.
    window.runAction("stopButton", [self] {
        linkIo().startCommandTimer(StopButtonTickMs);
        // Tested when the action runs, not at the click: the status bar is redrawn only if the
        // reading is off by then.
        if (!self->reading())
            RedrawStatusBar();
    });
}

// Puts back the earlier state instead of simply starting: a window that was not reading stays
// stopped. dialog has to block until the user is done, because the reading resumes as soon as it
// returns.
void RunWithReadingPaused(ModuleForm& window, const std::function<void()>& dialog) {
    const QPointer<ModuleForm> self(&window);
    const bool wasReading = window.reading();
    window.setReading(false);
    // A window deleted while its reading was being stopped gets no dialog.
    if (!self)
        return;
    dialog();
    // The window may also have been deleted while the dialog was open.
    if (self)
        window.setReading(wasReading);
}

QPushButton* ChangeButton(const QString& buttonName, QWidget* parent) {
    return Button(buttonName, QStringLiteral("Change"), parent);
}

QPushButton* ChangeButton(const char* buttonName, QWidget* parent) {
    return ChangeButton(Name(buttonName), parent);
}

// The box is the timer's receiver, so Qt drops the pending call if the box is deleted first.
// Watched objects other than line edits are left alone.
bool SelectAllOnFocus::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::FocusIn)
        if (auto* box = qobject_cast<QLineEdit*>(watched))
            // After the click that gave the focus has placed the cursor.
            QTimer::singleShot(0, box, &QLineEdit::selectAll);
    // False passes the focus event on to the box; true would swallow it.
    return false;
}

// Each row's field must point to a valid pointer variable, which receives the new box at once.
// buttonField may be null only when button is null too.
QGroupBox* SettingsGroup(const char* frame, const char* title, std::initializer_list<LabelledBox> rows,
                         const char* button, QPushButton** buttonField, QWidget* parent) {
    QGroupBox* group = modulewindow::Group(frame, title, parent);
    auto* grid = new QGridLayout(group);
    int row = 0;
    for (const LabelledBox& r : rows) {
        *r.field = Box(Name(r.box), group, r.widest);
        grid->addWidget(Label(Name(r.label), QString::fromUtf8(r.caption), group), row, 0);
        grid->addWidget(*r.field, row, 1);
        ++row;
    }
    if (button) {
        *buttonField = ChangeButton(Name(button), group);
        // row now holds the number of rows, so the button spans the full height of the group: 2
        // lines in "Sensor range", 5 in "Divider/Rounder/DP".
        grid->addWidget(*buttonField, 0, 2, row, 1);
    }
    return group;
}

SettingsFrames BuildSettingsFrames(QWidget* parent) {
    SettingsFrames f;
    f.Frame4 = modulewindow::Group("Frame4", "Sensor type (measured gas)", parent);
    f.Text6 = Box(Name("Text6"), f.Frame4, "C3H6O");
    f.Text6->setAlignment(Qt::AlignLeft);
    f.Command9 = ChangeButton(Name("Command9"), f.Frame4);
    modulewindow::InRow(f.Frame4, {f.Text6, f.Command9});

    // The addresses of f's members are used during the call and not kept, so f can be returned by
    // value afterwards.
    f.Frame2 = SettingsGroup("Frame2", "Sensor range",
                             {{"Label10", "DeltaPPM", "Text4", "65535", &f.Text4},
                              {"Label1", "Range", "Text5", "10000ppm", &f.Text5}},
                             "Command6", &f.Command6, parent);
    f.Frame5 = SettingsGroup("Frame5", "Divider/Rounder/DP",
                             {{"Label3", "Divider", "Text7", "65535", &f.Text7},
                              {"Label5", "Rounder", "Text8", "65535", &f.Text8},
                              {"Label17", "Rounder1", "Text8a", "65535", &f.Text8a},
                              {"Label7", "DP", "Text11", "255", &f.Text11},
                              {"Label18", "Unit", "Text15", "ppm", &f.Text15}},
                             "Command10", &f.Command10, parent);
    f.Frame8 = SettingsGroup("Frame8", "Zeroing",
                             {{"Label22", "Zero shift", "txtZeroShift", "65535", &f.txtZeroShift},
                              {"Label14", "Zero gas", "txtZeroGas", "6.5535", &f.txtZeroGas}},
                             nullptr, nullptr, parent);
    auto* zeroing = static_cast<QGridLayout*>(f.Frame8->layout());
    f.Label16 = Label(Name("Label16"), QStringLiteral("---"), f.Frame8);
    zeroing->addWidget(f.Label16, 0, 2);
    f.Label20 = Label(Name("Label20"), QStringLiteral("ppm"), f.Frame8);
    zeroing->addWidget(f.Label20, 1, 2);
    // The buttons in a row below the boxes, so that the frame stays narrow.
    f.Command11 = Button(Name("Command11"), QStringLiteral("Zeroing"), f.Frame8);
    f.Command5 = Button(Name("Command5"), QStringLiteral("Remove zero"), f.Frame8);
    f.Command17 = ChangeButton(Name("Command17"), f.Frame8);
    zeroing->addWidget(f.Command11, 2, 0);
    zeroing->addWidget(f.Command5, 2, 1);
    zeroing->addWidget(f.Command17, 2, 2);
    return f;
}

MeasurementFrame BuildMeasurementFrame(QWidget* parent) {
    MeasurementFrame m;
    m.Frame3 = modulewindow::Group("Frame3", "Measurements", parent);
    QGroupBox* frame = m.Frame3;
    auto* grid = new QGridLayout(frame);
    enum Column { NameColumn, ValueColumn, UnitColumn, ChangeColumn, AveragingColumn };
    const char* widest = "-8 388 608";
    // Places one line of the frame and returns the new box for the caller to keep. unit and change
    // may be null, which leaves their cells empty.
    const auto row = [&](int r, QLabel* label, const char* boxName, QLabel* unit, QLabel* change) {
        QLineEdit* box = Box(Name(boxName), frame, widest);
        grid->addWidget(label, r, NameColumn);
        grid->addWidget(box, r, ValueColumn);
        if (unit)
            grid->addWidget(unit, r, UnitColumn);
        if (change)
            grid->addWidget(change, r, ChangeColumn);
        return box;
    };
    const QString microvolts = QStringLiteral("uV");
    m.Label9 = Label(Name("Label9"), QStringLiteral("0"), frame);
    m.Label36 = Label(Name("Label36"), QStringLiteral("0"), frame);
    m.Label19 = Label(Name("Label19"), QStringLiteral("0"), frame);
    m.Text1 = row(1, Label(Name("Label21"), QStringLiteral("Ch1"), frame), "Text1",
                  Label(Name("Label23"), microvolts, frame), m.Label9);
    // The window's captions give Label32 the normalised signal and Label1 the range text.
    m.Text18 = row(2, Label(Name("Label32"), QStringLiteral("Normalised"), frame), "Text18",
                   Label(Name("Label35"), microvolts, frame), m.Label36);
    m.Text19 = row(3, Label(Name("Label33"), QStringLiteral("Ch2"), frame), "Text19",
                   Label(Name("Label24"), microvolts, frame), m.Label19);
    m.Text17 = row(4, Label(Name("lblTemperatureSignal"), QStringLiteral("Temperature sensor"), frame),
                   "Text17", Label(Name("Label37"), microvolts, frame), nullptr);
    m.Text14 = row(5, Label(Name("Label34"), QStringLiteral("Temperature"), frame), "Text14",
                   Label(Name("Label38"), QStringLiteral("°C"), frame), nullptr);
    m.Label6 = Label(Name("Label6"), QStringLiteral("ppm"), frame);
    m.Text10 =
        row(6, Label(Name("Label4"), QStringLiteral("Concentration"), frame), "Text10", m.Label6, nullptr);

    grid->addWidget(Label(Name("Label25"), QStringLiteral("AVRTime"), frame), 0, AveragingColumn);
    const std::array<int, 3> averagingRows{1, 3, 5}; // Ch1, Ch2, temperature
    const std::array<int, 3> elements{0, 1, 9};
    for (std::size_t k = 0; k < m.Text9.size(); ++k) {
        m.Text9[k] = Box(modulewindow::ElementName("Text9", elements[k]), frame, "255");
        grid->addWidget(m.Text9[k], averagingRows[k], AveragingColumn);
    }
    m.Command12 = ChangeButton(Name("Command12"), frame);
    grid->addWidget(m.Command12, 6, AveragingColumn);
    m.Command19 = Button(Name("Command19"), QStringLiteral("NTC calibration"), frame);
    m.Command20 = Button(Name("Command20"), QStringLiteral("Dryft"), frame);
    grid->addWidget(m.Command19, 7, NameColumn, 1, 2);
    grid->addWidget(m.Command20, 7, UnitColumn, 1, 3);
    return m;
}

// A smaller frame without temperature, averaging or change labels. It reuses object names of
// BuildMeasurementFrame, such as Text1 and Label6, so both frames in one window would make a
// search by name ambiguous.
TwoPointMeasurements BuildTwoPointMeasurements(QWidget* parent) {
    TwoPointMeasurements m;
    m.Frame3 = modulewindow::Group("Frame3", "Measurements", parent);
    QGroupBox* frame = m.Frame3;
    auto* live = new QGridLayout(frame);
    const char* widest = "-8 388 608";
    const QString microvolts = QStringLiteral("uV");
    m.Text1 = Box(Name("Text1"), frame, widest);
    m.Text1->setToolTip(QStringLiteral("Current AD converter signal (measure channel)"));
    m.Text18 = Box(Name("Text18"), frame, widest);
    m.Text19 = Box(Name("Text19"), frame, widest);
    m.Text19->setToolTip(QStringLiteral("Current AD converter signal (reference channel)"));
    m.Text10 = Box(Name("Text10"), frame, widest);
    m.Label6 = Label(Name("Label6"), QStringLiteral("ppm"), frame);
    // A table local to this function that pairs each box with its label and unit. The unit labels
    // are created while it is filled, and they stay with the frame when the table goes.
    const struct {
        const char* label;
        const char* caption;
        QLineEdit* box;
        QLabel* unit;
    } rows[] = {
        {"Label21", "Ch1", m.Text1, Label(Name("Label23"), microvolts, frame)},
        {"Label32", "Normalised", m.Text18, Label(Name("Label35"), microvolts, frame)},
        {"Label33", "Ch2", m.Text19, Label(Name("Label24"), microvolts, frame)},
        {"Label5", "Concentration", m.Text10, m.Label6},
    };
    int row = 0;
    for (const auto& r : rows) {
        live->addWidget(Label(Name(r.label), Name(r.caption), frame), row, 0);
        live->addWidget(r.box, row, 1);
        live->addWidget(r.unit, row, 2);
        ++row;
    }
    return m;
}

// The names of the window and of its calibrate button are parameters; the other names are fixed,
// so a window using this table must give its controls exactly these names.
std::vector<modulewindow::Caption> TwoPointCaptions(const QString& windowName, const char* calibrateButton) {
    using modulewindow::Key;
    std::vector<modulewindow::Caption> table{
        {windowName, {Key("frm_2pc_001")}},
        {"Frame1", {Key("frm_2pc_002")}},
        {"Frame3", {Key("frm_2pc_003")}},
        {"Label1", {Key("frm_2pc_004")}},
        {"Label2", {Key("frm_2pc_005")}},
        {"Command1", {Key("TxtSIR_007")}},
        {"Command2", {Key("Txt_Zero")}},
        {"Command3", {Key("Txt_Del")}},
        {Name(calibrateButton), {Key("TxtMult_005")}},
        {"Command5", {Key("frm_2pc_006")}},
        {"Command6", {Key("Txt_Read")}},
        {"CancelButton", {Key("Txt_Close")}},
        {"Label32", {Key("TxtSIR_042")}},
    };
    // The three microvolt labels share one caption made of two keys.
    for (const char* microvolts : {"Label23", "Label24", "Label35"})
        table.push_back({Name(microvolts), {Key("TxtCpu_022"), Key("frmRel_019")}});
    return table;
}

// The type is tested before the cast, as other events are not QKeyEvent objects. Escape together
// with a modifier, such as Shift+Escape, does not count.
bool IsPlainEscape(const QEvent* event) {
    if (event->type() != QEvent::KeyPress)
        return false;
    const auto* key = static_cast<const QKeyEvent*>(event);
    return key->key() == Qt::Key_Escape && key->modifiers() == Qt::NoModifier;
}

// Shows a signal and its change since the previous value, which the caller keeps in last. With
// last = 1200 and a value of 1250, the change label gets the formatted 50 and last becomes 1250.
void ShowLiveSignal(QLineEdit* box, QLabel* change, std::optional<std::int32_t> value, std::int32_t& last) {
    // Without a value just the box changes; the change label and last stay. The next value is
    // compared with the last real one: 1250, none, 1240 gives -10.
    if (!value) {
        box->setText(QStringLiteral("---"));
        return;
    }
    box->setText(channelblock::formatSignal(*value));
    change->setText(channelblock::formatSignal(*value - last));
    // Stored after the subtraction; earlier, the change would come out as 0 each time.
    last = *value;
}

} // namespace irwindow
