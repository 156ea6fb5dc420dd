#pragma once

#include <QString>

// A failure caught inside a procedure, to be reported at its end. Number 0 (or below) means
// no failure.
struct RunTimeError {
    int Number = 0;
    QString Source;
    QString Description;

    bool pending() const { return Number > 0; }
};

namespace modMain {

// Title of the program's own boxes: ProgramTitle, or the application name before the edition
// is known.
QString DefaultTitle();

// Shows the standard error box for error, raised in the operation named by where, unless
// nothing is pending or quiet is set.
void ReportError(const QString& where, const RunTimeError& error, bool quiet = false);

// The box of buttons whose work is not there yet.
void ShowNotImplemented();

} // namespace modMain
