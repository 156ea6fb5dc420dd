#pragma once

#include "io/AnaInDevice.h"
#include "modules/base/ModuleForm.h"

#include <array>
#include <optional>

class QButtonGroup;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QTabWidget;

// The service window of the analogue-input module (types 104..111) in a slot: each input's live
// result and, on the shown tab, its raw signal; the input kind, written at once; zeroing and
// calibration; averaging times, serial number, calibration date and type, written by the save.
// It reads every 1500 ms and ends its window session whenever it closes.
class frmAnaInUser : public ModuleForm {
    Q_OBJECT
public:
    explicit frmAnaInUser(QWidget* parent = nullptr);

    bool ReadInputModuleSettings();
    void ShowInputModuleSettings();
    bool SaveInputModuleSettings();
    void MarkChanges();
    void SetControlStates();
    void ShowInputUnit(int input, bool current);

    // The picture Image1(n) shows: n + 8 x kind + 1.
    static constexpr const char* PictureProperty = "picture";

protected:
    Pass readLivePass() override;
    void updateControls() override { SetControlStates(); }
    void reject() override;

private:
    struct Input {
        QGroupBox* frmZeroing = nullptr;
        QGroupBox* frmCalibration = nullptr;
        QLineEdit* txtResult = nullptr;
        QLineEdit* txtSignal_uV = nullptr;
        QLineEdit* txtSignal_DIG = nullptr;
        QLineEdit* txtZeroSignal = nullptr;
        QLabel* lblUnit = nullptr;
        QRadioButton* voltage = nullptr; // optType(n)
        QRadioButton* current = nullptr; // optType(n + 8)
        QButtonGroup* kind = nullptr;
        QComboBox* cbAVRTime = nullptr;
        QLabel* lblAVRTime = nullptr;
        QPushButton* btnZeroing = nullptr;
        QPushButton* btnRemoveZeroing = nullptr;
        QLineEdit* txtURef = nullptr;
        QLineEdit* txtURefSignal = nullptr;
        QPushButton* btnCalibU = nullptr;
        QLineEdit* txtIRef = nullptr;
        QLineEdit* txtIRefSignal = nullptr;
        QPushButton* btnCalibI = nullptr;
        QLineEdit* txtResultAll = nullptr;
        QLabel* lblUnitAll = nullptr;
        QLabel* Image1 = nullptr;
        QLabel* Label3 = nullptr;
    };

    QWidget* buildInputTab(int n);
    QGroupBox* buildModuleSettings();
    void ApplyLanguage();
    void connectHandlers();
    bool currentSelected(int n) const;
    std::uint8_t averagingToSave(int n) const;

    void onKindClicked(int n, bool current);
    void onAveragingChosen(int n, int entry);
    void onSerialEdited(const QString& text);
    void onDateEdited(const QString& text);
    void onDateLeft();
    void onCurrentDate();
    void onCalibrationType(std::uint8_t type);
    void onZero(int n);
    void onZeroAll();
    void onRemoveZeroing(int n);
    void onCalibrate(int n, bool current);
    void onRefresh();
    void onSave();
    // The closing question, then the close.
    void askAndClose();
    void reloadAndShow();
    // Read and show again, then start the reading; a read left unanswered says so.
    void reloadAndRead();
    void showLoadFailed();

    std::array<Input, anain::InputCount> inputs_{};
    QTabWidget* SSTab1 = nullptr;
    QGroupBox* frmModSettings = nullptr;
    QLineEdit* txtSerial = nullptr;
    QLineEdit* txtCalDate = nullptr;
    QPushButton* btnCurrentDate = nullptr;
    QRadioButton* optVirgin0 = nullptr;
    QRadioButton* optVirgin1 = nullptr;
    QPushButton* btnZeroingAll = nullptr;
    QLabel* lblVersion = nullptr;
    QPushButton* btnStartStop = nullptr;
    QPushButton* btnRefresh = nullptr;
    QPushButton* btnSaveSettings = nullptr;
    QPushButton* CancelButton = nullptr;

    // Pairs: 0 as read, 1 as edited.
    std::optional<anain::Settings> read_;
    std::array<std::uint8_t, anain::InputCount> EditedAvrTimes{};
    std::array<bool, anain::InputCount> AvrChanged{};
    std::array<int, 2> CalibrationDate{};
    std::array<QString, 2> ModuleSerialText;
    std::array<std::uint8_t, 2> CalibrationType{anain::CalibrationNone, anain::CalibrationNone};
    bool LoadingInputs = false;
    bool loaded_ = false;
};
