#include "modules/base/ModuleForm.h"

#include "core/CoreState.h"
#include "link/DetectionHooks.h"
#include "link/WindowSession.h"
#include "modules/base/ChannelBlockDevice.h"
#include "modules/base/FactoryCopy.h"
#include "modules/base/ModuleState.h"

#include <QAbstractButton>
#include <QKeyEvent>
#include <QProgressBar>
#include <QPushButton>

ModuleForm::ModuleForm(const QString& name, const Rules& rules, QWidget* parent)
    : QDialog(parent), rules_(rules), progress_(new QProgressBar(this)) {
    setObjectName(name);
    progress_->setObjectName(QStringLiteral("ProgressBar1"));
    progress_->setTextVisible(false);
    progress_->setValue(0);
    timer_.setInterval(rules_.firstDelayMs);
    connect(&timer_, &QTimer::timeout, this, &ModuleForm::onTick);
}

ModuleForm::~ModuleForm() {
    // A window that goes without being closed takes its reading along.
    if (!closed_ && reading_)
        moduleState().CyclicReading = false;
}

void ModuleForm::setReading(bool on) {
    if (closed_)
        return;
    reading_ = on;
    moduleState().CyclicReading = on;
    coreState().Busy = on;
    if (on)
        timer_.start();
    else
        timer_.stop();
    updateControls();
    // The menus may ask the analyser: after the pass a stop button ended, not inside its wait;
    // the controls follow once they have been refreshed. Callers check that the window is still
    // there after it.
    runAction("menus", [] { refreshMenus(true); });
}

void ModuleForm::setLiveTiming(int nextDelayMs, int intervalMs) {
    rules_.intervalMs = intervalMs;
    timer_.setInterval(nextDelayMs);
}

bool ModuleForm::passGoesOn() const {
    return coreState().Busy && reading_ && !closePending_;
}

ModuleForm::Pass
ModuleForm::readChannelsLive(const QList<int>& channels,
                             const std::function<void(int, const channelblock::LiveSignal&)>& showSignal,
                             const std::function<void(int, const channelblock::LiveResult&)>& showResult) {
    namespace dev = channelblock::device;
    for (int ch : channels) {
        if (!passGoesOn())
            return Pass::Stopped;
        // An unanswered command ends the pass; the texts keep their last values.
        const auto signal = dev::readLiveSignal(ch);
        if (!signal)
            return Pass::Unanswered;
        showSignal(ch, *signal);
        if (!passGoesOn())
            return Pass::Stopped;
        const auto result = dev::readLiveResult(ch);
        if (!result)
            return Pass::Unanswered;
        showResult(ch, *result);
    }
    return Pass::Complete;
}

bool ModuleForm::canWrite(bool needsServiceMode) const {
    const CoreState& core = coreState();
    return !core.Busy && !reading_ && !jobRunning() && (!needsServiceMode || core.ServiceMode);
}

void ModuleForm::refreshMenus(bool rereadConfig) {
    callHook(detectionHooks().refreshMenus, rereadConfig);
}

void ModuleForm::saveFactoryCopy(const modulecells::CopyArea& area) {
    Job job(*this);
    factorycopy::Run(progressBar(), area, false);
}

void ModuleForm::restoreFactoryCopy(const modulecells::CopyArea& area, const std::function<void()>& reload) {
    if (!factorycopy::ConfirmRestore())
        return;
    Job job(*this);
    if (!factorycopy::Run(progressBar(), area, true))
        return;
    reload();
    factorycopy::StoreRestored();
}

void ModuleForm::setStopButton(QPushButton* button) {
    connect(button, &QPushButton::clicked, this, &ModuleForm::toggleReading);
}

void ModuleForm::runAction(const char* tag, std::function<void()> action) {
    const QPointer<ModuleForm> self(this);
    sequences::RunUserAction(
        this, tag,
        [self, action = std::move(action)] {
            if (!self || self->closed_)
                return;
            action();
            if (self)
                self->updateControls();
        },
        [this](bool) { updateControls(); });
}

void ModuleForm::connectAction(QAbstractButton* control, std::function<void()> action) {
    connectAction(control, [action = std::move(action)](bool) { action(); });
}

void ModuleForm::connectAction(QAbstractButton* control, std::function<void(bool)> action) {
    connect(control, &QAbstractButton::clicked, this, [this, control, action](bool checked) {
        runAction(control->objectName().toLatin1().constData(), [action, checked] { action(checked); });
    });
}

ModuleForm::Job::Job(ModuleForm& window) : window_(&window) {
    if (window.jobs_++ == 0)
        coreState().Busy = true;
    window.updateControls();
    refreshMenus(true);
}

ModuleForm::Job::~Job() {
    if (!window_)
        return;
    if (--window_->jobs_ == 0)
        coreState().Busy = window_->reading_;
    window_->updateControls();
    refreshMenus(true);
    if (window_)
        window_->afterJobs();
}

void ModuleForm::onTick() {
    // A pass that outlasts the interval, or a job, is not entered again; nor does a pass start
    // inside another window's sequence or before a click that waits for its turn.
    if (ownWorkRunning() || closed_ || !reading_ || !sequences::PollMayStart())
        return;
    if (timer_.interval() != rules_.intervalMs)
        timer_.setInterval(rules_.intervalMs);
    if (rules_.busy == BusyScope::PerPass)
        coreState().Busy = true;
    const QPointer<ModuleForm> self(this);
    tickRunning_ = true;
    ++passesRun_;
    Pass pass;
    {
        const sequences::WindowSequence sequence;
        pass = readLivePass();
    }
    if (!self)
        return;
    tickRunning_ = false;
    // A pass of its own clears Busy however it ended.
    if (rules_.busy == BusyScope::PerPass)
        coreState().Busy = false;
    if (pass == Pass::Unanswered && rules_.missingAnswer == MissingAnswer::StopReading && reading_)
        setReading(false);
    else
        updateControls();
    if (self)
        afterJobs();
}

void ModuleForm::afterJobs() {
    // The close waited for what ran; it happens once that has wound up.
    if (closePending_ && !ownWorkRunning())
        sequences::RunUserAction(this, "close", [this] { finishClose(); });
}

void ModuleForm::reject() {
    if (closed_)
        return;
    if (reading_ && rules_.close == CloseRule::RefuseWhileReading)
        return;
    if (reading_)
        setReading(false);
    // The window session ends once no sequence runs, so that its refresh is never turned away.
    closePending_ = true;
    if (!ownWorkRunning())
        sequences::RunUserAction(this, "close", [this] { finishClose(); });
}

void ModuleForm::finishClose() {
    if (closed_ || ownWorkRunning())
        return;
    closed_ = true;
    closePending_ = false;
    timer_.stop();
    reading_ = false;
    moduleState().CyclicReading = false;
    closing();
    modMain::EndFormSession(true);
    QDialog::reject();
}

QAbstractButton* ModuleForm::escapeButton() const {
    const char* name = reading_ ? escape_.whileReading : escape_.whileStopped;
    if (!name)
        return nullptr;
    // The window's own button, not one of a dialog it has opened.
    for (QAbstractButton* button : findChildren<QAbstractButton*>(QString::fromLatin1(name)))
        if (button->window() == this)
            return button;
    return nullptr;
}

void ModuleForm::keyPressEvent(QKeyEvent* event) {
    if (!event->matches(QKeySequence::Cancel)) {
        QDialog::keyPressEvent(event);
        return;
    }
    // A stopped window keeps what was typed into it unless its Esc button is its close button.
    event->accept();
    if (QAbstractButton* button = escapeButton(); button && button->isEnabled())
        button->click();
}

void ModuleForm::showEvent(QShowEvent* event) {
    for (QPushButton* button : findChildren<QPushButton*>())
        button->setAutoDefault(false);
    QDialog::showEvent(event);
}
