#include "app/AppStartup.h"

#include "app/MDIGlowne.h"
#include "app/frmSettings.h"
#include "blocks/BlockCatalogue.h"
#include "core/AppState.h"
#include "core/EditionPicture.h"
#include "core/Fonts.h"
#include "core/FuelTable.h"
#include "core/StandardBoxes.h"
#include "core/Startup.h"
#include "core/frmPassword.h"
#include "link/Detection.h"
#include "link/DetectionHooks.h"
#include "link/LinkIo.h"
#include "link/LinkState.h"
#include "link/Transport.h"
#include "link/WindowSession.h"

#include <QApplication>
#include <QFileInfo>
#include <QIcon>
#include <QLabel>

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

void InstallMainWindowHooks() {
    DetectionHooks& hooks = detectionHooks();
    hooks.refreshStatusBar = [](bool directModule) {
        if (MDIGlowne* w = mainWindow())
            w->UpdateStatusBar(directModule);
    };
    hooks.refreshMenus = [](bool rereadConfig) {
        if (MDIGlowne* w = mainWindow())
            w->UpdateMenus(rereadConfig);
    };
    hooks.rebuildRs485DeviceList = [] {
        if (MDIGlowne* w = mainWindow())
            w->FillRs485DeviceList();
    };
    hooks.setStatusPanel = [](const QString&, const QString& text) {
        if (MDIGlowne* w = mainWindow())
            w->panel(QStringLiteral("Status"))->setText(text);
    };
    hooks.setMainWindowEnabled = [](bool enabled) {
        if (MDIGlowne* w = mainWindow())
            w->setEnabled(enabled);
    };
    hooks.rebuildBlockCatalogue = [] { modBlock::CheckBlockAvaliable(); };
    hooks.cpuFirmwareVersion = [] { return modBlock::GetCpuFirmwareVersion(); };
    modBlock::InstallTensRule();
    linkIo().showConnectionSettings = [] {
        frmSettings settings(mainWindow());
        settings.exec();
    };
}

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
    InstallMainWindowHooks();
    auto* window = new MDIGlowne;
    window->setAttribute(Qt::WA_DeleteOnClose);
    window->LoadSettings();
    if (!options.portOverride.isEmpty())
        linkState().ComPort = options.portOverride;
    window->show();
    window->setCursor(Qt::WaitCursor);
    window->setEnabled(false);
    if (!error.pending()) {
        window->UpdateMenus(true);
        modRegistry::EnumerateComPorts();
        NawiazKontakt();
    }
    ReportError(QStringLiteral("Program Main"), error, false);
    window->UpdateMenus(true);
    window->unsetCursor();
    window->setEnabled(true);
}

} // namespace modMain
