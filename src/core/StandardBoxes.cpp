/*
 * Words the program's standard boxes and sends them through prompter(), so tests can answer them
 * and an ending program shows none.
 */
#include "core/StandardBoxes.h"

#include "core/AppState.h"
#include "core/Prompter.h"

#include <QCoreApplication>

namespace modMain {

QString DefaultTitle() {
    const QString& title = appState().ProgramTitle;
    return title.isEmpty() ? QCoreApplication::applicationName() : title;
}

void ReportError(const QString& where, const RunTimeError& error, bool quiet) {
    if (!error.pending() || quiet)
        return;
    // One arg() call with all four texts fills the places in a single pass, so a "%1" inside a
    // description stays as it is.
    const QString text = QStringLiteral("Error: %1\n\nErr: %2\nSrc: %3\nDes: %4")
                             .arg(where, QString::number(error.Number), error.Source, error.Description);
    prompter().message(Prompter::Icon::Information, DefaultTitle(), text, Prompter::Buttons::Ok);
}

void ShowNotImplemented() {
    prompter().message(Prompter::Icon::Warning, DefaultTitle(), QStringLiteral("Not implemented yet"),
                       Prompter::Buttons::Ok);
}

} // namespace modMain
