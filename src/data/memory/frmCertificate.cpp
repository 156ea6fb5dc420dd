/*
 * Lists the modules in slots 0 to 3 of the current device with their serial numbers and sensor
 * records, and starts the backup and the saving of sensor data. The constructor builds the
 * widgets, restores the settings and runs RefreshModules, which fills the labels, then the module
 * list, the records and the rows. Clicks that use the link go through runClick and wait their
 * turn. The shared Busy flag greys the controls and blocks closing. Code that changes the link's
 * slot recomputes the device address and puts slot 0 back when done.
 */
#include "data/memory/frmCertificate.h"

#include "core/AppState.h"
#include "core/CoreState.h"
#include "core/DialogOpener.h"
#include "core/Fonts.h"
#include "core/Prompter.h"
#include "core/SettingsFile.h"
#include "core/Twips.h"
#include "core/frmDirSelect.h"
#include "data/memory/CertificateDevice.h"
#include "link/Commands.h"
#include "link/DetectionHooks.h"
#include "link/DeviceIdentity.h"
#include "link/LinkState.h"
#include "link/WindowSequence.h"
#include "link/WindowSession.h"
#include "modules/base/DialogSeam.h"
#include "modules/base/WindowCaptions.h"
#include "modules/base/WindowParts.h"

#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QFontDatabase>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStackedLayout>
#include <QVBoxLayout>

using modulewindow::ElementName;
using modulewindow::Named;

const QString frmCertificate::WindowTitle = QStringLiteral("Zapis pamieci FlashEE dla certyfikatow");

namespace {

const QString CertificateSection = QStringLiteral("Certificate");
// Also the mark of an empty slot: the refresh, the module list and the record loading all compare
// a slot's label with this text, so it must stay equal to what GetModuleName gives for no module.
const QString NoModule = QStringLiteral("---");

QLabel* certificateLabel(const QString& name, const QString& text, QWidget* parent) {
    auto* l = Named<QLabel>(name, parent);
    l->setText(text);
    return l;
}

} // namespace

void frmCertificate::Open(QWidget* parent) {
    modulewindow::ShowDeviceWindow(new frmCertificate(parent));
}

frmCertificate::frmCertificate(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("frmCertificate"));
    setWindowTitle(WindowTitle);
    modMain::UseProgramTextFont(*this);
    // Both frames come first, because the layouts and connections below use their widgets.
    buildModuleFrame();
    buildSensorFrame();
    btnRefresh = Named<QPushButton>(QStringLiteral("btnRefresh"), this);
    btnRefresh->setText(QStringLiteral("Refresh"));
    btnCancel = Named<QPushButton>(QStringLiteral("btnCancel"), this);
    btnCancel->setText(QStringLiteral("Cancel"));
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(btnRefresh);
    buttons->addWidget(btnCancel);
    auto* sensorArea = new QWidget(this);
    // Sensor rows and sensor info share one place, one visible at a time; showSensorInfo switches
    // to the info and RefreshModules back to the rows.
    sensorStack_ = new QStackedLayout(sensorArea);
    sensorStack_->addWidget(frmSensorData);
    sensorStack_->addWidget(frmSensorInfo);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(frmSensorModule);
    layout->addWidget(sensorArea, 1);
    layout->addLayout(buttons);

    // Refresh, backup and sensor save talk to the modules and so wait their turn in runClick; the
    // folder and info buttons act at once.
    connect(btnRefresh, &QPushButton::clicked, this,
            [this] { runClick("refresh", &frmCertificate::RefreshModules); });
    connect(btnCancel, &QPushButton::clicked, this, &frmCertificate::reject);
    connect(btnDir, &QPushButton::clicked, this, &frmCertificate::chooseFolder);
    connect(btnSave, &QPushButton::clicked, this,
            [this] { runClick("backup", &frmCertificate::BackupFlashEE); });
    connect(btnSensorSave, &QPushButton::clicked, this,
            [this] { runClick("sensors", &frmCertificate::SaveSensorDataToDevice); });
    connect(btnSensorInfo, &QPushButton::clicked, this, &frmCertificate::showSensorInfo);
    connect(cmbModule, &QComboBox::currentIndexChanged, this, [this](int index) {
        // Clearing and filling the list also fires this signal; until the refresh is over the
        // records do not match the list, so those changes are ignored.
        if (!listReady_ || index < 0)
            return;
        // The slot comes from the item's data, not its index: with modules in slots 0 and 2, index
        // 1 means slot 2.
        selectedSlot_ = cmbModule->itemData(index).toInt();
        showRows();
    });
    // A QLabel has no clicked signal, so eventFilter catches the mouse on it.
    lblSensorInfo->installEventFilter(this);

    // Only a stored "1" ticks the box; a missing or different value leaves it clear.
    chkOver->setChecked(
        modMain::ReadIniValue(CertificateSection, QStringLiteral("Over"), QStringLiteral("0")) == u"1");
    txtDirSelect->setText(
        modMain::ReadIniValue(CertificateSection, QStringLiteral("DirInit"), appState().DataFolder));
    // Taken once the saved folder is in the box; chooseFolder takes it again after a new choice.
    imageFolder_ = txtDirSelect->text();
    // Lives to the end of the constructor, so the whole first refresh runs as one sequence; it has
    // to be declared before the call.
    const sequences::WindowSequence load;
    RefreshModules();
}

void frmCertificate::buildModuleFrame() {
    frmSensorModule = Named<QGroupBox>(QStringLiteral("frmSensorModule"), this);
    frmSensorModule->setTitle(QStringLiteral("Moduły"));
    auto* grid = new QGridLayout;
    const char* const headings[] = {"Slot", "Typ sensora", "Numer seryjny", "Wersja firmware"};
    for (int c = 0; c < 4; ++c) {
        lblDesc[c] =
            certificateLabel(ElementName("lblDesc", c), QString::fromUtf8(headings[c]), frmSensorModule);
        grid->addWidget(lblDesc[c], 0, c);
    }
    // Grid row 0 holds the headings, so slot i sits in row i + 1. The label arrays themselves are
    // indexed by slot, which RefreshModules relies on.
    for (int i = 0; i < 4; ++i) {
        Label1[i] = certificateLabel(ElementName("Label1", i), QStringLiteral("%1.").arg(i), frmSensorModule);
        lblSensor[i] = certificateLabel(ElementName("lblSensor", i), NoModule, frmSensorModule);
        lblSerialNo[i] = certificateLabel(ElementName("lblSerialNo", i), NoModule, frmSensorModule);
        lblFirmware[i] = certificateLabel(ElementName("lblFirmware", i), NoModule, frmSensorModule);
        grid->addWidget(Label1[i], i + 1, 0);
        grid->addWidget(lblSensor[i], i + 1, 1);
        grid->addWidget(lblSerialNo[i], i + 1, 2);
        grid->addWidget(lblFirmware[i], i + 1, 3);
    }
    lblInfo = certificateLabel(QStringLiteral("lblInfo"), QStringLiteral("UWAGI!!!"), frmSensorModule);
    Label2 = certificateLabel(QStringLiteral("Label2"), QStringLiteral("Katalog dla plikow FlashEE:"),
                              frmSensorModule);
    txtDirSelect = Named<QLineEdit>(QStringLiteral("txtDirSelect"), frmSensorModule);
    // Stands only until the constructor puts the saved folder in.
    txtDirSelect->setText(QStringLiteral("katalog"));
    btnDir = Named<QPushButton>(QStringLiteral("btnDir"), frmSensorModule);
    btnDir->setText(QStringLiteral("Zmien"));
    chkOver = Named<QCheckBox>(QStringLiteral("chkOver"), frmSensorModule);
    chkOver->setText(QStringLiteral("nadpisz starsze pliki"));
    // Neither loaded from nor saved to the settings, unlike chkOver, so it starts clear in each
    // new window.
    chk512 = Named<QCheckBox>(QStringLiteral("chk512"), frmSensorModule);
    chk512->setText(QStringLiteral("tylko pierwsze 512 bajtow"));
    btnSave = Named<QPushButton>(QStringLiteral("btnSave"), frmSensorModule);
    btnSave->setText(QStringLiteral("Odczytaj zawartość pamięci FlashEE i zapisz do plików *.bin"));
    auto* folder = new QHBoxLayout;
    folder->addWidget(Label2);
    folder->addWidget(txtDirSelect, 1);
    folder->addWidget(btnDir);
    auto* options = new QHBoxLayout;
    options->addWidget(chkOver);
    options->addWidget(chk512);
    options->addStretch(1);
    auto* frame = new QVBoxLayout(frmSensorModule);
    frame->addLayout(grid);
    frame->addWidget(lblInfo);
    frame->addLayout(folder);
    frame->addLayout(options);
    frame->addWidget(btnSave);
}

void frmCertificate::buildSensorFrame() {
    frmSensorData = Named<QGroupBox>(QStringLiteral("frmSensorData"), this);
    frmSensorData->setTitle(QString::fromUtf8("Dane sensorów"));
    cmbModule = Named<QComboBox>(QStringLiteral("cmbModule"), frmSensorData);
    auto* grid = new QGridLayout;
    const char* const titles[] = {"Kanał", "Numer seryjny", "Typ sensora", "Data inst."};
    for (int c = 0; c < 4; ++c) {
        lblTitleType[c] =
            certificateLabel(ElementName("lblTitleType", c), QString::fromUtf8(titles[c]), frmSensorData);
        grid->addWidget(lblTitleType[c], 0, c);
    }
    // The rows are made once and for good; showRows fills or hides them for the selected slot. The
    // sample texts set here are replaced or hidden by the refresh that ends the constructor.
    for (int i = 0; i < ShownRows; ++i) {
        lblSensChannel[i] =
            certificateLabel(ElementName("lblSensChannel", i), QStringLiteral("0. ---"), frmSensorData);
        txtSensSerialNo[i] = Named<QLineEdit>(ElementName("txtSensSerialNo", i), frmSensorData);
        txtSensSerialNo[i]->setText(QStringLiteral("12345678"));
        cmbSensType[i] = Named<QComboBox>(ElementName("cmbSensType", i), frmSensorData);
        txtSensWarranty[i] = Named<QLineEdit>(ElementName("txtSensWarranty", i), frmSensorData);
        txtSensWarranty[i]->setText(QStringLiteral("2011.09.11"));
        grid->addWidget(lblSensChannel[i], i + 1, 0);
        grid->addWidget(txtSensSerialNo[i], i + 1, 1);
        grid->addWidget(cmbSensType[i], i + 1, 2);
        grid->addWidget(txtSensWarranty[i], i + 1, 3);
    }
    btnSensorSave = Named<QPushButton>(QStringLiteral("btnSensorSave"), frmSensorData);
    btnSensorSave->setText(QStringLiteral("Save"));
    btnSensorInfo = Named<QPushButton>(QStringLiteral("btnSensorInfo"), frmSensorData);
    btnSensorInfo->setText(QStringLiteral("Sensor Info"));
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(btnSensorInfo);
    buttons->addStretch(1);
    buttons->addWidget(btnSensorSave);
    auto* frame = new QVBoxLayout(frmSensorData);
    frame->addWidget(cmbModule);
    frame->addLayout(grid);
    frame->addStretch(1);
    frame->addLayout(buttons);

    frmSensorInfo = Named<QGroupBox>(QStringLiteral("frmSensorInfo"), this);
    frmSensorInfo->setTitle(QStringLiteral("Sensor Info"));
    lblSensorInfo = certificateLabel(QStringLiteral("lblSensorInfo"),
                                     QStringLiteral("Parametry sensorów    VISIBLE: FALSE"), frmSensorInfo);
    lblSensorInfo->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    // The table's columns are padded with blanks: a fixed-pitch font keeps them under the heading.
    lblSensorInfo->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    auto* info = new QVBoxLayout(frmSensorInfo);
    info->setContentsMargins(TwipsToPixels(150), TwipsToPixels(250), TwipsToPixels(150), TwipsToPixels(150));
    info->addWidget(lblSensorInfo);
}

void frmCertificate::showEvent(QShowEvent* event) {
    // Push buttons in a QDialog are auto-default, so Enter in a text box would press one of them
    // and could start a transfer. Doing this on show reaches every button, whichever frame it was
    // built in.
    for (QPushButton* button : findChildren<QPushButton*>())
        button->setAutoDefault(false);
    QDialog::showEvent(event);
}

// icon is the number of a Prompter::Icon value and is cast back unchecked, so callers must pass
// one of those.
void frmCertificate::messageBox(int icon, const QString& text) {
    prompter().message(Prompter::Icon(icon), WindowTitle, text, Prompter::Buttons::Ok);
}

// The state is worked out afresh from Busy at each call, so this has to be called after Busy
// changes; nothing here watches the flag.
void frmCertificate::UpdateControls() {
    // A click that waits for another window's sequence greys the controls as a transfer does.
    const bool idle = !coreState().Busy && !sequences::ActionWaiting(this);
    // Cancel is greyed too, in step with reject(), which refuses to close while Busy is set.
    for (QWidget* w :
         {static_cast<QWidget*>(btnSave), static_cast<QWidget*>(btnRefresh), static_cast<QWidget*>(btnCancel),
          static_cast<QWidget*>(chkOver), static_cast<QWidget*>(txtDirSelect), static_cast<QWidget*>(btnDir)})
        w->setEnabled(idle);
    // Nor are the rows saved while the window reads or writes.
    frmSensorData->setEnabled(idle);
}

// Reads cell 3 of one slot and returns it as at least eight digits, or "err" when the module does
// not answer. Slot 0 is addressed again on both outcomes.
QString frmCertificate::CzytajSerial(int slot) {
    LinkState& s = linkState();
    s.Slot = std::uint8_t(slot);
    // The address follows from the slot, so it must be recomputed after each change of Slot and
    // before the next command.
    modMain::ComputeDeviceAddress();
    modRozkazy::ReadCell(3);
    QString text = QStringLiteral("err");
    if (!s.NoAnswer) {
        // Data start at index 1, lowest byte first: 4E, 61, BC, 00 give 12345678, and a value of
        // 42 becomes "00000042". The casts come before the shifts so that a top byte of 128 or
        // more does not run into the sign of an int.
        const quint32 value = quint32(s.CellBytes[1]) | quint32(s.CellBytes[2]) << 8 |
                              quint32(s.CellBytes[3]) << 16 | quint32(s.CellBytes[4]) << 24;
        text = QStringLiteral("%1").arg(value, 8, 10, QLatin1Char('0'));
    }
    s.Slot = 0;
    modMain::ComputeDeviceAddress();
    return text;
}

void frmCertificate::RefreshModules() {
    // Turns null if the window is destroyed while a read or a message box is running; it is tested
    // after such calls, before members are used again.
    const QPointer<frmCertificate> self(this);
    // Mutes the list's change handler until the last line of this method, when list, records and
    // rows agree again.
    listReady_ = false;
    // Set before UpdateControls, which reads it, so the buttons are grey before the first command
    // goes out.
    coreState().Busy = true;
    UpdateControls();
    RedrawMenus();
    // This is also the way back from the sensor info, whose click runs this refresh.
    sensorStack_->setCurrentWidget(frmSensorData);
    const LinkState& s = linkState();
    const std::uint8_t device = certificate::CurrentDevice();
    for (int slot = 0; slot < 4; ++slot) {
        const auto& entry = s.ModuleTable[device][std::size_t(slot)];
        lblSerialNo[slot]->setText(NoModule);
        lblFirmware[slot]->setText(NoModule);
        lblSensor[slot]->setText(
            modMain::GetModuleName(entry[0], entry[1], device, std::uint8_t(slot), false));
        // An empty slot costs no traffic and keeps "---" in all three columns.
        if (lblSensor[slot]->text() == NoModule)
            continue;
        const QString serial = CzytajSerial(slot);
        if (!self)
            return;
        lblSerialNo[slot]->setText(serial);
        // The version comes from the table in the link state; only the serial number is read from
        // the module here.
        lblFirmware[slot]->setText(s.ModuleVersionText[device][std::size_t(slot)]);
    }
    // This reads sensor records over the link and may show message boxes, hence the test of self
    // after it.
    fillModuleList();
    if (!self)
        return;
    if (s.NoAnswer)
        messageBox(int(Prompter::Icon::Information),
                   sequences::UnansweredText(QStringLiteral("Uwaga! Brak polaczenia z urzadzeniem!")));
    // Cleared only after the message, so the controls stay grey while it is open, and before
    // UpdateControls so that they come back.
    coreState().Busy = false;
    UpdateControls();
    RedrawMenus();
    listReady_ = true;
}

void frmCertificate::fillModuleList() {
    cmbModule->clear();
    for (int slot = 0; slot < 4; ++slot)
        if (lblSensor[slot]->text() != NoModule)
            cmbModule->addItem(lblSensor[slot]->text(), slot);
    if (cmbModule->count() > 0)
        cmbModule->setCurrentIndex(0);
    // The change handler is muted here, so slot, records and rows are set directly, the records
    // first because showRows displays them.
    selectedSlot_ = 0;
    loadSensorData();
    showRows();
}

void frmCertificate::loadSensorData() {
    const QPointer<frmCertificate> self(this);
    // Slots skipped below write no records, so without this they would go on showing those of an
    // earlier refresh.
    for (auto& slot : records_)
        slot.fill(certificate::SensorRecord{});
    LinkState& s = linkState();
    // Each message box and read in the loop can outlive the window, so self is tested again before
    // the next slot's label is touched.
    for (int slot = 0; slot < 4 && self; ++slot) {
        if (lblSensor[slot]->text() == NoModule)
            continue;
        const int kind =
            certificate::GetCertificateKind(s.ModuleTable[certificate::CurrentDevice()][slot][0]);
        // This kind and the next are only reported; their slots keep the blank records set above.
        if (kind == certificate::Electrochemical) {
            messageBox(int(Prompter::Icon::Information), QStringLiteral("Elch"));
            continue;
        }
        if (kind == certificate::OtherKind) {
            messageBox(int(Prompter::Icon::Information),
                       QStringLiteral("Dziwna plytka w slocie #%1").arg(slot));
            continue;
        }
        const std::vector<certificate::EntryLayout> entries = certificate::EntriesOf(kind, slot);
        // Also guards entries.front() below, which needs at least one entry.
        if (entries.empty())
            continue;
        // Only a main unit kind is read at its own slot. Any other kind is read through slot 0,
        // and its slot counts only in the layout EntriesOf gives.
        s.Slot = std::uint8_t(kind == certificate::MainUnit ? slot : 0);
        modMain::ComputeDeviceAddress();
        // Read once per slot, from the first entry's base; every row of the slot is then taken
        // from this stream.
        const certificate::Stream stream = certificate::ReadStream(entries.front().base);
        // EntriesOf must not give more entries than a slot of records_ has room for.
        for (std::size_t row = 0; row < entries.size(); ++row)
            records_[std::size_t(slot)][row] = certificate::RecordOf(entries[row], kind, stream);
    }
    // The loop leaves the slot of the last module read, so slot 0 is addressed again for whatever
    // is sent next.
    s.Slot = 0;
    modMain::ComputeDeviceAddress();
}

// Puts the records of selectedSlot_ into the rows without touching the link, so changing the
// module in the list costs no traffic.
void frmCertificate::showRows() {
    const std::vector<certificate::SensorTypeEntry> types = certificate::OfferedSensorTypes();
    for (int i = 0; i < ShownRows; ++i) {
        const certificate::SensorRecord& r = records_[std::size_t(selectedSlot_)][std::size_t(i)];
        QComboBox* list = cmbSensType[i];
        list->clear();
        // Types switched off stay in the list, marked "(off)", so that a sensor already stored
        // with such a type can still be shown. The code is kept as item data, since the text may
        // carry that mark.
        for (const certificate::SensorTypeEntry& e : types)
            list->addItem(e.active ? e.name : e.name + QStringLiteral(" (off)"), e.code);
        // Kind 255 marks a record without a sensor; its row is hidden, not removed.
        const bool shown = r.Kind != 255;
        for (QWidget* w :
             {static_cast<QWidget*>(lblSensChannel[i]), static_cast<QWidget*>(list),
              static_cast<QWidget*>(txtSensSerialNo[i]), static_cast<QWidget*>(txtSensWarranty[i])})
            w->setVisible(shown);
        if (!shown)
            continue;
        lblSensChannel[i]->setText(QStringLiteral("%1. %2").arg(r.Channel).arg(r.ChannelName));
        // A code that is not in the list gives index -1, which leaves the box without a choice
        // instead of showing a wrong type.
        list->setCurrentIndex(list->findData(r.SensorType));
        // The marks for no serial number and no date show as "---", never as numbers.
        txtSensSerialNo[i]->setText(r.Serial == certificate::NoSerial ? NoModule : QString::number(r.Serial));
        txtSensWarranty[i]->setText(r.InstallDate == certificate::NoDate
                                        ? NoModule
                                        : certificate::FormatDayNumber(int(r.InstallDate)));
    }
}

void frmCertificate::showSensorInfo() {
    // The text has CR LF line ends; the label gets plain line feeds.
    lblSensorInfo->setText(
        certificate::SensorInfoText().replace(QStringLiteral("\r\n"), QStringLiteral("\n")));
    sensorStack_->setCurrentWidget(frmSensorInfo);
}

bool frmCertificate::eventFilter(QObject* watched, QEvent* event) {
    // The release of any mouse button on the info text counts as a click and is consumed here;
    // other events go on to QDialog.
    if (watched == lblSensorInfo && event->type() == QEvent::MouseButtonRelease) {
        runClick("refresh", &frmCertificate::RefreshModules);
        return true;
    }
    return QDialog::eventFilter(watched, event);
}

void frmCertificate::chooseFolder() {
    const QPointer<frmCertificate> self(this);
    // Set before the picker is built and run.
    dialogOpener().CallerForm = this;
    {
        // The inner block destroys the picker before self is tested and the folder is taken over.
        frmDirSelect picker(this);
        picker.openFolderAt(txtDirSelect->text());
        modulewindow::RunDialog(picker);
    }
    // Read back from the text box even if the choice was cancelled, when it simply holds the old
    // text.
    if (self)
        imageFolder_ = txtDirSelect->text();
}

// Hands a member function to the sequence runner, which calls it when no other sequence is in the
// way. The second callback refreshes the controls, so a waiting click greys them.
void frmCertificate::runClick(const char* tag, void (frmCertificate::*work)()) {
    sequences::RunUserAction(
        this, tag,
        [this, work] {
            // The window may have begun to close while the click waited; then the work is left
            // out.
            if (!closing_)
                (this->*work)();
        },
        [this](bool) { UpdateControls(); });
}

// Cancel, Escape and the window's close button all end here, so the checks, the saved settings and
// the menu refresh apply to each way of closing.
void frmCertificate::reject() {
    // Closing during a transfer would take the window from under the running read or write;
    // closing_ stops a second request while one is pending.
    if (coreState().Busy || closing_)
        return;
    // The menus' refresh waits for a running sequence, so that it is not turned away; a click
    // that waits for its turn is dropped.
    if (sequences::PutOffClose(
            this, [this] { reject(); }, &closing_))
        return;
    // Saved on every actual close, whether or not a backup was made; the constructor reads both
    // values back.
    modMain::SaveIniValues(
        CertificateSection,
        {{QStringLiteral("Over"), chkOver->isChecked() ? QStringLiteral("1") : QStringLiteral("0")},
         {QStringLiteral("DirInit"), txtDirSelect->text()}});
    // Switched off before the menus are redrawn.
    coreState().FactoryMode = false;
    {
        // No other window's poll starts inside the menus' refresh.
        const sequences::WindowSequence ending;
        RedrawMenus();
    }
    QDialog::reject();
}
