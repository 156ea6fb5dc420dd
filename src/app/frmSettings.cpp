/*
 * Runs the dialog in which the user picks a serial port or a network analyser, an RS485 device and
 * the program language. The constructor builds the widgets, connects them and fills them from the
 * shared LinkState; the handlers write choices straight back to that state, so closing the window
 * does not undo them. Detection, contact and language changes can take long enough for the window
 * to go away, so the handlers that start them hold a QPointer to it and test that before touching
 * members again. OK applies the chosen link and accepts the dialog once the analyser answers.
 */
#include "app/frmSettings.h"

#include "app/MDIGlowne.h"
#include "core/AppState.h"
#include "core/DialogOpener.h"
#include "core/Fonts.h"
#include "core/Prompter.h"
#include "core/SettingsFile.h"
#include "core/Twips.h"
#include "link/Detection.h"
#include "link/DetectionHooks.h"
#include "link/DeviceIdentity.h"
#include "link/LinkIo.h"
#include "link/LinkState.h"
#include "link/NetworkDiscovery.h"
#include "link/PointerScope.h"
#include "link/Transport.h"
#include "link/diaChangeAddress.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QTabBar>
#include <QTabWidget>
#include <QVBoxLayout>

namespace connectionSettings {

QList<LanguageEntry> LanguageEntries(const QString& folder) {
    QList<LanguageEntry> entries;
    const QStringList files = QDir(folder).entryList({QStringLiteral("*.lng")}, QDir::Files, QDir::Name);
    for (const QString& file : files) {
        if (file.compare(QStringLiteral("slang_default.lng"), Qt::CaseInsensitive) == 0)
            continue;
        // The marker is the text between the first underscore and the next dot: "slang_de.lng"
        // gives "de". A file name without both, or with a marker clsLang rejects, is passed over.
        const qsizetype underscore = file.indexOf(u'_');
        const qsizetype dot = underscore < 0 ? -1 : file.indexOf(u'.', underscore);
        if (dot < 0)
            continue;
        const QString marker = file.mid(underscore + 1, dot - underscore - 1).toLower();
        if (marker.isEmpty() || !clsLang::IsValidMarker(marker))
            continue;
        entries.append({marker, LanguageItemText(marker)});
    }
    return entries;
}

// MarkerOfLanguageItem reverses this text, so the two must change together. With the name
// "German", marker "de" becomes "German (DE)"; without a name the item is the bare marker.
QString LanguageItemText(const QString& marker) {
    const QString name = modMain::DictText(marker);
    if (name.isEmpty())
        return marker;
    return name + QStringLiteral(" (") + marker.toUpper() + u')';
}

QString MarkerOfLanguageItem(const QString& item) {
    // The last opening bracket is used, so a name may contain brackets itself: "Name (X) (DE)"
    // still gives "de". An item without brackets is returned whole, which fits the bare marker
    // above.
    const qsizetype open = item.lastIndexOf(u'(');
    const qsizetype close = open < 0 ? -1 : item.indexOf(u')', open);
    if (close < 0)
        return item;
    return item.mid(open + 1, close - open - 1).toLower();
}

QList<DeviceItem> DeviceItems() {
    QList<DeviceItem> items;
    int position = 0;
    // All 15 addresses get an entry, so an entry's index is its address minus one. The position
    // counts present devices only: with devices 2 and 5 on the bus they get 0 and 1, and the
    // others get -1.
    for (std::uint8_t d = 1; d <= 15; ++d)
        items.append({modMain::DeviceListText(d), modMain::IsDevicePresent(d) ? position++ : -1});
    return items;
}

QStringList PortChoices(const QStringList& listed, const QString& chosen) {
    QStringList choices = listed;
    // A chosen port given as a path is offered even when enumeration did not find it. An unlisted
    // name without a leading slash is left out, and LiczComy then shows no selection.
    if (chosen.startsWith(u'/') && !choices.contains(chosen))
        choices.append(chosen);
    return choices;
}

} // namespace connectionSettings

namespace {

using modMain::DictText;

QString text(const char* key) {
    return DictText(QString::fromLatin1(key));
}

// The status-bar panel that shows the port and its settings.
void showPortInStatusBar() {
    const LinkState& s = linkState();
    // The window may be open before the main window exists, in which case there is no panel to
    // update.
    if (MDIGlowne* w = mainWindow())
        w->panel(QStringLiteral("online"))
            ->setText(QStringLiteral("COM: ") + s.ComPort + QStringLiteral("  @ ") + s.ComSettings);
}

constexpr int WidthTwips = 4680;

QGroupBox* groupBox(const char* name, QWidget* parent) {
    auto* box = new QGroupBox(parent);
    box->setObjectName(QString::fromLatin1(name));
    return box;
}

template <typename Widget> Widget* named(const char* name, QWidget* parent) {
    auto* widget = new Widget(parent);
    widget->setObjectName(QString::fromLatin1(name));
    return widget;
}

} // namespace

frmSettings::frmSettings(QWidget* parent) : QDialog(parent), discovery_(new NetworkDiscovery(this)) {
    // Where the discovery request goes is a setting: the broadcast address unless a site needs another.
    discovery_->settings.targetAddress = modMain::ReadIniValue(
        QStringLiteral("Network"), QStringLiteral("DiscoveryAddress"), discovery_->settings.targetAddress);
    setObjectName(QStringLiteral("frmSettings"));
    modMain::UseProgramTextFont(*this);

    // Both pages have to be built before the connections below, which use the widgets made there.
    // The port page in turn needs discovery_ for the range of its progress bar.
    tabs_ = named<QTabWidget>("TabStrip1", this);
    tabs_->addTab(buildPortPage(), QString());
    tabs_->addTab(buildLanguagePage(), QString());
    // Both tab captions show whole: the window widens to them rather than scrolling or eliding.
    tabs_->tabBar()->setUsesScrollButtons(false);
    tabs_->tabBar()->setElideMode(Qt::ElideNone);
    Command1_ = named<QPushButton>("Command1", this);
    Command1_->setDefault(true);
    Command2_ = named<QPushButton>("Command2", this);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(Command1_);
    buttons->addWidget(Command2_);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(tabs_);
    layout->addLayout(buttons);
    resize(TwipsToPixels(WidthTwips), sizeHint().height());

    connect(cboCOMM_, &QComboBox::activated, this, &frmSettings::onPortChosen);
    // The clicked signal reports only the user's action, so the setChecked calls in the
    // constructor and in onDetecting start no detection.
    connect(chkSiec_, &QCheckBox::clicked, this, &frmSettings::onRs485Clicked);
    connect(Combo1_, &QComboBox::activated, this, &frmSettings::onDeviceChosen);
    connect(Command4_, &QPushButton::clicked, this, &frmSettings::onDetect);
    connect(Command3_, &QPushButton::clicked, this, &frmSettings::onAddressChange);
    connect(serialOption_, &QRadioButton::clicked, this, [this] { onLinkType(0); });
    connect(networkOption_, &QRadioButton::clicked, this, [this] { onLinkType(1); });
    connect(btnDiscover_, &QPushButton::clicked, this, &frmSettings::onDiscover);
    // Only the user's choice changes the language: refilling the list raises no activation.
    connect(cboLang_, &QComboBox::activated, this, &frmSettings::onLanguageChosen);
    connect(Command1_, &QPushButton::clicked, this, &frmSettings::onOk);
    connect(Command2_, &QPushButton::clicked, this, &QDialog::reject);
    connect(discovery_, &NetworkDiscovery::countdownChanged, this,
            [this] { ProgressBar1_->setValue(discovery_->progress()); });
    connect(discovery_, &NetworkDiscovery::listChanged, this, [this] {
        const QStringList& items = discovery_->listItems();
        // The widget copies the discovery list by appending what it lacks: with 2 rows shown and 5
        // items known, items 2 to 4 are added. A list shorter than the rows shown cannot be a
        // continuation, so the widget is emptied and filled from the start.
        if (items.size() < lstOrvix_->count())
            lstOrvix_->clear();
        // The new lines of a tick go in as one batch: the list lays itself out once.
        lstOrvix_->addItems(items.mid(lstOrvix_->count()));
    });
    connect(discovery_, &NetworkDiscovery::finished, this, &frmSettings::onDiscoveryFinished);

    LinkState& s = linkState();
    LiczComy();
    // With no port set yet, the first one found becomes the program's port at once, without
    // waiting for OK.
    if (s.ComPort.isEmpty() && cboCOMM_->count() > 0) {
        s.ComPort = cboCOMM_->itemText(0);
        cboCOMM_->setCurrentIndex(0);
    }
    // The option shows the choice; LinkType follows the user's click or OK, so that closing
    // the window leaves a network link as it was.
    serialOption_->setChecked(true);
    btnDiscover_->setEnabled(false);
    chkSiec_->setChecked(s.Rs485Mode);
    if (s.Rs485Mode)
        FillDeviceList();
    showRs485Frame();
    dialogOpener().CallerForm = this;
    WypelnijComboJezyk();
    Localise();

    // Installed last, so a detection report meets a fully built window. The callback captures this
    // and must not outlive the window.
    hooks_.install(detectionHooks().settingsWindowDetecting, [this](bool running) { onDetecting(running); });
}

frmSettings::~frmSettings() = default;

QWidget* frmSettings::buildPortPage() {
    auto* page = new QWidget;
    page->setObjectName(QStringLiteral("PortPage"));

    portFrame_ = groupBox("Frame1_0", page);
    portLabel_ = named<QLabel>("Label2", portFrame_);
    cboCOMM_ = named<QComboBox>("cboCOMM", portFrame_);
    auto* portRow = new QHBoxLayout(portFrame_);
    portRow->addWidget(portLabel_);
    portRow->addWidget(cboCOMM_, 1);

    chkSiec_ = named<QCheckBox>("chkSiec", page);
    frmSiec_ = groupBox("frmSiec", page);
    Combo1_ = named<QComboBox>("Combo1", frmSiec_);
    Command4_ = named<QPushButton>("Command4", frmSiec_);
    Command3_ = named<QPushButton>("Command3", frmSiec_);
    auto* deviceLayout = new QVBoxLayout(frmSiec_);
    deviceLayout->addWidget(Combo1_);
    auto* deviceButtons = new QHBoxLayout;
    deviceButtons->addWidget(Command4_);
    deviceButtons->addWidget(Command3_);
    deviceLayout->addLayout(deviceButtons);
    Label1_ = named<QLabel>("Label1", page);
    Label1_->setWordWrap(true);
    Label1_->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    // The hint stands in the place of the device frame outside RS485 mode.
    auto* rs485Place = new QGridLayout;
    rs485Place->addWidget(frmSiec_, 0, 0);
    rs485Place->addWidget(Label1_, 0, 0);

    serialOption_ = named<QRadioButton>("Option1_0", page);
    networkOption_ = named<QRadioButton>("Option1_1", page);
    Frame2_ = groupBox("Frame2", page);
    lstOrvix_ = named<QListWidget>("lstOrvix", Frame2_);
    btnDiscover_ = named<QPushButton>("btnDiscover", Frame2_);
    ProgressBar1_ = named<QProgressBar>("ProgressBar1", Frame2_);
    ProgressBar1_->setRange(0, discovery_->settings.ticks);
    ProgressBar1_->setValue(0);
    ProgressBar1_->setTextVisible(false);
    auto* networkLayout = new QVBoxLayout(Frame2_);
    networkLayout->addWidget(lstOrvix_);
    auto* discoverRow = new QHBoxLayout;
    discoverRow->addWidget(btnDiscover_);
    discoverRow->addWidget(ProgressBar1_, 1);
    networkLayout->addLayout(discoverRow);

    auto* layout = new QVBoxLayout(page);
    layout->addWidget(portFrame_);
    layout->addWidget(chkSiec_);
    layout->addLayout(rs485Place);
    layout->addWidget(serialOption_);
    layout->addWidget(networkOption_);
    layout->addWidget(Frame2_);
    return page;
}

QWidget* frmSettings::buildLanguagePage() {
    auto* page = new QWidget;
    page->setObjectName(QStringLiteral("LanguagePage"));
    languageFrame_ = groupBox("Frame1_1", page);
    languageLabel_ = named<QLabel>("Label6", languageFrame_);
    cboLang_ = named<QComboBox>("cboLang", languageFrame_);
    auto* row = new QHBoxLayout(languageFrame_);
    row->addWidget(languageLabel_);
    row->addWidget(cboLang_, 1);
    auto* layout = new QVBoxLayout(page);
    layout->addWidget(languageFrame_);
    layout->addStretch();
    return page;
}

// The widgets are created without captions, so a new control needs its text here. It runs at
// opening and again after a language change, which is why no caption may be set only once
// elsewhere.
void frmSettings::Localise() {
    setWindowTitle(text("frmSet_001"));
    tabs_->setTabText(0, text("frmSet_002"));
    tabs_->setTabText(1, text("frmSet_003"));
    portFrame_->setTitle(text("frmSet_004"));
    portLabel_->setText(text("frmSet_005") + u':');
    languageFrame_->setTitle(text("frmSet_006"));
    languageLabel_->setText(text("frmSet_007") + u':');
    Command1_->setText(QStringLiteral("&OK"));
    Command2_->setText(text("Txt_Close"));
    chkSiec_->setText(text("frmSet_008"));
    frmSiec_->setTitle(text("frmSet_009"));
    Command4_->setText(text("frmSet_010"));
    Command3_->setText(text("frmSet_011"));
    Label1_->setText(text("frmSet_012") + u'\n' + text("frmSet_013"));
    Frame2_->setTitle(text("frmSet_015"));
    btnDiscover_->setText(text("frmSet_016"));
    serialOption_->setText(text("frmSet_017"));
    networkOption_->setText(text("frmSet_018"));
}

void frmSettings::LiczComy() {
    const LinkState& s = linkState();
    modRegistry::EnumerateComPorts();
    cboCOMM_->clear();
    cboCOMM_->addItems(connectionSettings::PortChoices(s.ComPortList, s.ComPort));
    // findText gives -1 for a port that is not in the list, which leaves the box without a
    // selection; onOk treats that as having no port to open.
    cboCOMM_->setCurrentIndex(cboCOMM_->findText(s.ComPort));
    cboCOMM_->setVisible(true);
    cboCOMM_->setEnabled(true);
}

void frmSettings::FillDeviceList() {
    deviceItems_ = connectionSettings::DeviceItems();
    Combo1_->clear();
    for (const auto& item : deviceItems_)
        Combo1_->addItem(item.text);
    const int address = linkState().Rs485Address;
    // Address minus one is the right index because the list holds absent devices too. For an
    // address outside 1..15 the box stays on its first item, which Qt selects while filling.
    if (address >= 1 && address <= 15)
        Combo1_->setCurrentIndex(address - 1);
    modMain::ComputeDeviceAddress();
}

void frmSettings::WypelnijComboJezyk() {
    languages_ = connectionSettings::LanguageEntries(appState().DataFolder);
    const QString current = appState().Lang.strMarker();
    cboLang_->clear();
    int selected = -1;
    for (const auto& entry : languages_) {
        if (entry.marker == current)
            selected = cboLang_->count();
        cboLang_->addItem(entry.text);
    }
    // When no file carries the current marker, the index is still -1 and the box shows no language
    // rather than a wrong one.
    cboLang_->setCurrentIndex(selected);
}

// The frame and the hint share one grid cell, so exactly one of them may be visible. Call this
// after each change of Rs485Mode made here.
void frmSettings::showRs485Frame() {
    const bool rs485 = linkState().Rs485Mode;
    frmSiec_->setVisible(rs485);
    Label1_->setVisible(!rs485);
}

void frmSettings::onPortChosen(int index) {
    LinkState& s = linkState();
    const QString name = cboCOMM_->itemText(index);
    // Choosing the current port again must not close a line that is in use.
    if (index < 0 || name == s.ComPort)
        return;
    // The port opens at the next command.
    linkIo().line().close();
    s.ComPort = name;
    // A port the user picks here is no longer one meant for a single run.
    s.ComPortForOneRun = false;
    showPortInStatusBar();
}

void frmSettings::onRs485Clicked(bool ticked) {
    LinkState& s = linkState();
    // Read before the mode is overwritten, since the bus is scanned only when the mode was off
    // until now.
    const bool wasOn = s.Rs485Mode;
    s.Rs485Mode = ticked;
    // The user's choice is kept in the settings file (a detection that finds analysers may change it).
    s.Rs485ModeToSave = ticked;
    if (ticked) {
        const QPointer<frmSettings> self(this);
        setEnabled(false);
        if (!wasOn)
            modMain::WykryjOrvixy();
        // Detection may have outlasted the window. After that not even setEnabled may be called,
        // so the handler leaves at once.
        if (!self)
            return;
        FillDeviceList();
        RedrawStatusBar();
        setEnabled(true);
    }
    showRs485Frame();
}

void frmSettings::onDeviceChosen(int index) {
    if (index < 0 || index >= deviceItems_.size())
        return;
    // The main window's box lists present devices only, so the index has to be translated: with
    // devices 2 and 5 on the bus, choosing device 5 here is index 4 but position 1 there.
    const int position = deviceItems_.at(index).position;
    if (position < 0) {
        prompter().error(windowTitle(), text("TxtMsg_019"));
        // Setting the index from code raises no activated signal, so this handler is not entered
        // again.
        Combo1_->setCurrentIndex(0);
        return;
    }
    if (MDIGlowne* w = mainWindow())
        w->ChooseRs485Device(position);
}

void frmSettings::onDetect() {
    const QPointer<frmSettings> self(this);
    setEnabled(false);
    modMain::WykryjOrvixy();
    if (!self)
        return;
    // The stored positions come from the device table before the scan, so the list is rebuilt
    // before the user can choose from it again.
    FillDeviceList();
    RedrawStatusBar();
    setEnabled(true);
}

void frmSettings::onAddressChange() {
    const QPointer<frmSettings> self(this);
    diaChangeAddress dialog(this);
    dialog.exec();
    if (!self)
        return;
    // A changed address makes the known device table out of date, so the bus is scanned again. The
    // window is tested a second time afterwards because that scan may outlast it as well.
    if (dialog.AddressChanged)
        modMain::WykryjOrvixy();
    if (self)
        FillDeviceList();
}

void frmSettings::onLinkType(int type) {
    linkState().LinkType = std::uint8_t(type);
    // Searching is possible only with the network option chosen and no search under way.
    btnDiscover_->setEnabled(type == 1 && !discovery_->isRunning());
}

void frmSettings::onDiscover() {
    ProgressBar1_->setRange(0, discovery_->settings.ticks);
    ProgressBar1_->setValue(0);
    if (!discovery_->start()) {
        prompter().error(windowTitle(), discovery_->error());
        return;
    }
    // The button and the pointer change only after a successful start, so the failure branch has
    // nothing to restore. onDiscoveryFinished undoes both.
    btnDiscover_->setEnabled(false);
    setCursor(Qt::WaitCursor);
}

void frmSettings::onDiscoveryFinished() {
    const int selected = discovery_->selectedIndex();
    if (selected >= 0 && selected < lstOrvix_->count())
        lstOrvix_->setCurrentRow(selected);
    // The user may have switched to the serial option during the search, so the button follows the
    // option instead of simply being enabled.
    btnDiscover_->setEnabled(networkOption_->isChecked());
    unsetCursor();
}

void frmSettings::onLanguageChosen(int index) {
    if (index < 0 || index >= cboLang_->count())
        return;
    const QPointer<frmSettings> self(this);
    const QPointer<MDIGlowne> main(mainWindow());
    {
        // The inner block limits the wait pointer to the change itself; it ends before the windows
        // are enabled again.
        PointerScope hourglass(Qt::WaitCursor);
        if (main)
            main->setEnabled(false);
        setEnabled(false);
        appState().Lang.ChangeLanguage(connectionSettings::MarkerOfLanguageItem(cboLang_->itemText(index)));
        if (self) {
            // The item names come from the dictionary that has just changed, so the list is
            // refilled as well as the captions. The index passed in must not be used after this.
            WypelnijComboJezyk();
            Localise();
        }
        if (main)
            main->LocaliseMainWindow();
    }
    if (main)
        main->setEnabled(true);
    if (self)
        setEnabled(true);
}

void frmSettings::onOk() {
    LinkState& s = linkState();
    const QPointer<frmSettings> self(this);
    if (networkOption_->isChecked()) {
        s.LinkType = 1;
        const QList<QListWidgetItem*> chosen = lstOrvix_->selectedItems();
        const int row = chosen.isEmpty() ? -1 : lstOrvix_->row(chosen.first());
        // The row is used as an index into the analysers found, so both lists must keep the same
        // order. With no row selected, the host and serial number already in LinkState are left
        // for ConnectTcp.
        if (row >= 0 && row < discovery_->analysers().size()) {
            s.TcpHost = discovery_->analysers().at(row).address;
            s.TcpSerial = discovery_->analysers().at(row).serial;
        }
        modMain::ConnectTcp();
        modMain::NawiazKontakt();
    } else {
        s.LinkType = 0;
        // Without a port there is nothing to open, so the window closes with no attempt at
        // contact.
        if (cboCOMM_->currentIndex() < 0) {
            close();
            return;
        }
        // A network link left open would carry every command past the serial port.
        modMain::DisconnectTcp();
        s.ComPort = cboCOMM_->currentText();
        s.ComPortForOneRun = false;
        showPortInStatusBar();
        // On failure the window stays open and usable, since it is disabled only further down, and
        // the user can pick another port.
        if (!modMain::OpenSerialPort(true)) {
            prompter().error(QStringLiteral("Port ") + s.ComPort, text("TxtMDIG_045") + u'\n' + s.PortError);
            return;
        }
        // Ticking the box has detected the bus already.
        if (chkSiec_->isChecked())
            s.SkipDetection = true;
        setEnabled(false);
        modMain::NawiazKontakt();
    }
    // The flag is meant for this one contact. It is cleared before the window test because it
    // belongs to the shared state and would otherwise stay set if the window had gone.
    s.SkipDetection = false;
    if (!self)
        return;
    setEnabled(true);
    // The window stays while the analyser does not answer.
    if (!s.NoAnswer)
        accept();
}

// Called with true when a detection starts and with false when it ends, including detections this
// window did not start itself.
void frmSettings::onDetecting(bool running) {
    if (running) {
        setEnabled(false);
        // The bus is named as being detected only when detection scans it.
        if (!linkState().Rs485Mode)
            return;
        chkSiec_->setText(text("frmSet_008") + QStringLiteral(" - ") + text("frmSet_014"));
        chkSiec_->setStyleSheet(QStringLiteral("color: red"));
        return;
    }
    // Everything is restored even if the start left the caption alone. The box is set from
    // Rs485Mode again because detection may have changed the mode.
    chkSiec_->setText(text("frmSet_008"));
    chkSiec_->setStyleSheet(QString());
    chkSiec_->setChecked(linkState().Rs485Mode);
    setEnabled(true);
}
