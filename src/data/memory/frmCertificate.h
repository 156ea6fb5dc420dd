#pragma once

#include "data/memory/CertificateDevice.h"
#include "data/memory/FactoryBackup.h"

#include <QDialog>

#include <array>
#include <optional>
#include <vector>

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QStackedLayout;

// The certificate window, a factory tool: the modules in slot positions 0..3, the certificate data
// of the sensors of the main unit, a multi-sensor module and IR modules (kept in the main unit's
// memory), and the memory backup of all modules with the factory backup block. Closing it ends
// factory mode.
class frmCertificate : public QDialog {
    Q_OBJECT
public:
    static const QString WindowTitle;
    static constexpr int ShownRows = 6;

    explicit frmCertificate(QWidget* parent = nullptr);

    // The main window's "Certyfikat", once factory mode is on: modal unless the frame log is open.
    static void Open(QWidget* parent);

    // Reloads module names, serial numbers and all sensor data.
    void RefreshModules();
    void UpdateControls();
    // Writes the rows of the selected module into the main unit.
    void SaveSensorDataToDevice();
    // The backup: every present module's memory into a file, the main unit's with the block.
    void BackupFlashEE();
    bool ReadFlashEEImages();
    bool AddFactBackup();
    bool WriteFlashEEFiles();

    QString ImageFolder() const { return imageFolder_; }
    int SelectedSlot() const { return selectedSlot_; }
    bool ListReady() const { return listReady_; }
    const certificate::SensorRecord& Record(int slot, int row) const {
        return records_[std::size_t(slot)][std::size_t(row)];
    }
    const certificate::ModuleImages& ModuleImages() const { return images_; }

    // Closing is refused while Busy; otherwise it keeps the window's settings and ends factory
    // mode, after a sequence under way.
    void reject() override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void buildModuleFrame();
    void buildSensorFrame();
    QString CzytajSerial(int slot);
    void fillModuleList();
    void loadSensorData();
    void showRows();
    void showSensorInfo();
    void chooseFolder();
    certificate::BackupModules backupModules() const;
    // The rows of the selected module checked and turned into entry values; nullopt after a box
    // saying which row is refused.
    std::optional<std::vector<certificate::EntryValues>> checkedRows(int count);
    // Asked when the entries share a byte with another module's entry; false when declined.
    bool sharedBytesAccepted(int kind);
    void messageBox(int icon, const QString& text);
    // A button that talks to the analyser: its work now, or once the running sequence has ended.
    void runClick(const char* tag, void (frmCertificate::*work)());

    QString imageFolder_;
    bool closing_ = false;
    int selectedSlot_ = 0;
    bool listReady_ = false;
    std::array<std::array<certificate::SensorRecord, 10>, 4> records_{};
    certificate::ModuleImages images_{};

public:
    // Controls, named as their object names.
    QGroupBox* frmSensorModule = nullptr;
    std::array<QLabel*, 4> Label1{};
    std::array<QLabel*, 4> lblSensor{};
    std::array<QLabel*, 4> lblSerialNo{};
    std::array<QLabel*, 4> lblFirmware{};
    std::array<QLabel*, 4> lblDesc{};
    QLabel* lblInfo = nullptr;
    QLabel* Label2 = nullptr;
    QLineEdit* txtDirSelect = nullptr;
    QPushButton* btnDir = nullptr;
    QCheckBox* chkOver = nullptr;
    QCheckBox* chk512 = nullptr;
    QPushButton* btnSave = nullptr;
    QGroupBox* frmSensorData = nullptr;
    QComboBox* cmbModule = nullptr;
    std::array<QLabel*, 4> lblTitleType{};
    std::array<QLabel*, ShownRows> lblSensChannel{};
    std::array<QComboBox*, ShownRows> cmbSensType{};
    std::array<QLineEdit*, ShownRows> txtSensSerialNo{};
    std::array<QLineEdit*, ShownRows> txtSensWarranty{};
    QPushButton* btnSensorSave = nullptr;
    QPushButton* btnSensorInfo = nullptr;
    QGroupBox* frmSensorInfo = nullptr;
    QLabel* lblSensorInfo = nullptr;
    QPushButton* btnRefresh = nullptr;
    QPushButton* btnCancel = nullptr;

private:
    QStackedLayout* sensorStack_ = nullptr;
};
