// Locks, capture, output mode, saving and closing of the analogue-output calibration window.
#include "io/frmServiceAnaOut.h"

#include "blocks/BlockState.h"
#include "blocks/frmBlock.h"
#include "core/CheckTextBox.h"
#include "core/ModuleKinds.h"
#include "core/NumberText.h"
#include "core/Prompter.h"
#include "core/SettingsFile.h"
#include "core/StandardBoxes.h"
#include "io/AoModuleCommands.h"
#include "io/WindowSupport.h"
#include "link/LinkState.h"
#include "link/WindowSequence.h"
#include "link/WindowSession.h"
#include "modules/base/WindowParts.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalBlocker>
#include <QSpinBox>

#include <cmath>

using modulewindow::Text;

namespace {

// The whole number of a lock value box; nothing for a text that is no number 0..65535.
std::optional<std::uint16_t> lockValue(const QLineEdit& box) {
    const std::optional<double> number = modMain::NumberBoxValue(box.text());
    if (!number)
        return std::nullopt;
    const double whole = std::nearbyint(*number);
    // The range is tested after rounding, so 65535.4 passes as 65535, while 65535.6 becomes 65536
    // and is refused.
    if (whole < 0 || whole > 65535)
        return std::nullopt;
    return std::uint16_t(whole);
}

} // namespace

// The control arrays must be filled before this runs. setChecked, setCurrentIndex and setText
// raise neither clicked, activated nor textEdited, so filling the controls from code starts none
// of those handlers. The arrows' valueChanged does fire for changes made by code and needs the
// settingUpDown_ flag.
void frmServiceAnaOut::connectEdits() {
    for (int f = 0; f < FrameCount; ++f) {
        const auto n = std::size_t(f);
        connect(Check2[n], &QCheckBox::clicked, this, [this, f] {
            if (frmOut1[std::size_t(f)]->isVisible())
                ApplyLock(f);
        });
        connect(Combo2[n], &QComboBox::activated, this, [this, f] { chooseUnit(f); });
        connect(UpDown1[n], &QSpinBox::valueChanged, this, [this, f](int value) {
            // The flag is set while code moves the arrows; without this test such a move would
            // rewrite Text5 and send a lock.
            if (settingUpDown_)
                return;
            Text5[std::size_t(f)]->setText(QString::number(value));
            requestLock(f);
        });
        connect(Text5[n], &QLineEdit::textEdited, this, [this, f] { typeLockValue(f); });
        connect(Text5[n], &QLineEdit::returnPressed, this, [this, f] { requestLock(f); });
        connect(Command7[n], &QPushButton::clicked, this, [this, n] { Text1[n]->setText(Text5[n]->text()); });
        connect(Command8[n], &QPushButton::clicked, this, [this, n] { Text2[n]->setText(Text5[n]->text()); });
        connect(btnChannel[n], &QPushButton::clicked, this, [this, f] { chooseSource(f); });
    }
    for (QRadioButton* option : optFluvan)
        connect(option, &QRadioButton::clicked, this,
                [this] { runClick("mode", [this] { chooseOutputMode(); }); });
    connect(txtTimeLock, &QLineEdit::textEdited, this, &frmServiceAnaOut::takeLockTime);
    connect(txtTimeLock, &QLineEdit::editingFinished, this, &frmServiceAnaOut::takeLockTime);
    connect(Command1, &QPushButton::clicked, this,
            [this] { runClick("reload", [this] { ReloadSettings(); }); });
    connect(Command2, &QPushButton::clicked, this, [] { modMain::ShowNotImplemented(); });
    connect(Command3, &QPushButton::clicked, this, [this] { runClick("save", [this] { save(); }); });
    connect(CancelButton, &QPushButton::clicked, this, &frmServiceAnaOut::close);
}

// Swaps the frame's source, range and x controls for the lock controls at once, then sends the
// lock state through runClick, which may have to wait. Text1 and Text2 are not hidden, so the
// capture buttons can still fill them from the lock value.
void frmServiceAnaOut::ApplyLock(int f) {
    const auto n = std::size_t(f);
    const bool locked = Check2[n]->isChecked();
    for (QWidget* w : std::initializer_list<QWidget*>{btnChannel[n], Label3[n], Label4[n], Text3[n], Text4[n],
                                                      Option0[2 * n], Option0[2 * n + 1]})
        w->setVisible(!locked);
    for (QWidget* w : std::initializer_list<QWidget*>{Text5[n], Combo2[n], UpDown1[n]})
        w->setVisible(locked);
    const QByteArray tag = "lock" + QByteArray::number(f);
    runClick(tag.constData(), [this, f] {
        const sequences::WindowSequence lock;
        setBusy(true);
        // The window can be destroyed while sendLock waits or shows a message, and setBusy must
        // not touch a dead object.
        const QPointer<frmServiceAnaOut> self(this);
        sendLock(f);
        if (!self)
            return;
        setBusy(false);
    });
}

// Uses the same tag as ApplyLock for this frame, such as lock3 for frame 3, but leaves the visible
// controls as they are.
void frmServiceAnaOut::requestLock(int f) {
    const QByteArray tag = "lock" + QByteArray::number(f);
    runClick(tag.constData(), [this, f] { sendLock(f); });
}

void frmServiceAnaOut::runClick(const char* tag, std::function<void()> action) {
    sequences::RunUserAction(this, tag, std::move(action), [this](bool) { SetControlStates(); });
}

// Entry 1 of Combo2 means digits. The largest lock value depends on the unit, the output and the
// chosen range option, so the arrows get their new range before the lock is requested again.
void frmServiceAnaOut::chooseUnit(int f) {
    const auto n = std::size_t(f);
    const bool digits = Combo2[n]->currentIndex() == 1;
    const int maximum =
        aoservice::LockValueMaximum(digits, aout::OutputOfFrame(f), Option0[2 * n]->isChecked());
    settingUpDown_ = true;
    UpDown1[n]->setRange(0, maximum);
    settingUpDown_ = false;
    requestLock(f);
}

// Follows the typing without sending anything; Return does that. A text that is no number disables
// both capture buttons and leaves the arrows where they were.
void frmServiceAnaOut::typeLockValue(int f) {
    const auto n = std::size_t(f);
    const std::optional<double> number = modMain::NumberBoxValue(Text5[n]->text());
    Command7[n]->setEnabled(number.has_value());
    Command8[n]->setEnabled(number.has_value());
    if (!number)
        return;
    // Clamping in double cuts a huge number to the arrows' range before the cast to int. With a
    // range of 0 to 1000, 1200 becomes 1000 and is written back, while 12.4 sets the arrows to 12
    // and stays as typed, because it rounds to the same number.
    const int whole = int(
        std::clamp(std::nearbyint(*number), double(UpDown1[n]->minimum()), double(UpDown1[n]->maximum())));
    if (whole != std::nearbyint(*number))
        Text5[n]->setText(QString::number(whole));
    settingUpDown_ = true;
    UpDown1[n]->setValue(whole);
    settingUpDown_ = false;
}

// Reads the controls when it runs, not when it was requested, so a delayed request takes the
// latest text and unit. A module target gets a command that carries the lock time and whose answer
// is checked; otherwise LockOutput is called and no result is looked at.
void frmServiceAnaOut::sendLock(int f) {
    const auto n = std::size_t(f);
    const int k = aout::OutputOfFrame(f);
    const bool locked = Check2[n]->isChecked();
    const std::optional<std::uint16_t> typed = lockValue(*Text5[n]);
    // A lock value that is no number sends nothing.
    if (locked && !typed)
        return;
    // Without the tick the text plays no part: 0 is passed on even when the box holds something
    // unreadable.
    const std::uint16_t value = locked ? *typed : 0;
    const bool digits = Combo2[n]->currentIndex() == 1;
    const sequences::WindowSequence lock;
    if (!aoservice::ModuleIsTarget()) {
        aout::LockOutput(k, digits ? aout::LockDigits : aout::LockLevel, value);
        return;
    }
    const aomodule::LockAnswer answer = aomodule::LockModuleOutput(k, digits, value, std::uint8_t(lockTime_));
    if (answer == aomodule::LockAnswer::NoAnswer)
        prompter().message(Prompter::Icon::None, QString(), sequences::UnansweredText(Text("TxtMsg_017")),
                           Prompter::Buttons::Ok);
    else if (answer == aomodule::LockAnswer::WrongAnswer)
        prompter().message(Prompter::Icon::None, QString(), Text("TxtSAO_009"), Prompter::Buttons::Ok);
}

// The picker hands its choice over in blocks.SelectedBlock, which is preset with the present
// source and read back after exec. The choice changes reading_ and the display only; it is written
// with the next save.
void frmServiceAnaOut::chooseSource(int f) {
    BlockState& blocks = blockState();
    const auto k = std::size_t(aout::OutputOfFrame(f));
    blocks.SelectedBlock = reading_.Source[k];
    blocks.BlockTable[NoBlock].Active = true;
    const QPointer<frmServiceAnaOut> self(this);
    frmBlock picker(this);
    picker.exec();
    if (!self)
        return;
    reading_.Source[k] = blocks.SelectedBlock;
    WypelnijAnaOut();
}

// Writes the mode as soon as an option is clicked, without waiting for Save: 0 for the first
// option, 1 for the second. It does nothing for other module types or when a module is the target.
void frmServiceAnaOut::chooseOutputMode() {
    const std::uint8_t type = linkState().ModuleType;
    if (!modulekind::isSingleSensorCpu(type) || aoservice::ModuleIsTarget())
        return;
    const QPointer<frmServiceAnaOut> self(this);
    aoservice::OutputModeWrite result;
    {
        const sequences::WindowSequence write;
        setBusy(true);
        result = aoservice::WriteOutputMode(optFluvan[0]->isChecked() ? 0 : 1);
        if (!self)
            return;
        // The option shows what the CPU holds, not what was clicked; an unread mode stays as last read.
        if (result.held)
            reading_.OutputMode = *result.held;
        showOutputMode();
        setBusy(false);
    }
    // The sequence has ended by here, so the message does not hold it open while the user reads.
    if (!result.written)
        prompter().error(Text("TxtMsg_051"), Text("TxtMsg_052"));
}

// Runs on each edit as well as at the end, so an emptied box gets the last accepted time back at
// once. The limits are tested before rounding: 254.6 is taken as 255, but 255.4 and 0.6 are
// refused.
void frmServiceAnaOut::takeLockTime() {
    const QString text = txtTimeLock->text();
    const std::optional<double> number = modMain::NumberBoxValue(text);
    if (!number || *number < 1 || *number > 255)
        txtTimeLock->setText(QString::number(lockTime_));
    else
        lockTime_ = int(std::nearbyint(*number));
}

// Stops at the first bad box, before anything is written. Hidden frames are skipped, except in
// module mode, where every frame is checked.
bool frmServiceAnaOut::checkBoxes() {
    const bool moduleMode = linkState().AoModuleMode;
    for (int f = 0; f < FrameCount; ++f) {
        const auto n = std::size_t(f);
        if (!frmOut1[n]->isVisibleTo(this) && !moduleMode)
            continue;
        const double factor = WyznaczPrzelicznik(f);
        if (!modMain::CheckTextBox(*Text1[n], 0, 65535) || !modMain::CheckTextBox(*Text2[n], 0, 65535))
            return false;
        for (QLineEdit* x : {Text3[n], Text4[n]}) {
            // In module mode x must lie between 0 and 32768 / factor, so a factor of 10 allows up
            // to 3276.8. Otherwise x must be a number that StoredWordOfX can turn into a word, the
            // same conversion the save uses.
            const bool ok = moduleMode ? modMain::CheckTextBox(*x, 0, float(32768 / factor))
                                       : modMain::NumberBoxValue(x->text()) &&
                                             aout::StoredWordOfX(*modMain::NumberBoxValue(x->text()), factor);
            if (!ok) {
                if (x->isVisible() && x->isEnabled()) {
                    x->setFocus();
                    x->selectAll();
                }
                return false;
            }
        }
    }
    return true;
}

// Gathers all frames into one record and writes it; the boxes are indexed by frame, the record by
// output. False can mean a bad box, a failed write or a window destroyed meanwhile, so the caller
// must test the window before it reports an error.
bool frmServiceAnaOut::ZapiszNastawyAnaOut() {
    if (!checkBoxes())
        return false;
    aoservice::ServiceValues v;
    for (int f = 0; f < FrameCount; ++f) {
        const auto n = std::size_t(f);
        const auto k = std::size_t(aout::OutputOfFrame(f));
        const double factor = WyznaczPrzelicznik(f);
        const auto number = [](const QLineEdit* box) {
            return modMain::NumberBoxValue(box->text()).value_or(0);
        };
        v.CalLow[k] = std::uint16_t(std::nearbyint(number(Text1[n])));
        v.CalHigh[k] = std::uint16_t(std::nearbyint(number(Text2[n])));
        // Hidden frames that were not checked still go into the record: an unreadable box counts
        // as 0, and an x without a stored word becomes 32768.
        v.XMinWord[k] = aout::StoredWordOfX(number(Text3[n]), factor).value_or(32768);
        v.XMaxWord[k] = aout::StoredWordOfX(number(Text4[n]), factor).value_or(32768);
        v.Source[k] = reading_.Source[k];
        const bool first = Option0[2 * n]->isChecked();
        // The two options swap meaning between the frames: the first one gives 1 in frames 0 to 3
        // and 0 in the frames after them.
        v.RangeCode[k] = f < 4 ? (first ? 1 : 0) : (first ? 0 : 1);
    }
    // Qt reports index -1 when no entry is chosen; that is stored as 0.
    v.HardwareVariant = std::uint8_t(std::max(Combo3->currentIndex(), 0));
    const sequences::WindowSequence saving;
    setBusy(true);
    const QPointer<frmServiceAnaOut> self(this);
    const aoservice::ServiceSaveResult result = aoservice::WriteServiceSettings(v);
    if (!self)
        return false;
    setBusy(false);
    return result == aoservice::ServiceSaveResult::Saved;
}

// After a successful write the settings are read again and the window is filled from that reading,
// so the boxes show what came back and not what was typed.
void frmServiceAnaOut::save() {
    // Nothing unread goes back.
    if (!reading_.complete) {
        prompter().error(Text("TxtMsg_051"), Text("TxtSAO_010"));
        return;
    }
    const QPointer<frmServiceAnaOut> self(this);
    {
        // The writes and the read after them are one sequence.
        const sequences::WindowSequence saving;
        const bool saved = ZapiszNastawyAnaOut();
        if (!self)
            return;
        if (!saved) {
            prompter().error(Text("TxtMsg_051"), Text("TxtMsg_052"));
            return;
        }
        CzytajNastawyAnaOut();
        if (!self)
            return;
    }
    WypelnijAnaOut();
    prompter().information(Text("TxtMsg_051"), Text("TxtMsg_050"));
}

void frmServiceAnaOut::closeEvent(QCloseEvent* event) {
    // The lock cells are cleared, and the window session ends, after a running sequence.
    if (sequences::DeferClose(*this, event))
        return;
    const QPointer<frmServiceAnaOut> self(this);
    if (!aoservice::ModuleIsTarget()) {
        {
            const sequences::WindowSequence release;
            aoservice::ReleaseLockCells();
        }
        if (!self)
            return;
        modMain::EndFormSession(true);
    }
    modMain::SaveIniValue(QStringLiteral("AnaOutIso"), QStringLiteral("LockDIG"), QString::number(lockTime_));
    event->accept();
}

// QDialog's own reject, which Escape calls, hides the dialog without a close event; going through
// close() lets closeEvent do its releasing and storing.
void frmServiceAnaOut::reject() {
    close();
}

namespace modIo {

// With NoAnswer set, the window opens only in module mode or through DkmTunnel.
void OpenServiceAnaOut(QWidget* parent) {
    const LinkState& s = linkState();
    if (s.NoAnswer && !s.AoModuleMode && !s.DkmTunnel)
        return;
    modMain::BeginFormSession();
    iowindow::ShowDeviceWindow(new frmServiceAnaOut(parent));
}

} // namespace modIo
