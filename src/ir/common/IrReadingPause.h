#pragma once

#include "link/WindowSequence.h"

#include <QPointer>

#include <vector>

class ModuleForm;

namespace ir {

// A transfer of its own that a dialog of the IR windows makes (the thermal-drift table), held as
// one window sequence: the live reading of every open module window (the IR windows and their
// calibration windows) is stopped for it and started again afterwards where it ran. A click
// reaches a transfer through sequences::RunUserAction, which has waited for a running sequence.
class IrReadingPause {
public:
    IrReadingPause();
    ~IrReadingPause();
    IrReadingPause(const IrReadingPause&) = delete;
    IrReadingPause& operator=(const IrReadingPause&) = delete;

private:
    std::vector<QPointer<ModuleForm>> paused_;
    // Begun once the readings are stopped; the readings start again while it still runs, so that
    // what starting them asks of the analyser comes after it.
    sequences::WindowSequence sequence_;
};

} // namespace ir
