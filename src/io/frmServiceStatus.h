#pragma once

#include "io/IoLineTest.h"

#include <QDialog>
#include <QTimer>

#include <functional>

#include <array>

class QGroupBox;
class QLabel;
class QPushButton;

// The device test: the eight input/output lines and the blow-back valve as LEDs every second,
// and the 8-second test of line 1, line 2 or the valve. An unanswered status closes it.
class frmServiceStatus : public QDialog {
    Q_OBJECT
public:
    explicit frmServiceStatus(QWidget* parent = nullptr);

    void ReadIoStates();
    void DrawLeds();
    void ApplyLanguage();
    // Timer1's tick.
    void Tick();
    void TestLine(int n);
    void TestValve();

    bool IoTestRunning = false;
    int IoTestSeconds = 0;
    QTimer Timer1;
    bool statusAnswered() const { return answered_; }

    void reject() override;

    // Modal, in a window session the caller began.
    static void Open(QWidget* parent);

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void buildWindow();
    void showLed(QLabel* led, bool on);
    void startTest(QPushButton* pressed, const char* captionKey);
    // A test button: the test now, or once the running tick has ended.
    void requestTest(const char* tag, std::function<void()> test);

    iolines::IoStates states_;
    bool answered_ = false;
    bool ticking_ = false;
    QGroupBox* Frame1 = nullptr;
    std::array<QPushButton*, iolines::Lines> Command2{};
    std::array<QLabel*, iolines::Lines> imgLed{};
    std::array<QLabel*, iolines::Lines> Label1{};
    QPushButton* btnBlowBackTest = nullptr;
    QLabel* imgBlowBackLed = nullptr;
    QLabel* Label2 = nullptr;
    QPushButton* Command1 = nullptr;
};
