#pragma once

#include "data/recorder/DkmModule.h"

#include <QDialog>
#include <QTimer>

#include <array>
#include <functional>
#include <optional>

class QLabel;
class QProgressBar;
class QPushButton;

// The display/recorder module's window: a copy of its screen every second, its firmware
// version, recording and storage mode (changed only on the module's word), the format of its
// storage with a progress bar, the blocks of the first five display sources and the firmware
// update. A button pressed while a screen copy or a format poll waits for the module runs once
// that is over (greyed meanwhile), and so does a close. It opens no window session of its own
// and ends none.
class frmDisplayDKM : public QDialog {
    Q_OBJECT
public:
    explicit frmDisplayDKM(QWidget* parent = nullptr);
    // Shown as the device windows are (modal unless the frame log is open).
    static void Open(QWidget* parent);

    // One screen copy; false when the module did not answer (the picture stays as it was).
    bool DrawScreen();
    void ProgrammingDKM();
    // The picture as last drawn, 128 x 128.
    const QImage& screen() const { return screen_; }
    int screensDrawn() const { return screensDrawn_; }
    bool copying() const { return Timer1.isActive(); }
    bool formatting() const { return Timer2.isActive(); }
    // The timers' intervals; tests shorten them.
    void setIntervals(int screenMs, int formatMs);

    static constexpr int SourceButtons = 5;

protected:
    void reject() override;

private:
    // The commands of a button: the screen copy stops for them and starts again after them.
    class Pause;

    // The display sources through the displays window's operations: read, and written with the
    // module told of the change.
    void readSources();
    void saveSources();
    void showSourceButtons();
    void showIdentity(const std::optional<dkm::Identity>& identity);
    void onTimer1();
    void onTimer2();
    void onChannel(int i);
    void onRecording();
    void onStorageMode();
    void onFormat();
    void onProgram();
    // A button that talks to the module: now, or once the running copy or command has ended.
    void runAction(const char* tag, std::function<void()> action);
    // The buttons that talk to the module are greyed while one of them waits for its turn.
    void updateButtons();
    void finishClose();

    QLabel* Picture1 = nullptr;
    QLabel* Label1 = nullptr;
    QLabel* StatusBar1 = nullptr;
    std::array<QPushButton*, SourceButtons> btnChannel{};
    QPushButton* btnFormat = nullptr;
    QProgressBar* ProgressBar1 = nullptr;
    QPushButton* Command1 = nullptr;
    QLabel* lblSavingsStatus = nullptr;
    QPushButton* Command2 = nullptr;
    QLabel* lblMassStorageStatus = nullptr;
    QPushButton* btnProgMode = nullptr;
    QPushButton* btnClose = nullptr;
    QTimer Timer1;
    QTimer Timer2;

    QImage screen_;
    int screensDrawn_ = 0;
    // Recording on and storage read-only, as last read or confirmed; nullopt while unknown.
    std::optional<bool> recording_;
    std::optional<bool> readOnly_;
    dkm::FormatProgress format_;
    bool closing_ = false;
};
