#pragma once

#include "ir/compensation/NtcCalibration.h"
#include "ir/compensation/NtcDialog.h"

class QLineEdit;
class QPushButton;

// "RizuZA NTC channel calibration": the temperature channel of a two-channel IR slot module
// (channel 9) or of a stand-alone IR sensor (2 on the mini analyser, the channel of the last
// "calib" button on types 28..30), its live resistance, signal and temperature, and its
// calibration at one reference resistance.
class diaRizuZANTCCalib : public NtcDialog {
    Q_OBJECT
public:
    // Builds the dialog for `channel` and loads it (reads, measurements on, one reading).
    diaRizuZANTCCalib(int channel, QWidget* parent = nullptr);

    // Shows the dialog modally for the module at DeviceAddress; a type 28..30 sensor whose
    // NtcChannel is no temperature channel gets a message instead.
    static int ShowFor(QWidget& opener);

    void CzytajNastawyIRNTC() override;
    void WypelnijForme() override;
    void ApplyLanguage();
    int channel() const { return channel_; }

private:
    void OKButton_Click();

    int channel_;
    ntc::Calibration settings_;
    QLineEdit* Text1 = nullptr; // reference resistance
    QLineEdit* Text2 = nullptr; // signal at the reference
    QLineEdit* Text3 = nullptr;
    QLineEdit* Text4 = nullptr;
    QLineEdit* Text5 = nullptr;
    QPushButton* OKButton = nullptr;
    QPushButton* Command2 = nullptr;
    QPushButton* CancelButton = nullptr;
};
