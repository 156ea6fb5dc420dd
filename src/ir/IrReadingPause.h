#pragma once

#include <QObject>
#include <QPointer>

#include <functional>
#include <vector>

class ModuleForm;

namespace ir {

// The live reading of every open module window (the IR windows and their calibration windows)
// stopped for a transfer that must not interleave with it, and started again afterwards where
// it ran. Waits, events running, until no command is under way.
class IrReadingPause {
public:
    IrReadingPause();
    ~IrReadingPause();
    IrReadingPause(const IrReadingPause&) = delete;
    IrReadingPause& operator=(const IrReadingPause&) = delete;

    // No command was under way when the transfer may start.
    bool idle() const { return idle_; }

private:
    std::vector<QPointer<ModuleForm>> paused_;
    bool idle_ = false;
};

// Runs `action` now when no command is under way, else from the event loop as soon as none is:
// a click that arrives while a reading waits for its answer must not start a transfer inside
// that wait. Nothing runs when `context` goes first.
void WhenNoCommand(QObject* context, std::function<void()> action);

} // namespace ir
