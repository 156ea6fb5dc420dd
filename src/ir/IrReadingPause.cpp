/*
 * Keeps transfers and live readings apart, either by stopping the readings for the lifetime of an
 * object or by putting an action off until the link is free.
 */
#include "ir/IrReadingPause.h"

#include "core/Waits.h"
#include "link/LinkState.h"
#include "modules/ModuleForm.h"

#include <QApplication>
#include <QTimer>

namespace ir {

namespace {

// Longer than any one command with its tries.
constexpr std::chrono::milliseconds LongestCommand{5000};
constexpr int RetryMs = 20;

bool noCommand() {
    return !linkState().CommandInProgress;
}

} // namespace

IrReadingPause::IrReadingPause() {
    // Only windows that are reading are noted, so the destructor does not start one that was
    // already stopped.
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* window = qobject_cast<ModuleForm*>(w); window && window->reading())
            paused_.emplace_back(window);
    for (const QPointer<ModuleForm>& window : paused_)
        if (window)
            window->setReading(false);
    // The readings are stopped first, so that they start no new command during the wait.
    idle_ = modMain::WaitUntil(noCommand, LongestCommand);
}

IrReadingPause::~IrReadingPause() {
    for (const QPointer<ModuleForm>& window : paused_)
        if (window)
            window->setReading(true);
}

void WhenNoCommand(QObject* context, std::function<void()> action) {
    if (noCommand()) {
        action();
        return;
    }
    QTimer::singleShot(RetryMs, context, [context, action = std::move(action)]() mutable {
        WhenNoCommand(context, std::move(action));
    });
}

} // namespace ir
