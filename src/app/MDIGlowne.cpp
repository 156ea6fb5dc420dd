/*
 * Builds the main window and routes the user's choices to the device windows and the transmission.
 * Menus are made first, because toolbar buttons and handlers look their actions up by object name
 * in one table; the hooks come last and let the link code refresh this window during a detection.
 * Menu states take one path: UpdateMenus gathers link and access state, ComputeMenuStates decides,
 * and applyMenuStates sets the actions. Closing saves the settings, withdraws the hooks and ends
 * the program.
 */
#include "app/MDIGlowne.h"

#include "app/ModuleDispatch.h"
#include "app/StatusBarContent.h"
#include "app/frmSettings.h"
#include "blocks/BlockCatalogue.h"
#include "core/AboutBoxes.h"
#include "core/AppState.h"
#include "core/CoreState.h"
#include "core/Encodings.h"
#include "core/Fonts.h"
#include "core/ProgramEnd.h"
#include "core/Prompter.h"
#include "core/SettingsFile.h"
#include "core/StandardBoxes.h"
#include "core/frmPassword.h"
#include "data/logger/frmDataLogger.h"
#include "data/memory/frmCertificate.h"
#include "data/memory/frmFlashEE.h"
#include "data/memory/frmRaportROM.h"
#include "data/recorder/DkmProgramming.h"
#include "data/recorder/frmDisplayDKM.h"
#include "data/recorder/frmModulDKM.h"
#include "data/reports/frmFlashCardReports.h"
#include "data/reports/frmFlashCardSettings.h"
#include "data/results/frmResults.h"
#include "data/results/frmResultsService.h"
#include "io/frmAnaOutUser.h"
#include "io/frmDisplays.h"
#include "io/frmRelays.h"
#include "io/frmServiceAnaOut.h"
#include "io/frmServiceStatus.h"
#include "ir/standalone/diaSensHealth.h"
#include "link/AnalyserClock.h"
#include "link/Detection.h"
#include "link/DetectionHooks.h"
#include "link/DeviceIdentity.h"
#include "link/LinkIo.h"
#include "link/LinkState.h"
#include "link/Transport.h"
#include "link/WindowSequence.h"
#include "link/WindowSession.h"
#include "link/frmDebugRX.h"
#include "link/frmDebugTX.h"
#include "modules/base/DialogSeam.h"
#include "settings/frmCycleTime.h"
#include "settings/frmMainSettings.h"

#include <QAction>
#include <QCloseEvent>
#include <QComboBox>
#include <QLabel>
#include <QMenuBar>
#include <QPainter>
#include <QPointer>
#include <QStatusBar>
#include <QToolBar>

namespace {

// Set by the constructor and cleared by detach, so mainWindow() returns null before the window
// exists and once its closing has been accepted.
QPointer<MDIGlowne> theMainWindow;

// A dot in the status bar's first panel: green online, red offline.
QPixmap linkPicture(bool online) {
    QPixmap picture(12, 12);
    // A new pixmap has undefined contents; without this fill the corners around the dot could show
    // noise.
    picture.fill(Qt::transparent);
    QPainter painter(&picture);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setBrush(online ? QColor(0, 170, 0) : QColor(200, 0, 0));
    painter.setPen(Qt::NoPen);
    painter.drawEllipse(1, 1, 10, 10);
    return picture;
}

// Dictionary keys of the menu items and toolbar tooltips.
const QHash<QString, QString>& itemKeys() {
    // Maps object names to dictionary keys. Items that are not listed, such as mnuRX and mnuTX,
    // keep the captions buildMenus gave them.
    static const QHash<QString, QString> keys{
        {"mnuFile", "TxtMDIG_002"},
        {"mnuReconnect", "TxtMDIG_003"},
        {"mnuSettings", "TxtMDIG_040"},
        {"mnuMode", "TxtMDIG_030"},
        {"mnuQuit", "TxtMDIG_006"},
        {"mnuMainSettings", "TxtMDIG_010"},
        {"mnuResults", "TxtMDIG_008"},
        {"mnuFluvan_DataLogger", "txtFluv_001"},
        {"mnuMMC_Down", "TxtMDIG_108"},
        {"mnuMMC_Reports", "TxtMDIG_110"},
        {"mnuMMC_Settings", "TxtMDIG_111"},
        {"mnuDisplays", "TxtMDIG_102"},
        {"mnuOperatingCycle", "TxtMDIG_103"},
        {"mnuAnalogOutputs", "TxtMDIG_104"},
        {"mnuRelays", "TxtMDIG_105"},
        {"mnu2point", "TxtMDIG_107"},
        {"mnuServiceSettings", "TxtMDIG_106"},
        {"mnuServiceAnaOut", "TxtMDIG_104"},
        {"mnuResultsService", "TxtMDIG_109"},
        {"mnuStatus", "frmServStat_001"},
        {"mnuCertifiacate", "TxtMDIG_112"},
        {"mnuAbout", "TxtMDIG_021"},
    };
    return keys;
}

// The tooltip is the built-in text, replaced when the dictionary has one for tooltipKey. The
// action must name an item that buildMenus has already made, because buildToolBar looks it up once
// and keeps the pointer.
const struct ToolDef {
    const char* key;
    const char* tooltip;
    const char* tooltipKey;
    const char* action; // the menu item it stands for
} toolDefs[] = {
    {"refresh", "Refresh", "TxtMDIG_003", "mnuReconnect"},
    {"port", "Port", "TxtMDIG_040", "mnuSettings"},
    {"settings", "Settings", "TxtMDIG_010", "mnuMainSettings"},
    {"results", "Results", "TxtMDIG_008", "mnuResults"},
    {"flashcard", "Flash Card", "TxtMDIG_108", "mnuMMC_Reports"},
    {"display", "Displays", "TxtMDIG_102", "mnuDisplays"},
    {"scheduler", "Operating cycle", "TxtMDIG_103", "mnuOperatingCycle"},
    {"analogue", "Analogue outputs", "TxtMDIG_104", "mnuAnalogOutputs"},
    {"relay", "Relays", "TxtMDIG_105", "mnuRelays"},
};

// The items of the main unit and slots 1..3, by position.
const char* const serviceItemNames[] = {"mnuCPU", "mnuSlot1", "mnuSlot2", "mnuSlot3"};
const char* const flashItemNames[] = {"mnuFlashEE0", "mnuFlashEE1", "mnuFlashEE2", "mnuFlashEE3"};
const char* const calibrationItemNames[] = {"mnuCalib2IRCPU", "mnuCalib2IR1", "mnuCalib2IR2", "mnuCalib2IR3"};

} // namespace

MDIGlowne* mainWindow() {
    return theMainWindow;
}

MDIGlowne::MDIGlowne(QWidget* parent) : QMainWindow(parent) {
    setObjectName(QStringLiteral("MDIGlowne"));
    theMainWindow = this;
    buildMenus();
    buildToolBar();
    buildStatusBar();
    connectHandlers();
    installHooks();
    resize(1000, 700);
}

MDIGlowne::~MDIGlowne() {
    // Before ~QWidget deletes the child windows, whose last words may reach for the hooks.
    detach();
}

// Fills the global hook slots through hooks_, which can later take them all out again. Most of the
// lambdas hold this window's pointer, so none may stay installed after the window is gone.
void MDIGlowne::installHooks() {
    DetectionHooks& h = detectionHooks();
    hooks_.install(h.refreshStatusBar, [this](bool directModule) { UpdateStatusBar(directModule); });
    hooks_.install(h.refreshMenus, [this](bool rereadConfig) { UpdateMenus(rereadConfig); });
    hooks_.install(h.rebuildRs485DeviceList, [this] { FillRs485DeviceList(); });
    // The panel name in the first argument is ignored: the text goes to the Status panel.
    hooks_.install(h.setStatusPanel,
                   [this](const QString&, const QString& text) { panels_["Status"]->setText(text); });
    hooks_.install(h.setMainWindowEnabled, [this](bool enabled) { setEnabled(enabled); });
    hooks_.install(h.rebuildBlockCatalogue, [] { modBlock::CheckBlockAvaliable(); });
    hooks_.install(h.cpuFirmwareVersion, modBlock::GetCpuFirmwareVersion);
    hooks_.install(modMain::TensRuleProvider(), modBlock::TensRuleApplies);
    hooks_.install(modMain::ColumnMenuPopup(), [this](ColumnMenuClient& grid, int column, const QPoint& pos) {
        PopupColumnMenu(grid, column, pos);
    });
    // Runs modally, so the link code that asked for the settings goes on only after the dialog is
    // closed. The menu's own route, openConnectionSettings, may open it modeless.
    hooks_.install(linkIo().showConnectionSettings, [this] {
        frmSettings settings(this);
        settings.exec();
    });
}

// Runs twice in a normal end, from closeEvent and from the destructor. The comparison keeps it
// from clearing the pointer when another window has taken it over.
void MDIGlowne::detach() {
    hooks_.removeAll();
    if (theMainWindow == this)
        theMainWindow = nullptr;
}

// A null menu puts the item straight into the menu bar. The name is the key in actions_, so it
// must be unique: a second item of the same name would replace the first in the table, and
// handlers and states would reach only the later one.
QAction* MDIGlowne::addItem(QMenu* menu, const char* name, const char* caption,
                            const QKeySequence& shortcut) {
    QAction* a =
        menu ? menu->addAction(QString::fromUtf8(caption)) : menuBar()->addAction(QString::fromUtf8(caption));
    a->setObjectName(QString::fromLatin1(name));
    a->setShortcut(shortcut);
    if (!shortcut.isEmpty())
        addAction(a); // shortcuts work while the menu is closed
    actions_.insert(a->objectName(), a);
    return a;
}

// The menu's own action gets the same name and goes into actions_ too, so that a whole submenu,
// such as mnuDebug, can be hidden, disabled or renamed like a single item.
QMenu* MDIGlowne::addMenu(QMenu* parent, const char* name, const char* caption) {
    QMenu* m =
        parent ? parent->addMenu(QString::fromUtf8(caption)) : menuBar()->addMenu(QString::fromUtf8(caption));
    m->setObjectName(QString::fromLatin1(name));
    m->menuAction()->setObjectName(QString::fromLatin1(name));
    menus_.insert(m->objectName(), m);
    actions_.insert(m->objectName(), m->menuAction());
    return m;
}

void MDIGlowne::buildMenus() {
    QMenu* file = addMenu(nullptr, "mnuFile", "&File");
    addItem(file, "mnuReconnect", "&Restart transmission", QKeySequence(Qt::Key_F8));
    addItem(file, "mnuSettings", "&Settings");
    // Qt flips the tick on each click. The UpdateMenus call that ends switchAccessMode sets it
    // again from the computed states, so a cancelled password does not leave the item ticked,
    // except where only the service analogue outputs are handled.
    addItem(file, "mnuMode", "Service &mode", QKeySequence(Qt::Key_F6))->setCheckable(true);
    file->addSeparator();
    addItem(file, "mnuQuit", "&Quit", QKeySequence(Qt::CTRL | Qt::Key_Q));
    addItem(nullptr, "mnuMainSettings", "Main &settings");
    addItem(nullptr, "mnuResults", "Re&sults");
    addItem(nullptr, "mnuFluvan_DataLogger", "Data logger");
    QMenu* flash = addMenu(nullptr, "mnuMMC_Down", "&Flash card");
    addItem(flash, "mnuMMC_Reports", "Reports &open");
    addItem(flash, "mnuMMC_Settings", "Reports &settings");
    addItem(nullptr, "mnuDisplays", "&Displays");
    addItem(nullptr, "mnuOperatingCycle", "&Work modes");
    addItem(nullptr, "mnuAnalogOutputs", "&Analogue outputs");
    addItem(nullptr, "mnuRelays", "&Relays");
    QMenu* calibration = addMenu(nullptr, "mnu2point", "1&Point calibration");
    addItem(calibration, "mnuCalib2IRCPU", "CPU");
    addItem(calibration, "mnuCalib2IR1", "Slot #1");
    addItem(calibration, "mnuCalib2IR2", "Slot #2");
    addItem(calibration, "mnuCalib2IR3", "Slot #3");
    addItem(nullptr, "mnuSensorStatus", "Se&nsor status");
    QMenu* service = addMenu(nullptr, "mnuServiceSettings", "Service settings");
    addItem(service, "mnuCPU", "CPU");
    addItem(service, "mnuSlot1", "Slot #1");
    addItem(service, "mnuSlot2", "Slot #2");
    addItem(service, "mnuSlot3", "Slot #3");
    addItem(service, "mnuVOCSensor", "VOC sensor");
    service->addSeparator();
    addItem(service, "mnuFlashEE0", "Flash Memory (CPU)");
    addItem(service, "mnuFlashEE1", "Flash Memory (Slot #1)");
    addItem(service, "mnuFlashEE2", "Flash Memory (Slot #2)");
    addItem(service, "mnuFlashEE3", "Flash Memory (Slot #3)");
    service->addSeparator();
    addItem(service, "mnuServiceAnaOut", "Analog Outputs");
    addItem(service, "mnuResultsService", "Service results");
    addItem(service, "mnuStatus", "Test urządzenia");
    addItem(service, "mnuCertifiacate", "Certyfikat");
    addItem(service, "mnuModulDKM", "ModulDKM");
    QMenu* debug = addMenu(nullptr, "mnuDebug", "Debug");
    addItem(debug, "mnuRX", "RX");
    addItem(debug, "mnuTX", "TX");
    addItem(debug, "mnuRaportROM", "Memory read");
    addItem(debug, "mnuZwolnij", "Release COM port");
    addItem(nullptr, "mnuAbout", "About...");

    // The report grid's column menu: never in the bar, popped up by the grid itself.
    columnsMenu_ = new QMenu(QStringLiteral("BazaRaportowKolumny"), this);
    columnsMenu_->setObjectName(QStringLiteral("mnuKolumny"));
    menus_.insert(columnsMenu_->objectName(), columnsMenu_);
    addItem(columnsMenu_, "mnuHide", "Hide column");
    columnsMenu_->addSeparator();
    addItem(columnsMenu_, "mnuShowAll", "Show all columns");
    addItem(columnsMenu_, "mnuHideAll", "Hide all columns");
}

void MDIGlowne::buildToolBar() {
    toolBar_ = addToolBar(QStringLiteral("Toolbar"));
    toolBar_->setObjectName(QStringLiteral("Toolbar1"));
    toolBar_->setMovable(false);
    for (const ToolDef& t : toolDefs) {
        QAction* a = toolBar_->addAction(QString::fromLatin1(t.tooltip));
        a->setObjectName(QStringLiteral("tool_") + QString::fromLatin1(t.key));
        a->setToolTip(QString::fromLatin1(t.tooltip));
        tools_.insert(QString::fromLatin1(t.key), a);
        QAction* item = actions_.value(QString::fromLatin1(t.action));
        // The button has no handler of its own: it triggers the menu item, so both routes run the
        // same code. The window is disabled meanwhile, which a menu click does not do by itself.
        connect(a, &QAction::triggered, this, [this, item] { runDisabled([item] { item->trigger(); }); });
    }
    toolBar_->addSeparator();
    rs485Caption_ = new QLabel(QStringLiteral("Currently connected device:"), toolBar_);
    rs485Caption_->setObjectName(QStringLiteral("txtRS485Dev"));
    rs485Box_ = new QComboBox(toolBar_);
    rs485Box_->setObjectName(QStringLiteral("cbRS485Devices"));
    rs485Box_->setMinimumContentsLength(24);
    // A widget in a toolbar is shown and hidden through the action addWidget returns, not through
    // the widget. Both actions are therefore kept in tools_ for applyMenuStates.
    QAction* captionAction = toolBar_->addWidget(rs485Caption_);
    QAction* boxAction = toolBar_->addWidget(rs485Box_);
    captionAction->setObjectName(QStringLiteral("tool_RS485Dev"));
    tools_.insert(QStringLiteral("RS485Dev"), captionAction);
    tools_.insert(QStringLiteral("RS485Box"), boxAction);
    // The activated signal comes from the user's choice alone; setCurrentIndex and clear do not
    // raise it. The choice sends commands, so it goes through RunUserAction as the menu items do.
    connect(rs485Box_, &QComboBox::activated, this, [this](int index) {
        sequences::RunUserAction(this, "rs485", [this, index] { ChooseRs485Device(index); });
    });
}

void MDIGlowne::buildStatusBar() {
    for (const char* key : {"Settings", "Status", "online", "device", "serial", "service"}) {
        auto* label = new QLabel(statusBar());
        label->setObjectName(QString::fromLatin1(key));
        label->setFrameShape(QFrame::StyledPanel);
        // Status gets stretch 2 and the other panels 1, so that the longest text has the most
        // room: 2 parts of 7 with the service panel shown, 2 of 6 while it is hidden.
        statusBar()->addPermanentWidget(label, QByteArray(key) == "Status" ? 2 : 1);
        panels_.insert(QString::fromLatin1(key), label);
    }
    panels_["Settings"]->setToolTip(QStringLiteral("Online/Offline"));
    panels_["service"]->hide();
}

void MDIGlowne::runDisabled(const std::function<void()>& action) {
    setEnabled(false);
    // The action may run an event loop in which the window is deleted; the guard then keeps
    // setEnabled from touching it.
    const QPointer<MDIGlowne> self(this);
    action();
    if (self)
        setEnabled(true);
}

// The silence test comes before BeginFormSession, so a refused opening does not begin a session.
// Windows that can open without an answering analyser, such as the data logger, pass false.
void MDIGlowne::openDeviceWindow(bool needsAnalyser, const std::function<void()>& show) {
    if (needsAnalyser && modMain::AnalyserSilent())
        return;
    modMain::BeginFormSession();
    show();
}

void MDIGlowne::openConnectionSettings() {
    modMain::BeginFormSession();
    auto* settings = new frmSettings(this);
    settings->setAttribute(Qt::WA_DeleteOnClose);
    // In show mode 1 the call waits until the dialog is closed; otherwise it returns at once. No
    // pointer is kept in either case, because the dialog deletes itself on closing.
    if (modMain::GetShowMode() == 1)
        settings->exec();
    else
        settings->show();
}

// Lends the grid and column to the handlers of the three column items for as long as the menu is
// up. The caller's grid must outlive this call, since only its address is stored.
void MDIGlowne::PopupColumnMenu(ColumnMenuClient& grid, int column, const QPoint& globalPos) {
    columnGrid_ = &grid;
    columnUnderMouse_ = column;
    actions_["mnuHide"]->setEnabled(grid.CanHideColumn(column));
    const QPointer<MDIGlowne> self(this);
    columnsMenu_->exec(globalPos);
    // The menu runs its own event loop, and the window may be gone when it returns; its members
    // must not be written then.
    if (!self)
        return;
    columnGrid_ = nullptr;
    columnUnderMouse_ = -1;
}

// Leaving service mode needs no password, entering it does. The dialog's return value is not used:
// UpdateMenus reads the mode from coreState afterwards, whether the password was accepted or not.
void MDIGlowne::switchAccessMode() {
    if (coreState().ServiceMode) {
        coreState().ServiceMode = false; // factory mode stays as it is
    } else {
        frmPassword dialog(this);
        dialog.exec();
    }
    UpdateMenus(true);
}

void MDIGlowne::connectHandlers() {
    // A menu command sends commands: beside a modeless window (the frame log, the data logger) it
    // waits for that window's running sequence.
    const auto on = [this](const char* name, const std::function<void()>& handler) {
        // The handler is copied, but the name is kept as a bare pointer. That works because the
        // names passed are literals or entries of the constant arrays above, which live as long as
        // the program; a temporary string would dangle.
        connect(actions_.value(QString::fromLatin1(name)), &QAction::triggered, this,
                [this, name, handler] { sequences::RunUserAction(this, name, handler); });
    };
    // The service and debug menus are hidden outside service mode; their items also refuse
    // by themselves, whatever reaches them.
    const auto onService = [&on](const char* name, const std::function<void()>& handler) {
        // ServiceMode is read when the action runs, not when it is connected, so one connection
        // serves every later change of mode.
        on(name, [handler] {
            if (coreState().ServiceMode)
                handler();
        });
    };
    on("mnuReconnect", [] { modMain::NawiazKontakt(); });
    on("mnuSettings", [this] { openConnectionSettings(); });
    on("mnuMode", [this] { switchAccessMode(); });
    on("mnuQuit", [this] { close(); });
    on("mnuMainSettings", [this] { modSettings::OpenMainSettings(this); });
    on("mnuOperatingCycle", [this] { modSettings::OpenCycleTime(this); });
    on("mnuAnalogOutputs", [this] { modIo::OpenAnaOutUser(this); });
    on("mnuRelays", [this] { modIo::OpenRelays(this); });
    on("mnuResults", [this] { openDeviceWindow(true, [this] { frmResults::Open(this); }); });
    onService("mnuResultsService",
              [this] { openDeviceWindow(true, [this] { frmResultsService::Open(this); }); });
    onService("mnuStatus", [this] { openDeviceWindow(true, [this] { frmServiceStatus::Open(this); }); });
    onService("mnuRaportROM", [this] { openDeviceWindow(true, [this] { frmRaportROM::Open(this); }); });
    on("mnuFluvan_DataLogger", [this] { openDeviceWindow(false, [this] { frmDataLogger::Open(this); }); });
    on("mnuMMC_Settings", [this] { openDeviceWindow(false, [this] { frmFlashCardSettings::Open(this); }); });
    on("mnuMMC_Reports", [this] {
        modMain::BeginFormSession();
        frmFlashCardReports::Open(this);
    });
    on("mnuDisplays", [this] {
        // The display/recorder module, when it answered detection, serves in place of the displays.
        openDeviceWindow(
            true, [this] { linkState().DkmDisplay ? frmDisplayDKM::Open(this) : frmDisplays::Open(this); });
    });
    onService("mnuServiceAnaOut", [this] { modIo::OpenServiceAnaOut(this); });
    on("mnuSensorStatus", [this] {
        diaSensHealth dialog(this);
        modulewindow::RunDialog(dialog);
    });
    onService("mnuModulDKM", [this] { frmModulDKM::Open(this); });
    onService("mnuVOCSensor", [this] {
        prompter().information(windowTitle(), modMain::DictText(QStringLiteral("TxtMsg_153")));
    });
    // Position 0 is the main unit and 1 to 3 are the slots: position 2 connects mnuSlot2,
    // mnuCalib2IR2 and mnuFlashEE2. The lambdas copy the position, since they run long after the
    // loop. Calibration is connected with on, not onService, as it is also offered outside service
    // mode.
    for (std::uint8_t position = 0; position < 4; ++position) {
        onService(serviceItemNames[position], [position] { modMain::OpenSlotServiceForm(position); });
        on(calibrationItemNames[position], [position] { modMain::OpenCalibrationForm(position); });
        onService(flashItemNames[position], [this, position] {
            if (modMain::AnalyserSilent())
                return;
            // The slot is changed only after the silence test, so a refused opening leaves the
            // shared slot as it was. It has to be set before Open, which is not told the position.
            linkState().Slot = position;
            frmFlashEE::Open(this);
        });
    }
    onService("mnuCertifiacate", [this] {
        // The certificate needs factory mode, whatever the menus show.
        modMain::BeginFormSession();
        if (!coreState().FactoryMode) {
            frmPassword dialog(this);
            dialog.exec();
        }
        // Tested again because the dialog may have been cancelled or may not have granted factory
        // mode.
        if (coreState().FactoryMode)
            frmCertificate::Open(this);
        // Runs even when no certificate was opened, as the password dialog may have changed the
        // access mode that the menus show.
        UpdateMenus(true);
    });
    // The debug windows are modeless and stay beside the device windows.
    onService("mnuRX", [this] {
        // One frame log: closing a second one would switch the log off under the first.
        if (frameLogWindow_) {
            frameLogWindow_->raise();
            frameLogWindow_->activateWindow();
            return;
        }
        modMain::BeginFormSession();
        frameLogWindow_ = new frmDebugRX(this);
        frameLogWindow_->setAttribute(Qt::WA_DeleteOnClose);
        frameLogWindow_->show();
    });
    // Unlike the frame log, each click opens a further window, and each deletes itself when
    // closed.
    onService("mnuTX", [this] {
        modMain::BeginFormSession();
        auto* raw = new frmDebugTX(this);
        raw->setAttribute(Qt::WA_DeleteOnClose);
        raw->show();
    });
    on("mnuAbout", [this] { modMain::ShowAbout(this, [] { modMain::EndFormSession(true); }); });
    // The column menu acts on the grid that popped it up, and only while it is up.
    on("mnuHide", [this] {
        if (columnGrid_)
            columnGrid_->HideColumn(columnUnderMouse_);
    });
    on("mnuShowAll", [this] {
        if (columnGrid_)
            columnGrid_->ShowAllColumns();
    });
    on("mnuHideAll", [this] {
        if (columnGrid_)
            columnGrid_->HideAllColumns();
    });
}

// The language must be loaded before the window is localised, and the menus are updated last:
// captions that depend on the connected modules would otherwise be overwritten by the dictionary's
// general ones.
void MDIGlowne::LoadSettings() {
    LinkState& s = linkState();
    // The text is kept as it was read, so that SaveSettings can write it back unchanged after a
    // run on another port.
    settingsComPort_ = modMain::ReadIniValue("Settings", "Com", "1");
    s.ComPort = modRegistry::PortFromSetting(settingsComPort_);
    s.Rs485Mode =
        modMain::ReadIniValue("Settings", "RS485", "False").compare("True", Qt::CaseInsensitive) == 0;
    s.Rs485ModeToSave = s.Rs485Mode;
    const int address = modMain::ReadIniValue("Settings", "AdresRS485", "1").toInt();
    // The range is tested before the value is narrowed to a byte: 260 gives 1 here, where a bare
    // cast would give 4. Text that is no number reads as 0 and also becomes 1.
    s.Rs485Address = std::uint8_t(address >= 1 && address <= 15 ? address : 1);
    appState().Lang.SetMarker(modMain::ReadIniValue("Settings", "Language", "gb"));
    appState().Lang.LanguageLoad();
    LocaliseMainWindow();
    UpdateMenus(true);
}

// The flag keeps the override out of the settings: with Com=3 stored and COM7 given for this run,
// SaveSettings writes 3 again.
void MDIGlowne::UsePortForThisRun(const QString& port) {
    LinkState& s = linkState();
    s.ComPort = port;
    s.ComPortForOneRun = true;
}

void MDIGlowne::SaveSettings() {
    const LinkState& s = linkState();
    // One write for all: a refused file says so once.
    modMain::SaveIniValues(
        QStringLiteral("Settings"),
        {{QStringLiteral("Com"), s.ComPortForOneRun ? settingsComPort_ : s.ComPort},
         // The mode the user chose or a detection confirmed, not a switch no scan confirmed.
         {QStringLiteral("RS485"), s.Rs485ModeToSave ? QStringLiteral("True") : QStringLiteral("False")},
         {QStringLiteral("AdresRS485"), QString::number(s.Rs485Address)},
         {QStringLiteral("Language"), appState().Lang.strMarker()}});
}

void MDIGlowne::closeEvent(QCloseEvent* event) {
    // The firmware loader goes on without the program; quitting meanwhile is the user's choice.
    if (!modMain::ProgramEnding() && dkm::LoaderRunning() &&
        !prompter().askedYes(Prompter::Icon::Question, windowTitle(),
                             modMain::DictText(QStringLiteral("TxtMDIG_117")), Prompter::Buttons::YesNo)) {
        // The refusal comes before anything is saved or detached, so the window goes on working
        // with its hooks in place.
        event->ignore();
        return;
    }
    // A program ended for the analyser's sake keeps the old settings.
    if (!modMain::ProgramEnding())
        SaveSettings();
    // Withdrawn before the program ends, so that late calls from the link code no longer reach a
    // closing window.
    detach();
    event->accept();
    // The program ends at once, without closing the other windows one by one.
    modMain::EndProgram(0);
}

void MDIGlowne::LocaliseMainWindow() {
    modMain::UseProgramTextFont(*this);
    setWindowTitle(modMain::ProgramTitleWithVersion());
    for (auto it = itemKeys().cbegin(); it != itemKeys().cend(); ++it) {
        const QString text = modMain::DictText(it.value());
        // A key without a dictionary text leaves the present caption, so an incomplete language
        // never blanks a menu item.
        if (QAction* a = actions_.value(it.key()); a && !text.isEmpty())
            a->setText(text);
    }
    for (const ToolDef& t : toolDefs) {
        const QString text = modMain::DictText(QString::fromLatin1(t.tooltipKey));
        if (!text.isEmpty())
            tools_.value(QString::fromLatin1(t.key))->setToolTip(text);
    }
    const QString caption = modMain::DictText(QStringLiteral("TxtMDIG_113"));
    if (!caption.isEmpty())
        rs485Caption_->setText(caption);
    // The panels have no such fallback: an empty text means no tooltip.
    panels_["Status"]->setToolTip(modMain::DictText(QStringLiteral("Txt_StatusTip")));
    panels_["online"]->setToolTip(modMain::DictText(QStringLiteral("Txt_StatusPortSet")));
    panels_["device"]->setToolTip(modMain::DictText(QStringLiteral("Txt_StatusAnalyzer")));
    panels_["serial"]->setToolTip(modMain::DictText(QStringLiteral("Txt_StatusSerialNo")));
}

void MDIGlowne::UpdateMenus(bool readCpuConfig) {
    LinkState& s = linkState();
    // Done before the inputs are gathered, so that they describe the state after the read. Callers
    // pass false when the configuration need not be read again.
    if (!s.AoModuleMode && readCpuConfig)
        modMain::ReadCpuConfig();
    MenuInputs in;
    in.aoModuleMode = s.AoModuleMode;
    in.serviceMode = coreState().ServiceMode;
    in.online = !modMain::AnalyserSilent();
    in.rs485Mode = s.Rs485Mode;
    in.dkmDisplay = s.DkmDisplay;
    in.cpuWorkMode = deviceStatus().CpuWorkMode;
    in.moduleType = s.ModuleType;
    in.edition = appState().Edition;
    // Row 0 of the tables serves the direct connection, rows 1 to 15 the RS485 addresses. Outside
    // that range the version, position types and name function keep their defaults.
    const int device = s.Rs485Mode ? s.Rs485Address : 0;
    if (device >= 0 && device <= 15) {
        in.mainUnitVersion = s.ModuleVersionText[device][0];
        // Five positions are passed on, although the slot items of the menus cover only 0 to 3.
        for (int p = 0; p < 5; ++p)
            in.positionTypes[p] = s.ModuleTable[device][p][0];
        // Passed as a function, so the name of a module is worked out only for a position that
        // asks for it. The device number is copied, while the table is read at the time of the
        // call.
        in.moduleName = [device](int p) {
            const auto& entry = linkState().ModuleTable[device][p];
            return modMain::GetModuleName(entry[0], entry[1], std::uint8_t(device), std::uint8_t(p), true);
        };
    }
    applyMenuStates(ComputeMenuStates(in));
}

void MDIGlowne::applyMenuStates(const MenuStates& m) {
    // In this case two items are enabled and everything else keeps its present state; the other
    // fields of the result are not applied.
    if (m.onlyServiceAnalogueOutputs) {
        actions_["mnuServiceSettings"]->setEnabled(true);
        actions_["mnuServiceAnaOut"]->setEnabled(true);
        return;
    }
    QLabel* service = panels_["service"];
    service->setVisible(m.serviceMenus);
    service->setText(m.serviceMenus ? QStringLiteral("SERVICE") : QString());
    actions_["mnuMode"]->setChecked(m.serviceMenus);
    actions_["mnuServiceSettings"]->setVisible(m.serviceMenus);
    actions_["mnuDebug"]->setVisible(m.serviceMenus);
    const auto apply = [this](const char* name, const ItemState& state) {
        QAction* a = actions_.value(QString::fromLatin1(name));
        a->setVisible(state.visible);
        a->setEnabled(state.enabled);
        // An empty caption means that the state has no text of its own, so the localised one
        // stays.
        if (!state.caption.isEmpty())
            a->setText(state.caption);
    };
    for (int p = 0; p < 4; ++p) {
        // Outside service mode the parent menu is hidden, so the items in it are left as they
        // were. The calibration items lie in another menu and are set in both modes.
        if (m.serviceMenus) {
            apply(serviceItemNames[p], m.serviceItems[p]);
            apply(flashItemNames[p], m.flashItems[p]);
        }
        apply(calibrationItemNames[p], m.calibrationItems[p]);
    }
    if (m.serviceMenus)
        apply("mnuVOCSensor", m.vocSensor);
    actions_["mnuCertifiacate"]->setVisible(m.certificate.visible);
    apply("mnuOperatingCycle", m.operatingCycle);
    apply("mnuRelays", m.relays);
    apply("mnuMMC_Down", m.flashCard);
    apply("mnuDisplays", m.displays);
    apply("mnuSensorStatus", m.sensorStatus);
    apply("mnu2point", m.calibration);
    // These four share one enabled flag, and their visibility is not touched here.
    for (const char* name : {"mnuMainSettings", "mnuResults", "mnuAnalogOutputs", "mnuMMC_Settings"})
        actions_.value(QString::fromLatin1(name))->setEnabled(m.mainSettings.enabled);
    actions_["mnuServiceSettings"]->setEnabled(m.serviceSettings.enabled);
    tools_["settings"]->setVisible(m.toolSettings);
    tools_["results"]->setVisible(m.toolResults);
    tools_["display"]->setVisible(m.toolDisplay);
    tools_["scheduler"]->setVisible(m.toolScheduler);
    tools_["analogue"]->setVisible(m.toolAnalogue);
    tools_["relay"]->setVisible(m.toolRelay);
    tools_["flashcard"]->setVisible(m.toolFlashCard);
    tools_["RS485Dev"]->setVisible(m.rs485Box);
    tools_["RS485Box"]->setVisible(m.rs485Box);
    // Comes after the state of mnuDisplays has been applied, so this caption wins over one given
    // there.
    if (!m.displaysCaption.isEmpty())
        actions_["mnuDisplays"]->setText(m.displaysCaption);
}

void MDIGlowne::UpdateStatusBar(bool directModule) {
    const StatusBarContent content = ReadStatusBarContent(directModule);
    panels_["Settings"]->setPixmap(linkPicture(content.online));
    panels_["Status"]->setText(content.status);
    panels_["online"]->setText(content.port);
    panels_["device"]->setText(content.device);
    panels_["serial"]->setText(content.serial);
    // The panels are filled first, so the status behind the fatal message can be seen while the
    // box is open. The program then ends with exit code 1.
    if (!content.fatalKey.isEmpty()) {
        prompter().error(windowTitle(), modMain::DictText(content.fatalKey));
        modMain::EndProgram(1);
    }
}

void MDIGlowne::FillRs485DeviceList() {
    LinkState& s = linkState();
    if (!s.Rs485Mode)
        return;
    // Detection has already picked the device and configured the port for it.
    fillingRs485Box_ = true;
    // Clearing and refilling change the current entry. While the flag is up, ChooseRs485Device
    // returns at once, so a refill is not taken for a choice and starts no new transmission.
    rs485Box_->clear();
    for (int d = 1; d <= 15; ++d) {
        if (!modMain::IsDevicePresent(std::uint8_t(d)))
            continue;
        // The address is stored as item data, since gaps make it differ from the index: with
        // devices 3 and 7 present, address 7 sits at index 1, and count() - 1 selects it just
        // after it was added.
        rs485Box_->addItem(modMain::DeviceListText(std::uint8_t(d)), d);
        if (d == s.Rs485Address)
            rs485Box_->setCurrentIndex(rs485Box_->count() - 1);
    }
    fillingRs485Box_ = false;
}

void MDIGlowne::ChooseRs485Device(int index) {
    // The index is checked against the present list, which may have been refilled while the choice
    // waited its turn in RunUserAction.
    if (fillingRs485Box_ || index < 0 || index >= rs485Box_->count())
        return;
    rs485Box_->setCurrentIndex(index);
    LinkState& s = linkState();
    const int device = rs485Box_->itemData(index).toInt();
    // Choosing the device already in use asks no question but still makes contact again below.
    if (device != s.Rs485Address) {
        if (!prompter().askedYes(Prompter::Icon::Question, windowTitle(),
                                 modMain::DictText(QStringLiteral("TxtMDIG_114")),
                                 Prompter::Buttons::YesNo)) {
            // Puts the box back on the device in use. Should that device not be in the list,
            // findData gives -1 and the box shows no selection.
            rs485Box_->setCurrentIndex(rs485Box_->findData(int(s.Rs485Address)));
            return;
        }
    }
    s.Rs485Address = std::uint8_t(device);
    modMain::ComputeDeviceAddress();
    // The device is already known from the list, so the flag is up for this contact and the clock
    // check. It is lowered again afterwards, so that a later restart of the transmission detects
    // as usual.
    s.SkipDetection = true;
    modMain::NawiazKontakt();
    modMain::CheckAnalyserClock();
    s.SkipDetection = false;
}
