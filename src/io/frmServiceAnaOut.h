#pragma once

#include "io/ServiceAnaOutDevice.h"

#include <QDialog>

#include <array>
#include <functional>

class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QSpinBox;
class QCheckBox;

// The service calibration window of the analogue outputs, of the CPU or of the stand-alone
// module: per output frame f (U1..U4, I1..I4) the calibration points, source, x range and range,
// and a lock at a typed level whose DAC value can be captured as a point. The text boxes hold the
// edited values; every display puts the values read back into them.
class frmServiceAnaOut : public QDialog {
    Q_OBJECT
public:
    static constexpr int FrameCount = 8;

    explicit frmServiceAnaOut(QWidget* parent = nullptr);
    ~frmServiceAnaOut() override;

    bool CzytajNastawyAnaOut();
    void WypelnijAnaOut();
    double WyznaczPrzelicznik(int f) const;
    bool ZapiszNastawyAnaOut();
    void ReloadSettings();
    void ApplyLanguage();
    void ArrangeForDeviceType();
    void SetControlStates();
    void ApplyLock(int f);
    int LockTime() const { return lockTime_; }
    const aoservice::ServiceReading& reading() const { return reading_; }

    void reject() override;

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    QGroupBox* buildFrame(int f);
    void buildWindow();
    void connectEdits();
    void sendLock(int f);
    // The lock of frame f as the controls now hold it, once no sequence runs.
    void requestLock(int f);
    // A click that sends commands waits for a running sequence; the controls are greyed
    // meanwhile, as while Busy.
    void runClick(const char* tag, std::function<void()> action);
    void chooseUnit(int f);
    void typeLockValue(int f);
    void chooseSource(int f);
    void chooseOutputMode();
    void showOutputMode();
    void takeLockTime();
    void save();
    bool checkBoxes();
    void setBusy(bool busy);

    aoservice::ServiceReading reading_;
    int lockTime_ = 10;
    bool settingUpDown_ = false;

public:
    std::array<QGroupBox*, FrameCount> frmOut1{};
    std::array<QPushButton*, FrameCount> btnChannel{};
    std::array<QLabel*, FrameCount> Label1{}, Label2{}, Label3{}, Label4{}, Label5{};
    std::array<QRadioButton*, 2 * FrameCount> Option0{};
    std::array<QLineEdit*, FrameCount> Text1{}, Text2{}, Text3{}, Text4{}, Text5{};
    std::array<QCheckBox*, FrameCount> Check2{};
    std::array<QSpinBox*, FrameCount> UpDown1{};
    std::array<QComboBox*, FrameCount> Combo2{};
    std::array<QPushButton*, FrameCount> Command7{}, Command8{};
    QGroupBox* frmPinLayout = nullptr;
    QComboBox* Combo3 = nullptr;
    QGroupBox* frmFluvan = nullptr;
    std::array<QRadioButton*, 2> optFluvan{};
    QGroupBox* frmTimeLock = nullptr;
    QLineEdit* txtTimeLock = nullptr;
    QPushButton* Command1 = nullptr;
    QPushButton* Command2 = nullptr;
    QPushButton* Command3 = nullptr;
    QPushButton* CancelButton = nullptr;
};

namespace modIo {

// The service menu's "Analog Outputs": while the analyser or the stand-alone module answers.
void OpenServiceAnaOut(QWidget* parent);

} // namespace modIo
