/*
 * Keeps a live copy of the module's screen in a window and sends the module the commands behind
 * the buttons. Timer1 paces the screen copy and Timer2 the progress polls of a format; a format
 * stops the first and starts the second, and its end switches back. Buttons that talk to the
 * module go through runAction, which may run them later, and handlers that send commands hold a
 * Pause so the copy rests meanwhile. Waits for the module can let events run, so the window may be
 * closing or destroyed when a call returns; closing_ and QPointer checks cover that.
 */
#include "data/recorder/frmDisplayDKM.h"

#include "blocks/BlockCatalogue.h"
#include "blocks/BlockState.h"
#include "blocks/DisplaySourceCells.h"
#include "blocks/OutputsState.h"
#include "blocks/frmBlock.h"
#include "core/AppState.h"
#include "core/CodeTables.h"
#include "core/Prompter.h"
#include "core/Waits.h"
#include "data/recorder/DkmProgramming.h"
#include "link/Commands.h"
#include "link/LinkState.h"
#include "link/WindowSequence.h"
#include "modules/base/DialogSeam.h"
#include "modules/base/WindowParts.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

#include <utility>

namespace {

using modulewindow::Button;
using modulewindow::Group;
using modulewindow::Label;

const QString ScreenTitle = QStringLiteral("Ekran");
// The picture shows each dot of the screen as a square this wide.
constexpr int Zoom = 3;

} // namespace

// Stops the screen copy and starts it again at its end unless told not to, the window is closing
// or a format poll has taken the copy's place. The commands in its scope are one window
// sequence: no poll starts and no other button runs in their waits.
class frmDisplayDKM::Pause {
public:
    // Resume suits short commands that leave the module answering as before; StayStopped leaves
    // the copy off after the scope ends.
    enum class Then { Resume, StayStopped };
    explicit Pause(frmDisplayDKM& window, Then then = Then::Resume) : window_(&window), then_(then) {
        window.Timer1.stop();
    }
    // An active Timer2 means a format is being polled, and onTimer2 restarts the copy itself at
    // the end; starting Timer1 here would run both. This body runs before sequence_ is destroyed,
    // so the sequence still holds while the timer is armed.
    ~Pause() {
        if (window_ && then_ == Then::Resume && !window_->closing_ && !window_->Timer2.isActive())
            window_->Timer1.start();
    }
    Pause(const Pause&) = delete;
    Pause& operator=(const Pause&) = delete;
    bool windowGone() const { return !window_; }

private:
    // Turns null when the window is destroyed during a wait, so the destructor does not touch a
    // dead Timer1.
    QPointer<frmDisplayDKM> window_;
    Then then_;
    sequences::WindowSequence sequence_;
};

// Builds the widgets, wires them, then reads the sources and the identity before the first screen
// copy is due. screen_ starts as the drawing of an empty byte array, so screen() has an image
// before the module has answered.
frmDisplayDKM::frmDisplayDKM(QWidget* parent) : QDialog(parent), screen_(dkm::DrawScreen({})) {
    setObjectName(QStringLiteral("frmDisplayDKM"));
    setWindowTitle(ScreenTitle);
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    Picture1 = Label(QStringLiteral("Picture1"), QString(), this);
    Picture1->setFixedSize(dkmop::ScreenSide * Zoom, dkmop::ScreenSide * Zoom);
    Label1 = Label(QStringLiteral("Label1"), QStringLiteral("Odczyt cykliczny: start"), this);
    StatusBar1 = Label(QStringLiteral("StatusBar1"), QStringLiteral("Firmware version"), this);

    auto* frmSource = Group("frmSource", "Zródła wyników", this);
    auto* sources = new QVBoxLayout(frmSource);
    for (int i = 0; i < SourceButtons; ++i) {
        btnChannel[std::size_t(i)] =
            Button(QStringLiteral("btnChannel_%1").arg(i), QStringLiteral("Channel"), frmSource);
        sources->addWidget(btnChannel[std::size_t(i)]);
        // The index is captured by value, because the loop variable is gone by the time a click
        // arrives. The inner lambda needs its own copy too, as runAction may run it after the
        // click handler has returned.
        connect(btnChannel[std::size_t(i)], &QPushButton::clicked, this,
                [this, i] { runAction("source", [this, i] { onChannel(i); }); });
    }
    auto* Frame1 = Group("Frame1", "Formatowanie pamieci", this);
    btnFormat = Button(QStringLiteral("btnFormat"), QStringLiteral("Format"), Frame1);
    ProgressBar1 = modulewindow::Named<QProgressBar>("ProgressBar1", Frame1);
    ProgressBar1->setValue(0);
    modulewindow::InRow(Frame1, {btnFormat, ProgressBar1});
    auto* Frame2 = Group("Frame2", "Zapisy", this);
    Command1 = Button(QStringLiteral("Command1"), QStringLiteral("Start/Stop"), Frame2);
    lblSavingsStatus = Label(QStringLiteral("lblSavingsStatus"), QString(), Frame2);
    modulewindow::InRow(Frame2, {Command1, lblSavingsStatus});
    auto* Frame3 = Group("Frame3", "Pamiec Masowa", this);
    Command2 = Button(QStringLiteral("Command2"), QStringLiteral("Zmien"), Frame3);
    lblMassStorageStatus = Label(QStringLiteral("lblMassStorageStatus"), QString(), Frame3);
    modulewindow::InRow(Frame3, {Command2, lblMassStorageStatus});
    btnProgMode = Button(QStringLiteral("btnProgMode"), QStringLiteral("Programuj"), this);
    btnClose = Button(QStringLiteral("btnClose"), QStringLiteral("Zamknij"), this);

    auto* right = new QVBoxLayout;
    for (QWidget* w : std::initializer_list<QWidget*>{frmSource, Frame1, Frame2, Frame3})
        right->addWidget(w);
    right->addStretch();
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(btnProgMode);
    buttons->addStretch();
    buttons->addWidget(btnClose);
    right->addLayout(buttons);
    auto* left = new QVBoxLayout;
    left->addWidget(Picture1);
    left->addWidget(Label1);
    left->addStretch();
    auto* top = new QHBoxLayout;
    top->addLayout(left);
    top->addLayout(right);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addWidget(StatusBar1);
    // The window keeps to the layout's size hint, so the user cannot resize it and it follows the
    // button texts when block names change.
    layout->setSizeConstraint(QLayout::SetFixedSize);

    connect(Command1, &QPushButton::clicked, this,
            [this] { runAction("recording", [this] { onRecording(); }); });
    connect(Command2, &QPushButton::clicked, this,
            [this] { runAction("storage", [this] { onStorageMode(); }); });
    connect(btnFormat, &QPushButton::clicked, this, [this] { runAction("format", [this] { onFormat(); }); });
    connect(btnProgMode, &QPushButton::clicked, this,
            [this] { runAction("program", [this] { onProgram(); }); });
    // Close does not go through runAction: reject() does its own queueing, and runAction would
    // drop the request once closing_ is set.
    connect(btnClose, &QPushButton::clicked, this, &frmDisplayDKM::reject);
    Timer1.setInterval(1000);
    Timer2.setInterval(1000);
    connect(&Timer1, &QTimer::timeout, this, &frmDisplayDKM::onTimer1);
    connect(&Timer2, &QTimer::timeout, this, &frmDisplayDKM::onTimer2);

    {
        // The first reads form one sequence in a scope of their own. It ends before Timer1 starts,
        // so the first tick does not meet a sequence left over from loading.
        const sequences::WindowSequence load;
        readSources();
        showSourceButtons();
        showIdentity(dkm::Identify());
    }
    Timer1.start();
}

void frmDisplayDKM::Open(QWidget* parent) {
    modulewindow::ShowDeviceWindow(new frmDisplayDKM(parent));
}

// Both values are in milliseconds. Setting the interval of a running QTimer restarts its current
// period.
void frmDisplayDKM::setIntervals(int screenMs, int formatMs) {
    Timer1.setInterval(screenMs);
    Timer2.setInterval(formatMs);
}

void frmDisplayDKM::readSources() {
    displays::OdczytajDispSource();
}

// Writes the edited sources and tells the module with command 13 only when the write went through.
// The sources are read again in either case, so a failed write does not leave the user's choice
// standing as if it had been stored. The error comes last, after that read.
void frmDisplayDKM::saveSources() {
    // Sources that were not read whole are never written: their 255s would wipe the others.
    const displays::SourceWrite written = displays::ZapiszZrodlaWyswietlaczy();
    if (written == displays::SourceWrite::Written)
        modRozkazy::SendCommand13();
    displays::OdczytajDispSource();
    if (written != displays::SourceWrite::Written)
        prompter().error(ScreenTitle,
                         sequences::UnansweredText(modMain::DictText(QStringLiteral("TxtMsg_049"))));
}

// Labels each button with the short name and unit of its source's block, as in "name [unit]". The
// table is refreshed first, because the texts come from it.
void frmDisplayDKM::showSourceButtons() {
    modBlock::CheckBlockAvaliable(false);
    const BlockState& blocks = blockState();
    for (int i = 0; i < SourceButtons; ++i) {
        const int block = outputsState().DisplaySources[OutputsState::Edited][std::size_t(i)];
        // A source number that is no table entry falls back to NoBlock, which keeps the index
        // inside the table.
        const BlockInfo& info = blocks.BlockTable[BlockCatalogueTable::isEntry(block) ? block : NoBlock];
        btnChannel[std::size_t(i)]->setText(info.ShortName + QStringLiteral(" [") +
                                            modMain::GetUnitName(info.Unit, linkState().ModuleType) + u']');
    }
}

// Sets the status texts and the two remembered states together. Without an identity both states
// become unknown, which is what makes onRecording and onStorageMode stop before sending anything.
void frmDisplayDKM::showIdentity(const std::optional<dkm::Identity>& identity) {
    StatusBar1->setText(dkm::VersionText(identity));
    if (!identity) {
        recording_.reset();
        readOnly_.reset();
        lblSavingsStatus->setText(QStringLiteral("---"));
        lblMassStorageStatus->setText(QStringLiteral("---"));
        return;
    }
    recording_ = identity->recording;
    readOnly_ = identity->readOnly;
    lblSavingsStatus->setText(identity->recording ? QStringLiteral("Zapisy włączone")
                                                  : QStringLiteral("Zapisy wyłaczone"));
    lblMassStorageStatus->setText(identity->readOnly ? QStringLiteral("Tylko Odczyt")
                                                     : QStringLiteral("Zapis/Odczyt"));
}

// Reads one screen and draws it enlarged. The sequence covers only the read, and the window is
// checked before any member is touched, since the read may outlast it. A false result therefore
// means either no answer or no window, and a caller has to tell the two apart with its own
// QPointer, as onTimer1 does.
bool frmDisplayDKM::DrawScreen() {
    const QPointer<frmDisplayDKM> self(this);
    std::optional<QByteArray> bytes;
    {
        const sequences::WindowSequence copy;
        bytes = dkm::ReadScreen();
    }
    if (!self)
        return false;
    if (bytes) {
        screen_ = dkm::DrawScreen(*bytes);
        // The default scaling of QImage does not smooth, so each dot stays a sharp square: 128
        // dots a side become 384 pixels at Zoom 3.
        Picture1->setPixmap(QPixmap::fromImage(screen_.scaled(Picture1->size())));
        ++screensDrawn_;
    }
    return bytes.has_value();
}

void frmDisplayDKM::onTimer1() {
    // Nor does a copy start inside another one, a button's commands or before a button that
    // waits for its turn.
    if (closing_ || !sequences::PollMayStart())
        return;
    const QPointer<frmDisplayDKM> self(this);
    const bool answered = DrawScreen();
    if (!self)
        return;
    Label1->setText(answered ? QStringLiteral("Odczyt cykliczny (2s): ON LINE")
                             : QStringLiteral("Odczyt cykliczny (2s): OFF LINE"));
    Label1->setStyleSheet(answered ? QStringLiteral("color: black") : QStringLiteral("color: red"));
}

// Lets the user pick the block for source i. The choice travels through the shared SelectedBlock:
// it is preset to the current source, the picker works on it, and its value is taken back
// afterwards. If the picker leaves it alone, the same number is stored and written again.
void frmDisplayDKM::onChannel(int i) {
    Pause pause(*this);
    if (pause.windowGone())
        return;
    BlockState& blocks = blockState();
    // This refers to the shared outputs state and not to the window, so it does not depend on the
    // window outliving the picker.
    auto& edited = outputsState().DisplaySources[OutputsState::Edited];
    blocks.SelectedBlock = edited[std::size_t(i)];
    // The picker offers no "none" here.
    blocks.BlockTable[NoBlock].Active = false;
    {
        frmBlock picker(this);
        modulewindow::RunDialog(picker);
    }
    // The dialog runs its own event loop, in which this window can be destroyed.
    if (pause.windowGone())
        return;
    edited[std::size_t(i)] = blocks.SelectedBlock;
    saveSources();
    showSourceButtons();
}

// Reads the state afresh and sends its opposite: if the module reports recording on,
// SetRecording(false) goes out. With no identity nothing is sent and the labels keep their dashes.
// If the command is not confirmed, the state just read stays on show.
void frmDisplayDKM::onRecording() {
    Pause pause(*this);
    if (pause.windowGone())
        return;
    // The module's own state decides what is sent, not what the window last saw.
    showIdentity(dkm::Identify());
    if (!recording_)
        return;
    const bool on = !*recording_;
    if (!dkm::SetRecording(on))
        return;
    recording_ = on;
    lblSavingsStatus->setText(on ? QStringLiteral("Zapisy wlaczone") : QStringLiteral("Zapisy wylaczone"));
}

// Works as onRecording does, for the storage mode: a module that reports read-only is asked for
// read and write, and the label changes only after SetReadOnly succeeds.
void frmDisplayDKM::onStorageMode() {
    Pause pause(*this);
    if (pause.windowGone())
        return;
    showIdentity(dkm::Identify());
    if (!readOnly_)
        return;
    const bool readOnly = !*readOnly_;
    if (!dkm::SetReadOnly(readOnly))
        return;
    readOnly_ = readOnly;
    lblMassStorageStatus->setText(readOnly ? QStringLiteral("Tylko Odczyt") : QStringLiteral("Odczyt/Zapis"));
}

// Only prepares the format; the first FormatStep goes out at Timer2's first tick. No Pause is
// used, because the copy has to stay stopped long after this handler has returned.
void frmDisplayDKM::onFormat() {
    const auto reply = prompter().message(
        Prompter::Icon::Question, QStringLiteral("Format"),
        QStringLiteral(
            "Are You sure to format internal storage memory\r\nAll raport will be permanently deleted!"),
        Prompter::Buttons::OkCancel);
    // The question runs an event loop, so a close may have begun while it was open.
    if (reply != Prompter::Reply::Ok || closing_)
        return;
    Timer1.stop();
    // Forgets the progress of an earlier format, so that feed() starts afresh.
    format_ = {};
    ProgressBar1->setRange(0, 100);
    ProgressBar1->setValue(0);
    Timer2.start();
}

// Makes one format poll per tick and feeds the answer to format_, which decides whether to go on.
// A tick that finds another sequence under way is skipped, and the next one tries again.
void frmDisplayDKM::onTimer2() {
    if (closing_ || !sequences::PollMayStart())
        return;
    const QPointer<frmDisplayDKM> self(this);
    dkm::FormatAnswer answer;
    {
        const sequences::WindowSequence poll;
        answer = dkm::FormatStep();
    }
    if (!self || closing_)
        return;
    const auto step = format_.feed(answer);
    if (step == dkm::FormatProgress::Step::Going) {
        // The maximum is taken from format_ at each poll, replacing the 0 to 100 set before the
        // first answer.
        ProgressBar1->setRange(0, format_.maximum());
        ProgressBar1->setValue(format_.value());
        return;
    }
    // Stopped before the message appears, since the message's event loop would otherwise let
    // further polls through. Whatever is neither Going nor Finished counts as a failure.
    Timer2.stop();
    if (step == dkm::FormatProgress::Step::Finished) {
        ProgressBar1->setValue(ProgressBar1->maximum());
        prompter().information(QStringLiteral("Format"), QStringLiteral("Format completed succesfully!"));
    } else {
        prompter().error(QStringLiteral("Format"), QStringLiteral("Format Failed!"));
    }
    // The screen copy returns after success and failure alike, but only once the message has been
    // dismissed.
    if (self && !closing_)
        Timer1.start();
}

// The copy stays off after programming, whatever its result, because this Pause does not resume
// it.
void frmDisplayDKM::onProgram() {
    Pause pause(*this, Pause::Then::StayStopped);
    if (pause.windowGone())
        return;
    ProgrammingDKM();
}

void frmDisplayDKM::ProgrammingDKM() {
    dkm::ProgrammingDKM();
}

// Runs the action now or when its turn comes. closing_ is tested at the click and again at the
// start, as a close can be requested in between. The actions capture a bare window pointer, so the
// QPointer test has to come before the call.
void frmDisplayDKM::runAction(const char* tag, std::function<void()> action) {
    if (closing_)
        return;
    const QPointer<frmDisplayDKM> self(this);
    sequences::RunUserAction(
        this, tag,
        [self, action = std::move(action)] {
            if (self && !self->closing_)
                action();
        },
        [this](bool) { updateButtons(); });
}

// The Close button is left out on purpose of the greying, so the window can still be closed while
// an action waits.
void frmDisplayDKM::updateButtons() {
    const bool free = !sequences::ActionWaiting(this);
    for (QPushButton* b : btnChannel)
        b->setEnabled(free);
    for (QPushButton* b : {btnFormat, Command1, Command2, btnProgMode})
        b->setEnabled(free);
}

// Setting closing_ first makes a second close do nothing and turns away ticks and actions still to
// come. Timer2 stops too, so closing during a format ends the polling.
void frmDisplayDKM::reject() {
    if (closing_)
        return;
    // The copy stops at once; the window goes once a copy or a button's commands under way are
    // over.
    closing_ = true;
    Timer1.stop();
    Timer2.stop();
    sequences::RunUserAction(this, "close", [this] { finishClose(); });
}

// The wait can let events run, hence the check before members are used. The base class is called
// directly, because this class's own reject() returns at once while closing_ is set.
void frmDisplayDKM::finishClose() {
    const QPointer<frmDisplayDKM> self(this);
    modMain::WaitTicks(5);
    if (!self)
        return;
    Timer1.stop();
    QDialog::reject();
}
