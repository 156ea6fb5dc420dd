// Editing, test levels, saving and closing of the analogue-output user window.
#include "io/frmAnaOutUser.h"

#include "blocks/BlockState.h"
#include "blocks/frmBlock.h"
#include "core/Prompter.h"
#include "io/WindowSupport.h"
#include "link/LinkState.h"
#include "link/OutputLinesState.h"
#include "link/WindowSequence.h"
#include "link/WindowSession.h"
#include "modules/base/WindowParts.h"

#include <QApplication>
#include <QCloseEvent>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QSignalBlocker>
#include <QTabWidget>

using modulewindow::Text;

// Connected once, after the controls exist. The text boxes use textEdited, which setText does not
// emit, while a bar's valueChanged also fires for setValue in code, so code that moves a bar
// silently has to block its signals.
void frmAnaOutUser::connectEdits() {
    for (int k = 0; k < aout::OutputCount; ++k) {
        const auto n = std::size_t(k);
        connect(btnChannel[n], &QPushButton::clicked, this, [this, k] { chooseSource(k); });
        connect(txtAnaMin[n], &QLineEdit::textEdited, this, [this, k] { typeX(k, false); });
        connect(txtAnaMax[n], &QLineEdit::textEdited, this, [this, k] { typeX(k, true); });
        connect(txtAnaMin[n], &QLineEdit::editingFinished, this, [this, k] { leaveX(k, false); });
        connect(txtAnaMax[n], &QLineEdit::editingFinished, this, [this, k] { leaveX(k, true); });
        connect(BarAnaMin[n], &QScrollBar::valueChanged, this, [this, k] { barMoved(k, false); });
        connect(BarAnaMax[n], &QScrollBar::valueChanged, this, [this, k] { barMoved(k, true); });
        // Both range buttons of an output flip the same flag.
        connect(cmdUmax[n], &QPushButton::clicked, this, [this, k] { toggleRange(k); });
        connect(cmdImin[n], &QPushButton::clicked, this, [this, k] { toggleRange(k); });
        // Each output has its own tag, such as "test2" for output 2.
        connect(Command1[n], &QPushButton::clicked, this, [this, k] {
            const QByteArray tag = "test" + QByteArray::number(k);
            runClick(tag.constData(), [this, k] { toggleTest(k); });
        });
    }
    for (int i = 0; i < 4; ++i) {
        connect(Option0[std::size_t(i)], &QRadioButton::clicked, this, [this, i] { chooseOption(0, i); });
        connect(Option1[std::size_t(i)], &QRadioButton::clicked, this, [this, i] { chooseOption(1, i); });
        connect(optActivity[std::size_t(i)], &QRadioButton::clicked, this, [this, i] { chooseOption(3, i); });
    }
    for (int i = 0; i < 2; ++i)
        connect(Option2[std::size_t(i)], &QRadioButton::clicked, this, [this, i] { chooseOption(2, i); });
    connect(txtPrzedlu, &QLineEdit::textEdited, this, &frmAnaOutUser::typeHoldTime);
    connect(Command3, &QPushButton::clicked, this, [this] { runClick("save", [this] { save(); }); });
    connect(Command2, &QPushButton::clicked, this, &frmAnaOutUser::close);
}

// Draws from row 1, where the edits are. It does nothing before the first successful draw, nor
// while typeX holds Loaded at false.
void frmAnaOutUser::redrawIfLoaded() {
    if (Loaded)
        WypelnijFormeWgTablic(1);
}

// The picker exchanges its choice through the shared SelectedBlock: the current source goes in
// before exec, and the result is read from it afterwards. An unchanged selection leaves the row
// and the drawing alone.
void frmAnaOutUser::chooseSource(int k) {
    BlockState& blocks = blockState();
    blocks.SelectedBlock = settings_.Source[1][std::size_t(k)];
    blocks.BlockTable[NoBlock].Active = true;
    const QPointer<frmAnaOutUser> self(this);
    frmBlock picker(this);
    picker.exec();
    if (!self)
        return;
    if (blocks.SelectedBlock != settings_.Source[1][std::size_t(k)]) {
        settings_.Source[1][std::size_t(k)] = blocks.SelectedBlock;
        redrawIfLoaded();
    }
}

void frmAnaOutUser::typeX(int k, bool max) {
    const auto n = std::size_t(k);
    QScrollBar* bar = max ? BarAnaMax[n] : BarAnaMin[n];
    QLineEdit* box = max ? txtAnaMax[n] : txtAnaMin[n];
    // The text is judged against the bar's present range, which drawOutput derived from the source
    // block. A refused text beeps and leaves the bar and row 1 as they were.
    const std::optional<int> value =
        aout::TypedXValue(box->text(), settings_.Source[1][n], {bar->minimum(), bar->maximum()});
    if (!value) {
        QApplication::beep();
        return;
    }
    // The bar takes the value without a redraw of the window.
    const bool wasLoaded = Loaded;
    // A redraw disables the whole window, which would take the focus from the box being typed in.
    // leaveX makes up for the skipped redraw.
    Loaded = false;
    // setValue emits valueChanged just when the value differs, so an equal value calls barMoved
    // directly and row 1 is written in both cases.
    if (bar->value() == *value)
        barMoved(k, max);
    else
        bar->setValue(*value);
    Loaded = wasLoaded;
}

// Dragging a bar, typing a value and leaving a box all end here, so this is where an x limit
// enters row 1. During a draw it returns at once.
void frmAnaOutUser::barMoved(int k, bool max) {
    if (redrawing_)
        return;
    const auto n = std::size_t(k);
    QScrollBar* moved = max ? BarAnaMax[n] : BarAnaMin[n];
    QScrollBar* other = max ? BarAnaMin[n] : BarAnaMax[n];
    QLineEdit* box = max ? txtAnaMax[n] : txtAnaMin[n];
    if (!box->hasFocus())
        box->setText(aout::FormatX(moved->value(), settings_.Source[1][n]));
    // x min never exceeds x max.
    if (max ? other->value() > moved->value() : other->value() < moved->value()) {
        const QSignalBlocker block(other);
        other->setValue(moved->value());
        (max ? settings_.XMin : settings_.XMax)[1][n] = moved->value();
    }
    (max ? settings_.XMax : settings_.XMin)[1][n] = moved->value();
    redrawIfLoaded();
}

// Takes the bar's value, not the text, so text that typeX refused gives way to the last accepted
// value once the box has lost the focus.
void frmAnaOutUser::leaveX(int k, bool max) {
    if (redrawing_)
        return;
    barMoved(k, max);
}

void frmAnaOutUser::toggleRange(int k) {
    // For a current output, going from true to false changes the lower end from 0 to 4; for a
    // voltage output it changes the upper end from 10 to 5, or from 1 to 0.5.
    bool& zero = settings_.RangeIsZero[1][std::size_t(k)];
    zero = !zero;
    redrawIfLoaded();
}

void frmAnaOutUser::chooseOption(int group, int option) {
    aout::UserSettings& st = settings_;
    // Groups 0 to 2 are indexes into Behaviour; 3 stands for the outputs' activity, which is kept
    // apart.
    if (group == 3)
        st.OutputsActivity[1] = std::uint8_t(option);
    else
        st.Behaviour[1][std::size_t(group)] = std::uint8_t(option);
    // Done here as well as in drawCommon, because no redraw follows while Loaded is false.
    if (group == 0) {
        Frame3->setEnabled(option == 1);
        txtPrzedlu->setEnabled(option == 1);
    }
    redrawIfLoaded();
}

void frmAnaOutUser::typeHoldTime() {
    const QString typed = txtPrzedlu->text();
    // An emptied box is an edit in progress, so the last accepted time stays in row 1.
    if (typed.isEmpty())
        return;
    const aout::HoldTimeText hold = aout::ReadHoldTimeText(typed);
    // Text that yields no seconds is wiped and row 1 keeps its value. clear does not emit
    // textEdited, so this method is not entered again.
    if (!hold.seconds) {
        txtPrzedlu->clear();
        return;
    }
    outputLinesState().VentilationHoldTime[1] = *hold.seconds;
    redrawIfLoaded();
}

void frmAnaOutUser::toggleTest(int k) {
    const auto n = std::size_t(k);
    TestOn[n] = !TestOn[n];
    const QPointer<frmAnaOutUser> self(this);
    const sequences::WindowSequence test;
    // The button turns red before the command goes out, while the captions change after it has
    // returned. In between the window may have been destroyed, hence the test of self before any
    // further control is touched.
    if (TestOn[n]) {
        Command1[n]->setStyleSheet(QStringLiteral("background-color: rgb(255, 127, 127);"));
        aout::LockTestLevel(k);
        if (!self)
            return;
        SSTab1->setTabText(k, aout::TestTabCaption(k, linkState().ModuleType));
        Command1[n]->setText(Text("frmAOU_004a"));
    } else {
        Command1[n]->setStyleSheet(QString());
        aout::ReleaseOutput(k);
        if (!self)
            return;
        SSTab1->setTabText(k, aout::OutputName(k));
        Command1[n]->setText(Text("frmAOU_004"));
    }
}

// Does not look at TestOn, so the release is also sent when no test level is set. LastOutput was
// fixed from the module type in the constructor.
void frmAnaOutUser::OdblokujWszystkieWyjscia() {
    const sequences::WindowSequence release;
    aout::ReleaseOutputs(LastOutput);
}

void frmAnaOutUser::runClick(const char* tag, std::function<void()> action) {
    sequences::RunUserAction(this, tag, std::move(action), [this](bool) { showWaiting(); });
}

// Asks for the waiting state itself, so the flag passed to the callback is not needed. A button
// disabled here stays disabled through a redraw, since Qt keeps a child that was disabled on its
// own off when its window is enabled again.
void frmAnaOutUser::showWaiting() {
    const bool waiting = sequences::ActionWaiting(this);
    Command3->setEnabled(!waiting);
    for (QPushButton* test : Command1)
        test->setEnabled(!waiting);
}

const char* frmAnaOutUser::saveRefusal() const {
    // Nothing unread goes back; a hold time that is no byte is never written.
    if (!readComplete_)
        return "frmAOU_040";
    const aout::HoldTimeText hold = aout::ReadHoldTimeText(txtPrzedlu->text());
    // Text that is no number does not block the save; the hold time then goes to the save without
    // a value.
    return hold.isNumber && !hold.seconds ? "frmAOU_041" : nullptr;
}

// False stands for a refusal as well as for a failed save, which is why save asks saveRefusal
// beforehand to name the reason.
bool frmAnaOutUser::SaveAnalogueOutputSettings() {
    if (saveRefusal())
        return false;
    const aout::HoldTimeText hold = aout::ReadHoldTimeText(txtPrzedlu->text());
    // The first three groups are taken from the buttons as they stand, whereas the sources,
    // ranges, x limits and activity travel in settings_.
    aout::CommonChoice choice;
    for (std::uint8_t i = 0; i < 4; ++i) {
        if (Option0[i]->isChecked())
            choice.ventilation = i;
        if (Option1[i]->isChecked())
            choice.standby = i;
    }
    choice.errorMaximum = Option2[1]->isChecked();
    choice.holdTime = hold.seconds;
    // save and askToClose already hold a sequence when they get here, so sequences nest.
    const sequences::WindowSequence saving;
    return aout::SaveUserSettings(settings_, choice) == aout::UserSaveResult::Saved;
}

void frmAnaOutUser::save() {
    const QPointer<frmAnaOutUser> self(this);
    if (const char* refusal = saveRefusal()) {
        prompter().error(Text("frmAOU_001"), Text(refusal));
        return;
    }
    {
        // The writes and the read after them are one sequence.
        const sequences::WindowSequence saving;
        const bool saved = SaveAnalogueOutputSettings();
        if (!self)
            return;
        if (saved)
            prompter().information(Text("frmAOU_001"), Text("TxtMsg_066"));
        else
            prompter().error(Text("frmAOU_001"), sequences::UnansweredText(Text("TxtMsg_049")));
        // The settings are read back after a failed save too, so that the window compares against
        // what the device now reports. If this read is incomplete, the next save is refused.
        readComplete_ = ReadAnalogueOutputSettings();
        if (!self)
            return;
    }
    // Drawing from row 0 shows the values just read and copies the x limits, behaviours and
    // activity into row 1.
    WypelnijFormeWgTablic(0);
}

bool frmAnaOutUser::askToClose() {
    const QPointer<frmAnaOutUser> self(this);
    // The release comes before the question, so it happens even when the user then decides to
    // stay.
    OdblokujWszystkieWyjscia();
    if (!self)
        return false;
    bool changed = false;
    // Changes are found by the marks the last draw left, not by comparing the rows. A window whose
    // first read failed was never drawn, so it has no marks and closes without a question.
    for (int k = 0; k < aout::OutputCount; ++k)
        for (const QWidget* w :
             {lbl1[std::size_t(k)], lbl2[std::size_t(k)], lbl3[std::size_t(k)], lbl4[std::size_t(k)]})
            changed = changed || IsMarked(w);
    for (const QWidget* frame : {Frame0, Frame1, Frame2, Frame3, Frame4})
        changed = changed || IsMarked(frame);
    if (!changed)
        return true;
    // The save it may run, and its failure box, belong to one sequence.
    const sequences::WindowSequence closing;
    // The refusal key is handed over along with the save callback.
    return iowindow::AskToSaveBeforeClosing(Text("frmAOU_001"),
                                            Text("TxtMsg_077") + u'\n' + Text("TxtMsg_068"), saveRefusal(),
                                            [this] { return SaveAnalogueOutputSettings(); });
}

void frmAnaOutUser::closeEvent(QCloseEvent* event) {
    // The outputs are released after a running save, so that the releases are not turned away.
    if (sequences::DeferClose(*this, event))
        return;
    const QPointer<frmAnaOutUser> self(this);
    const bool closing = askToClose();
    if (!self)
        return;
    if (closing)
        event->accept();
    else
        event->ignore();
}

// QDialog calls reject for the Escape key, which would hide the window without a close event.
// Going through close brings in the release and the question. closeEvent does not call the base
// version, which would lead back to reject.
void frmAnaOutUser::reject() {
    close();
}

namespace modIo {

void OpenAnaOutUser(QWidget* parent) {
    if (linkState().NoAnswer)
        return;
    // The session has to be open before the window is created, because its constructor already
    // reads from the device.
    modMain::BeginFormSession();
    iowindow::ShowDeviceWindow(new frmAnaOutUser(parent));
}

} // namespace modIo
