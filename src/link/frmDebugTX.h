#pragma once

#include <QWidget>

#include <array>

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;

// The raw frame window: sends one hand-typed 8-byte frame and shows the answer in several
// readings; it also sets the serial port's RTS line. It ends its window session when it is
// closed (not when it is destroyed: the main window deletes it while going itself).
class frmDebugTX : public QWidget {
    Q_OBJECT
public:
    explicit frmDebugTX(QWidget* parent = nullptr);

    // Sets the port up for raw frames: 115200,N,8,1 with RTS as ticked, opened afresh.
    void NastawaPortuCOM();
    // Checks the eight byte boxes, sends the frame and shows the answer.
    void SendRawFrame();

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void onRtsReleased();
    void fillFromDword(const QString& text);
    void showEnabledState();

    std::array<QLineEdit*, 8> bytes_{};
    QLineEdit* dword_ = nullptr;
    QCheckBox* rts_ = nullptr;
    QPushButton* send_ = nullptr;
    std::array<QLabel*, 8> hex_{};
    std::array<QLabel*, 8> dec_{};
    QLabel* dwordResult_ = nullptr;
    QLabel* int24Result_ = nullptr;
    QLabel* int16Result_ = nullptr;
    bool sending_ = false;
    bool sessionEnded_ = false;
};
