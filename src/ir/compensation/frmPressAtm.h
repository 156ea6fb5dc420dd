#pragma once

#include "ir/compensation/PressureCompensation.h"
#include "modules/base/ModuleDialog.h"

#include <array>
#include <cstdint>
#include <functional>
#include <optional>

class QButtonGroup;
class QCheckBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;
class QRadioButton;
class QTimer;

// The atmospheric-pressure compensation of the newer IR module: the mode (one-point or
// multipoint, computed by the board or the sensor), written as soon as an option is clicked
// with the mouse; the one-point reference pressure or the multipoint table, written on Save;
// and the live concentration and pressure every 2 s, which every write stops first. The table
// keeps its own decimals, whatever the module's code, so the shared IrDecimals stays as read.
class frmPressAtm : public ModuleDialog {
    Q_OBJECT
public:
    // The opener gives the caption of its unit label Label6.
    explicit frmPressAtm(QWidget* opener = nullptr);

    // Runs the dialog for the opener, then shows the reference pressure or "Lock" in its Text25.
    static void Run(QWidget& opener);

    void ReadPressureTables();
    void ShowPressureTables();
    void UpdateModeControls();
    void ReadLiveValues();

    bool onePointMode() const { return onePointMode_; }

private:
    void build();
    QGroupBox* buildModes();
    QGroupBox* buildOnePoint();
    QGroupBox* buildTable();
    QWidget* buildLive();
    void ApplyLanguage();

    void applyFlagRules();
    void onModeClicked(int option);
    void writeMode(int option);
    void onSave();
    void save();
    bool saveOnePoint();
    bool saveMultipoint();
    void onCatchTable();
    void onClose();
    void done(int result) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void boxFocused(QLineEdit* box);
    void boxLeft(QLineEdit* box);
    // Stops Timer1 and runs the write as one window sequence, at once when no sequence runs,
    // else once the running one (a live reading) has ended; the writing controls are greyed
    // meanwhile.
    void requestWrite(const char* tag, std::function<void()> write);
    void showWaiting(bool waiting);
    bool storeAndReread();
    void writeFailed();
    void endWrite();
    ir::TypedCompensationTable typedTable() const;
    void showTyped(const ir::TypedCompensationTable& table);
    // The text a box shows for the stored value at its place.
    QString storedText(const QLineEdit* box) const;
    ir::CompensationScale scale() const;

    // Window state.
    bool onePointMode_ = false;
    ir::CompensationTable stored_;
    int readingFocus_ = -1;
    int pressureFocus_ = -1;
    bool liveRunning_ = false;
    int shownOption_ = 1;

    std::array<QRadioButton*, 4> Option1{};
    QButtonGroup* options_ = nullptr;
    QGroupBox* Frame1 = nullptr;
    QLineEdit* Text2 = nullptr;
    QLabel* Label2 = nullptr;
    QPushButton* Command1 = nullptr;
    QGroupBox* Frame9 = nullptr;
    std::array<QLineEdit*, ir::CompensationPoints> txtRef{};
    std::array<QCheckBox*, ir::CompensationPoints> cbRefGasOnOff{};
    std::array<QLineEdit*, ir::CompensationPoints> txtPress{};
    std::array<QCheckBox*, ir::CompensationPoints> Check2{};
    std::array<QLineEdit*, ir::CompensationReadings> txtSignal1{};
    std::array<QLabel*, ir::CompensationPoints> Label3{};
    QLabel* Label12 = nullptr;
    QLabel* lblJedn = nullptr;
    QPushButton* Command3 = nullptr;
    QLineEdit* Text10 = nullptr;
    QLineEdit* Text1 = nullptr;
    std::array<QLabel*, 4> Label1{};
    QPushButton* Command2 = nullptr;
    QPushButton* cmdClose = nullptr;
    QProgressBar* ProgressBar1 = nullptr;
    QLabel* Label5 = nullptr;
    QTimer* Timer1 = nullptr;
};
