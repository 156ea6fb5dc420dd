/*
 * Carries out the firmware update by handing the serial port to an outside loader program.
 * ProgrammingDKM() first gets both file paths from the settings or the user, then switches the
 * module over, closes the line and starts the loader. LinkState's PortLentOut marks the time the
 * port is away: it is set before the line closes and cleared either on a failure here or by the
 * handler of the loader's finished() signal. That signal needs a running event loop, as the loader
 * is watched by a timer.
 */
#include "data/recorder/DkmProgramming.h"

#include "core/AppState.h"
#include "core/FileRoutines.h"
#include "core/Prompter.h"
#include "core/SettingsFile.h"
#include "core/StandardBoxes.h"
#include "core/Waits.h"
#include "data/recorder/DetachedProcess.h"
#include "data/recorder/DkmModule.h"
#include "data/recorder/FtpTransfer.h"
#include "link/LinkIo.h"
#include "link/LinkState.h"
#include "link/Transport.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QPointer>

namespace dkm {

namespace {

const QString Where = QStringLiteral("ProgrammingDKM");
constexpr int CancelledNumber = 32755;

// isFile() is needed besides isExecutable(), because a directory can carry the execute permission
// too.
bool isExecutable(const QString& path) {
    const QFileInfo info(path);
    return !path.isEmpty() && info.isFile() && info.isExecutable();
}

RunTimeError cancelled() {
    return {CancelledNumber, Where, QStringLiteral("Cancel was selected.")};
}

QString section() {
    return QString::fromLatin1(ftp::Section);
}

// The loader's path: the setting, or the user's choice when that names no program.
std::optional<QString> loaderPath(RunTimeError& error) {
    QString loader = modMain::ReadIniValue(section(), QString::fromLatin1(LoaderKey), QString()).trimmed();
    if (isExecutable(loader))
        return loader;
    prompter().information(modMain::DefaultTitle(),
                           QStringLiteral("Nie udalo sie wykryc miejsca zainstalowania programu 'STM Flash "
                                          "Loader'\r\n\r\nProsze wkazac miejsce jego instalacji."));
    Prompter::FileRequest request;
    request.filter = QStringLiteral("Application Files (*)|*");
    request.proposedName = appState().DataFolder;
    const auto choice = prompter().openFile(request);
    // Only a dismissed dialog fills error. A wrong choice further down is explained by its own
    // message and leaves error as it was.
    if (choice.outcome != Prompter::FileOutcome::Chosen) {
        error = cancelled();
        return std::nullopt;
    }
    loader = choice.path;
    if (!isExecutable(loader)) {
        prompter().information(modMain::DefaultTitle(),
                               QStringLiteral("Prosze zainstalowac program 'STM Flash Loader' i ponownie "
                                              "rozpoczac procedura aktualizacji oprogramowania."));
        return std::nullopt;
    }
    // Saved only after the check, so a wrong choice never replaces the stored path.
    modMain::SaveIniValues(section(), {{QString::fromLatin1(LoaderKey), loader}});
    return loader;
}

std::optional<QString> firmwarePath(RunTimeError& error) {
    Prompter::FileRequest request;
    request.filter = QStringLiteral("Firmware Files (*.hex)|*.hex");
    request.defaultExtension = QStringLiteral("hex");
    request.proposedName = appState().DataFolder;
    const auto choice = prompter().openFile(request);
    if (choice.outcome != Prompter::FileOutcome::Chosen) {
        error = cancelled();
        return std::nullopt;
    }
    // The dialog's filter does not guarantee an existing file, so a typed name is checked before
    // the module is touched.
    if (!modMain::FileExists(choice.path)) {
        prompter().information(modMain::DefaultTitle(),
                               QStringLiteral("Prosze wskazac wlasciwy plik firmware (*.hex)."));
        return std::nullopt;
    }
    return choice.path;
}

// The QPointer turns null by itself when the watcher is deleted, so LoaderRunning() needs no
// clean-up step and never sees a dangling pointer.
QPointer<DetachedProcess>& loaderProcess() {
    static QPointer<DetachedProcess> process;
    return process;
}

// Starts the loader on the lent port, apart from this program: quitting must not stop it
// halfway through, with the module's flash erased. The port comes back when it ends.
bool startLoader(const QString& loader, const QStringList& arguments, RunTimeError& error) {
    // Owned by the application object and not by a window, so the watch outlasts the window that
    // began the update.
    auto* process = new DetachedProcess(QCoreApplication::instance());
    QString why;
    if (!process->start(loader, arguments, &why)) {
        delete process;
        error = {1, Where, why};
        return false;
    }
    // DetachedProcess clears its running state before it emits, so LoaderRunning() is already
    // false when the port is marked as returned. Only the flag changes here; this handler does not
    // open the line. deleteLater() is used because the object is still inside its own signal.
    QObject::connect(process, &DetachedProcess::finished, process, [process] {
        linkState().PortLentOut = false;
        process->deleteLater();
    });
    loaderProcess() = process;
    return true;
}

} // namespace

bool LoaderRunning() {
    const QPointer<DetachedProcess>& process = loaderProcess();
    return process && process->running();
}

// Options and their values are separate items and have to stay next to each other, as "--pn" and
// the port path do. No shell splits the list, so a path with blanks needs no quotes.
QStringList LoaderArguments(const QString& portPath, const QString& firmwarePath) {
    return {QStringLiteral("-c"),
            QStringLiteral("--pn"),
            portPath,
            QStringLiteral("--br"),
            QStringLiteral("115200"),
            QStringLiteral("-i"),
            QStringLiteral("STM32_High-density_512K"),
            QStringLiteral("-e"),
            QStringLiteral("--all"),
            QStringLiteral("-d"),
            QStringLiteral("--fn"),
            firmwarePath,
            QStringLiteral("--v"),
            QStringLiteral("--o"),
            QStringLiteral("-r"),
            QStringLiteral("--a"),
            QStringLiteral("0x8000000")};
}

bool ProgrammingDKM() {
    RunTimeError error;
    bool started = false;
    // The steps sit in a lambda so that an early return from any of them still reaches
    // ReportError() below.
    [&] {
        const auto loader = loaderPath(error);
        if (!loader)
            return;
        const auto firmware = firmwarePath(error);
        if (!firmware)
            return;
        // This needs the line, so it comes before the port is closed; it also follows both file
        // questions, so that cancelling one leaves the module in its normal mode.
        if (!EnterProgramming()) {
            prompter().error(
                modMain::DefaultTitle(),
                QStringLiteral("ERROR!\r\n\r\nNie udalo sie wprowadzic urzadzenia w tryb programowania!"));
            return;
        }
        LinkState& s = linkState();
        SerialLine& line = linkIo().line();
        // Set before close(), so the line is at no moment closed without being marked as lent.
        s.PortLentOut = true;
        line.close();
        modMain::WaitTicks(10);
        // The loader could not use a port that is still held here, so the update stops and the
        // mark is taken back.
        if (line.isOpen()) {
            s.PortLentOut = false;
            prompter().error(modMain::DefaultTitle(),
                             QStringLiteral("Error! Nie udalo sie zwolnic portu COM!"));
            return;
        }
        modMain::WaitTicks(10);
        started = startLoader(*loader, LoaderArguments(modRegistry::PortPath(s.ComPort), *firmware), error);
        if (!started) {
            // With no loader started there will be no finished() signal, so the mark has to be
            // cleared here.
            s.PortLentOut = false;
            return;
        }
        prompter().information(modMain::DefaultTitle(),
                               QStringLiteral("ok, ") +
                                   (line.isOpen() ? QStringLiteral("True") : QStringLiteral("False")));
    }();
    modMain::ReportError(Where, error);
    return started;
}

} // namespace dkm
