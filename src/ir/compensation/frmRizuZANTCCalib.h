#pragma once

#include "ir/compensation/NtcCalibration.h"
#include "ir/compensation/NtcDialog.h"

#include <array>
#include <cstdint>
#include <optional>

class QLineEdit;
class QPushButton;

// "RizuZA NTC channel calibration" of the newer two-channel IR module: its two temperature
// channels NTC1 (channel 2) and NTC2 (channel 3) with their live readings, the calibration of
// each at a reference resistance, the factory defaults and the sensor type (NTC640 or PT1000).
// Control arrays run 1 = NTC1, 2 = NTC2; the type buttons 0 = NTC1, 1 = NTC2.
class frmRizuZANTCCalib : public NtcDialog {
    Q_OBJECT
public:
    explicit frmRizuZANTCCalib(QWidget* parent = nullptr);

    // Shows the dialog modally for the module at DeviceAddress.
    static int ShowFor(QWidget& opener);

    void CzytajNastawyIRNTC() override;
    void WypelnijForme() override;
    void ApplyLanguage();

private:
    // Index 1 = NTC1, 2 = NTC2; index 0 unused.
    static constexpr std::size_t Channels = 3;
    static int channelOf(std::size_t index) { return int(index) + 1; }

    void OKButton_Click(std::size_t index);
    void Command1_Click(std::size_t index);
    void Command3_Click(std::size_t index);
    // The store command, the settings read and shown again; false (with the error box) when the
    // store went unanswered.
    bool storeAndReread();

    std::array<std::optional<std::uint8_t>, Channels> types_{};
    std::array<ntc::Calibration, Channels> settings_{};
    std::array<QLineEdit*, Channels> Text1{};
    std::array<QLineEdit*, Channels> Text2{};
    std::array<QLineEdit*, Channels> Text3{};
    std::array<QLineEdit*, Channels> Text4{};
    std::array<QLineEdit*, Channels> Text5{};
    std::array<QPushButton*, Channels> OKButton{};
    std::array<QPushButton*, Channels> Command1{};
    std::array<QPushButton*, 2> Command3{};
    QPushButton* Command2 = nullptr;
    QPushButton* CancelButton = nullptr;
};
