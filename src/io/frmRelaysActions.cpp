// The relays window's poll, output test, save and closing.
#include "io/frmRelays.h"

#include "core/AppState.h"
#include "core/Prompter.h"
#include "core/SaveCheck.h"
#include "io/WindowSupport.h"
#include "link/DetectionHooks.h"
#include "link/DeviceIdentity.h"
#include "link/LinkState.h"
#include "link/OutputLinesState.h"
#include "link/WindowSequence.h"
#include "link/WindowSession.h"
#include "modules/base/WindowParts.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QLabel>
#include <QPixmap>
#include <QPointer>
#include <QPushButton>
#include <QTabWidget>
#include <QTimer>

using modulewindow::Text;
using namespace relays;

bool frmRelays::pollMayGoOn() const {
    // A command the program turned away says nothing of the analyser: the poll goes on.
    if (modMain::AnalyserSilent()) {
        Timer1->stop();
        return false;
    }
    return Timer1->isActive();
}

void frmRelays::PollRelayStatus() {
    // The status command lets events run while it waits: a tick that comes meanwhile is dropped,
    // and none starts inside another sequence or before a click that waits for its turn.
    if (polling_ || !sequences::PollMayStart() || !pollMayGoOn())
        return;
    if (RelayTestRunning) {
        QPushButton* button = Command1[std::size_t(testOutput_)];
        if (RelayTestTicks > 0) {
            --RelayTestTicks;
            button->setText(Text("frmRel_005a") + u' ' + QString::number(RelayTestTicks / 2) +
                            Text("Txt_Second"));
        } else {
            button->setText(testCaption_);
            RelayTestRunning = false;
            SSTab1->setEnabled(true);
        }
    }
    const QPointer<frmRelays> self(this);
    polling_ = true;
    {
        const sequences::WindowSequence pass;
        relays::PollRelayStatus();
    }
    if (!self)
        return;
    polling_ = false;
    if (!pollMayGoOn())
        return;
    showPictures();
}

void frmRelays::showPictures() {
    const std::array<bool, 3>& on = outputLinesState().RelayStates;
    const QString kind = RelayPictureKind(deviceStatus().HardwareVariant, linkState().ModuleType);
    for (int i = 0; i < RelayCount; ++i) {
        const auto n = std::size_t(i);
        const QString path = RelayPicturePath(modMain::ProgramFolder(), i, kind, on[n]);
        Picture3[n]->setPixmap(path.isEmpty() ? QPixmap() : QPixmap(path));
        Picture3[n]->setProperty("picturePath", path);
        lbl1[n]->setVisible(!on[n]);
        lbl2[n]->setVisible(on[n]);
        lblStatus[n]->setText(Text(on[n] ? "frmRel_021" : "frmRel_022"));
    }
}

void frmRelays::startTest(int i) {
    if (RelayTestRunning)
        return;
    const QPointer<frmRelays> self(this);
    StartOutputTest(i, outputLinesState().RelayStates[std::size_t(i)]);
    if (!self)
        return;
    testOutput_ = i;
    testCaption_ = Command1[std::size_t(i)]->text();
    RelayTestTicks = TestTicks;
    RelayTestRunning = true;
    SSTab1->setEnabled(false);
}

void frmRelays::save() {
    if (!prompter().askedYes(Prompter::Icon::Warning, Text("Txt_Warning"), Text("Txt_DoYouReally"),
                             Prompter::Buttons::YesNoCancel))
        return;
    // Nothing unread goes back: the thresholds and sources were not all read.
    if (!readComplete_) {
        prompter().error(Text("frmRel_001"), Text("frmRel_040"));
        return;
    }
    Timer1->stop();
    const QPointer<frmRelays> self(this);
    {
        // The writes, the read after them and the ranges it shows are one sequence.
        const sequences::WindowSequence saving;
        const bool saved = SaveRelaySettings();
        if (!self)
            return;
        // Only the read after the save shows what the analyser kept: it comes before the box.
        const relays::RelaySettings sent = settings_;
        readComplete_ = ReadRelaySettings();
        if (!self)
            return;
        if (!saved && saving.metRefusal())
            prompter().error(Text("frmRel_001"), sequences::UnansweredText(Text("TxtMsg_049")));
        else
            savecheck::ShowSaveResult(savecheck::Save::Relays, Text("frmRel_001"), saved, namesNotKept(sent),
                                      "TxtMsg_066");
        if (!self)
            return;
        showSettingsAsRead();
        if (!self)
            return;
    }
    ShowSourceLabels(0);
    Timer1->start();
}

void frmRelays::runClick(const char* tag, std::function<void()> action) {
    sequences::RunUserAction(this, tag, std::move(action), [this](bool) { showWaiting(); });
}

void frmRelays::showWaiting() {
    const bool waiting = sequences::ActionWaiting(this);
    Command3->setEnabled(!waiting);
    for (int i = 0; i < RelayCount; ++i) {
        Command1[std::size_t(i)]->setEnabled(!waiting);
        Combo1[std::size_t(i)]->setEnabled(!waiting);
    }
}

QStringList frmRelays::namesNotKept(const relays::RelaySettings& sent) const {
    using Part = RelaySettingRef::Part;
    QStringList names;
    for (const RelaySettingRef& ref : RelaySettingsNotKept(sent, settings_)) {
        const auto n = std::size_t(ref.output);
        if (ref.part == Part::Source)
            names << savecheck::NameOfCaption(Text("frmRel_028")) + QStringLiteral(" (") + Label5[n]->text() +
                         u')';
        else
            names << savecheck::NameOfCaption(
                (ref.part == Part::OnThreshold ? txtOpisOn : txtOpisOff)[n]->text());
    }
    return names;
}

bool frmRelays::askToClose() {
    Timer1->stop();
    bool changed = false;
    for (int i = 0; i < RelayCount; ++i)
        for (const QWidget* w : {RelOn[std::size_t(i)], RelOFF[std::size_t(i)], lblSource[std::size_t(i)]})
            changed = changed || IsMarked(w);
    if (!changed)
        return true;
    // The save it may run, and its failure box, belong to one sequence.
    const sequences::WindowSequence closing;
    return iowindow::AskToSaveBeforeClosing(
        Text("frmRel_001"), Text("TxtMsg_067") + u'\n' + Text("TxtMsg_068"),
        readComplete_ ? nullptr : "frmRel_040", [this] { return SaveRelaySettings(); });
}

void frmRelays::closeEvent(QCloseEvent* event) {
    // The window session ends after a running poll or save, so that its refresh is not turned away.
    if (sequences::DeferClose(*this, event))
        return;
    const QPointer<frmRelays> self(this);
    const bool closing = askToClose();
    if (!self)
        return;
    if (!closing) {
        event->ignore();
        return;
    }
    modMain::EndFormSession(true);
    event->accept();
}

void frmRelays::reject() {
    close();
}

namespace modIo {

void OpenRelays(QWidget* parent) {
    if (linkState().NoAnswer)
        return;
    modMain::BeginFormSession();
    iowindow::ShowDeviceWindow(new frmRelays(parent));
}

} // namespace modIo
