/*
 * Brings the program from its data folder to a connected main window. A failed data folder skips
 * fonts, edition, fuel table, password and transmission, yet the window still opens and the error
 * is reported once it is shown. The main window is reached through a guarded pointer, since the
 * waits of the transmission let the user close it.
 */
#include "app/AppStartup.h"

#include "app/MDIGlowne.h"
#include "core/AppState.h"
#include "core/EditionPicture.h"
#include "core/Fonts.h"
#include "core/FuelTable.h"
#include "core/StandardBoxes.h"
#include "core/Startup.h"
#include "core/frmPassword.h"
#include "link/Detection.h"
#include "link/LinkState.h"
#include "link/Transport.h"

#include <QApplication>
#include <QFileInfo>
#include <QIcon>
#include <QPointer>

namespace {

// Without an icon file beside the program, the edition's own picture serves as its icon.
QIcon PaintedEditionIcon() {
    const QString& edition = appState().Edition;
    const auto picture = edition == u"harlund"    ? modMain::EditionPicture::Harlund
                         : edition == u"bralvent" ? modMain::EditionPicture::Bralvent
                         : edition == u"kelda"    ? modMain::EditionPicture::Kelda
                                                  : modMain::EditionPicture::Maker;
    return QIcon(modMain::PaintEditionPicture(picture, appState().ProgramTitle));
}

} // namespace

namespace modMain {

void Main(const StartupOptions& options) {
    RunTimeError error = PrepareDataFolder(options.programFileName);
    if (!error.pending()) {
        InstallProgramFonts();
        const QString icon = OkreslRodzajProgramu();
        const QString iconPath = ProgramFolder() + QStringLiteral("/image/") + icon;
        QApplication::setWindowIcon(QFileInfo::exists(iconPath) ? QIcon(iconPath) : PaintedEditionIcon());
        InitFuelTable();
        linkState().NoAnswer = true;
        if (ReadCommandLine(options.words)) {
            frmPassword dialog;
            dialog.exec();
        }
    }
    // Closing the window during the start-up's waits deletes it.
    const QPointer<MDIGlowne> window = new MDIGlowne;
    window->setAttribute(Qt::WA_DeleteOnClose);
    window->LoadSettings();
    // Has to follow LoadSettings, which sets the port from the settings and would overwrite the
    // override.
    if (!options.portOverride.isEmpty())
        window->UsePortForThisRun(options.portOverride);
    window->show();
    window->setCursor(Qt::WaitCursor);
    // Keeps the user from starting another action while NawiazKontakt is still waiting for
    // answers.
    window->setEnabled(false);
    if (!error.pending()) {
        window->UpdateMenus(true);
        modRegistry::EnumerateComPorts();
        NawiazKontakt();
    }
    ReportError(QStringLiteral("Program Main"), error, false);
    // The pointer is null when the window was closed during the transmission; the calls below
    // would otherwise use a deleted object.
    if (!window)
        return;
    window->UpdateMenus(true);
    window->unsetCursor();
    window->setEnabled(true);
}

} // namespace modMain
