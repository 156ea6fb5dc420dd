/*
 * Runs a factory copy with a borrowed progress bar and reports how it ended. The cell work is done
 * elsewhere; here the bar is set up and put back, and a short count becomes an error message.
 */
#include "modules/base/FactoryCopy.h"

#include "core/Prompter.h"
#include "core/StandardBoxes.h"
#include "link/WindowSequence.h"
#include "modules/base/WindowParts.h"

#include <QProgressBar>

namespace factorycopy {

using modulewindow::Text;

bool Run(QProgressBar* progress, const modulecells::CopyArea& area, bool restore) {
    const int maximum = progress->maximum();
    const bool shown = progress->isVisible();
    // Progress reports indexes from 0, so 40 cells end at 39, a full bar.
    progress->setMaximum(area.count - 1);
    progress->setValue(0);
    progress->setVisible(true);
    const int copied = modulecells::copyArea(area, restore, [progress](int i) { progress->setValue(i); });
    progress->setMaximum(maximum);
    progress->setValue(0);
    progress->setVisible(shown);
    if (copied == area.count)
        return true;
    // Names the target cell, even when reading the source failed. With first 100, offset 1000 and
    // 7 cells copied, a restore reports 107 and a save 1107.
    const int stoppedAt = (restore ? area.first : area.first + area.offset) + copied;
    prompter().error(modMain::DefaultTitle(),
                     sequences::UnansweredText(Text("TxtMsg_006") + QStringLiteral(" (%1)").arg(stoppedAt)));
    return false;
}

bool ConfirmRestore() {
    return prompter().askedYes(Prompter::Icon::Error, Text("TxtMsg_143"),
                               Text("TxtMsg_137") + u'\n' + Text("TxtMsg_138") + u'\n' + Text("TxtMsg_139"),
                               Prompter::Buttons::YesNo);
}

void StoreRestored() {
    if (!modulecells::store()) {
        modulewindow::ShowWriteFailed();
        return;
    }
    prompter().information(Text("TxtMsg_143"),
                           Text("TxtMsg_140") + u'\n' + Text("TxtMsg_141") + u'\n' + Text("TxtMsg_143"));
}

} // namespace factorycopy
