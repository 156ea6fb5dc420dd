#pragma once

#include <QDialog>
#include <QTimer>

#include <optional>

class QLineEdit;
class QPushButton;

// The two-point calibration of the main unit's atmospheric-pressure channel: the live pressure and
// signal every second, the two stored points, and the calibration of a point at the pressure
// present, which the reading must be stopped for. It neither sets Busy nor ends the window
// session: it serves the window that opened it.
class frmPressCal : public QDialog {
    Q_OBJECT
public:
    explicit frmPressCal(QWidget* parent = nullptr);

    // Shows the window modally for its opener (the generation II CPU window, the stand-alone IR
    // sensor window) and returns when it is closed.
    static int ShowFor(QWidget& opener);

    // Reads the two points into their boxes.
    void ReadPoints();
    // The reference boxes and the calibrate buttons only while the reading is stopped.
    void SetEnabling();
    int channel() const { return channel_; }
    bool reading() const { return timer_.isActive(); }
    bool tickRunning() const { return tickRunning_; }
    // Ticks that ran; tests shorten the interval.
    int ticksRun() const { return ticksRun_; }
    void setInterval(int ms) { timer_.setInterval(ms); }

    void reject() override;

private:
    void onTick();
    void onReadings();
    // A calibrate button: the calibration now, or once the running sequence has ended.
    void requestCalibration(int point);
    void onCalibrate(int point);

    int channel_ = 0;
    QTimer timer_;
    bool tickRunning_ = false;
    bool calibrating_ = false;
    int ticksRun_ = 0;
    QLineEdit* txtWynik = nullptr;
    QLineEdit* txtSygnalWuV = nullptr;
    QLineEdit* RefSig1 = nullptr;
    QLineEdit* RefSig2 = nullptr;
    QLineEdit* txtSygnalWuV1 = nullptr;
    QLineEdit* txtSygnalWuV2 = nullptr;
    QPushButton* Command4 = nullptr;
    QPushButton* Command5 = nullptr;
    QPushButton* Command3 = nullptr;
    QPushButton* Command2 = nullptr;
};
