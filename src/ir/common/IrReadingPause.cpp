/*
 * Stops the live reading of the open module windows on construction and restarts it in those same
 * windows on destruction.
 */
#include "ir/common/IrReadingPause.h"

#include "modules/base/ModuleForm.h"

#include <QApplication>

namespace ir {

namespace {

std::vector<QPointer<ModuleForm>> StopReadings() {
    std::vector<QPointer<ModuleForm>> paused;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* window = qobject_cast<ModuleForm*>(w); window && window->reading())
            paused.emplace_back(window);
    // Stopped after the search is complete; a window deleted meanwhile leaves a null QPointer and
    // is skipped.
    for (const QPointer<ModuleForm>& window : paused)
        if (window)
            window->setReading(false);
    return paused;
}

} // namespace

IrReadingPause::IrReadingPause() : paused_(StopReadings()) {}

IrReadingPause::~IrReadingPause() {
    for (const QPointer<ModuleForm>& window : paused_)
        if (window)
            window->setReading(true);
}

} // namespace ir
