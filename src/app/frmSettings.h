#pragma once

#include "core/HookInstallations.h"

#include <QDialog>
#include <QList>
#include <QString>
#include <QStringList>

#include <functional>

class NetworkDiscovery;
class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QListWidget;
class QProgressBar;
class QPushButton;
class QRadioButton;
class QTabWidget;

// What the connection settings window shows, worked out without a window.
namespace connectionSettings {

// One language file offered: its marker ("gb") and the text of its list item ("English (GB)").
struct LanguageEntry {
    QString marker;
    QString text;
    bool operator==(const LanguageEntry&) const = default;
};

// The language files (*.lng but the base file "slang_default.lng") of folder, by file name.
// The marker is the name between its first "_" and the first "." after it, in lower case;
// files that give no usable marker are left out, since no language could be loaded by it.
QList<LanguageEntry> LanguageEntries(const QString& folder);
// The text of a language item for marker: its dictionary text and the marker in upper case
// in parentheses, or the marker alone when the dictionary has no text for it.
QString LanguageItemText(const QString& marker);
// The marker a language item names: the text in its last parentheses, in lower case, or the
// whole item when it has none.
QString MarkerOfLanguageItem(const QString& item);

// One item of the RS485 device list: "d. name, version" or "d. ---", and the device's position
// among the present devices (the main window's RS485 box index), -1 for an absent device.
struct DeviceItem {
    QString text;
    int position = -1;
    bool operator==(const DeviceItem&) const = default;
};
// Fifteen items, for devices 1..15 of the module table.
QList<DeviceItem> DeviceItems();

// The serial ports to offer: the listed ones, and the chosen one when it is a path (a
// pseudo-terminal, a by-id link) that the list does not hold.
QStringList PortChoices(const QStringList& listed, const QString& chosen);

} // namespace connectionSettings

// The connection settings window: serial port, RS485 bus and device, network analyser found
// by discovery, and the program's language.
class frmSettings : public QDialog {
    Q_OBJECT
public:
    explicit frmSettings(QWidget* parent = nullptr);
    ~frmSettings() override;

    // Lists the serial ports again and selects the chosen one.
    void LiczComy();
    // Refills the RS485 device list and selects Rs485Address.
    void FillDeviceList();
    // Refills the language list and selects the current language.
    void WypelnijComboJezyk();
    void Localise();

    // The discovery engine; tests aim it at 127.0.0.1.
    NetworkDiscovery& discovery() { return *discovery_; }

private:
    QWidget* buildPortPage();
    QWidget* buildLanguagePage();
    void showRs485Frame();
    void onPortChosen(int index);
    void onRs485Clicked(bool ticked);
    void onDeviceChosen(int index);
    void onDetect();
    void onAddressChange();
    void onLinkType(int type);
    void onDiscover();
    void onDiscoveryFinished();
    void onLanguageChosen(int index);
    void onOk();
    void onDetecting(bool running);

    NetworkDiscovery* discovery_;
    QTabWidget* tabs_;
    QGroupBox* portFrame_;
    QLabel* portLabel_;
    QComboBox* cboCOMM_;
    QCheckBox* chkSiec_;
    QGroupBox* frmSiec_;
    QComboBox* Combo1_;
    QPushButton* Command4_;
    QPushButton* Command3_;
    QLabel* Label1_;
    QRadioButton* serialOption_;
    QRadioButton* networkOption_;
    QGroupBox* Frame2_;
    QListWidget* lstOrvix_;
    QPushButton* btnDiscover_;
    QProgressBar* ProgressBar1_;
    QGroupBox* languageFrame_;
    QLabel* languageLabel_;
    QComboBox* cboLang_;
    QPushButton* Command1_;
    QPushButton* Command2_;
    QList<connectionSettings::DeviceItem> deviceItems_;
    QList<connectionSettings::LanguageEntry> languages_;
    // The hook this window stands in for, put back when it goes (a window opened by the link
    // while another is open).
    // Detection tells this window when it starts and ends, while the window lives.
    HookInstallations hooks_;
};
