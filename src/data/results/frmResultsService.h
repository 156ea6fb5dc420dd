#pragma once

#include "data/common/PollingDialog.h"
#include "data/results/IrServiceReadings.h"
#include "data/results/IrServiceRecording.h"

#include <array>

class QCheckBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;

// The service view of the IR gas channels: once a second, for CO2, CH4, CO, NO and SO2, the
// signals, normalised signal, result and temperature of the slot IR module measuring the gas,
// and the ambient temperature of the main unit; on request each reading is appended to
// zapisy/Recording.csv. It starts measuring by itself when the analyser answers, and cannot be
// closed while measuring. It leaves the window session open.
class frmResultsService : public PollingDialog {
    Q_OBJECT
public:
    // Shows the window in the style of the window sessions; the window goes when it closes.
    static void Open(QWidget* parent);

    explicit frmResultsService(QWidget* parent = nullptr, irservice::ServiceRecording::Clock clock = {});

    bool measuring() const { return Timer1.isActive(); }
    // Starts or stops the measuring.
    void Command2_Click();
    // Stops the measuring and closes the window.
    void Command1_Click();
    // Enabling and captions from the measuring state.
    void UstalAktywnoscWFormie();

protected:
    void runPass() override;
    bool mayClose() const override { return !Timer1.isActive(); }
    void unload() override;

private:
    struct Row {
        QLineEdit* main = nullptr;        // Text1
        QLineEdit* normalised = nullptr;  // Text3
        QLineEdit* reference = nullptr;   // Text30
        QLineEdit* result = nullptr;      // Text10
        QLineEdit* temperature = nullptr; // TxtTemp
    };

    void ApplyLanguage();
    void UstalTabUnitDP();
    void MeasuringCycle();
    // Reads the row of the module in slot (NoSlot: "---", nothing sent); false when a command of the
    // row went unanswered.
    bool OdczytajKanal(std::uint8_t slot, int row);
    void AppendRecordingLine();
    std::array<QLineEdit*, 5> boxesOf(const Row& row) const;

    std::array<Row, irservice::Rows> rows_{};
    std::array<QLineEdit*, 3> Text2{};
    QGroupBox* Frame2 = nullptr;
    QGroupBox* Frame1 = nullptr;
    QCheckBox* Check1 = nullptr;
    QPushButton* Command2 = nullptr;
    QPushButton* Command1 = nullptr;
    irservice::ServiceRecording recording_;
};
