#pragma once

#include <QDialog>
#include <QTimer>

#include <functional>
#include <optional>
#include <vector>

class QLineEdit;
class QPushButton;

// What the two NTC calibration dialogs share: the live reading of their temperature channels
// every 2000 ms while "Measurements" is on (Busy with it), the enabling that goes with it, and
// the close rules. A dialog opens measuring; it writes only while stopped.
class NtcDialog : public QDialog {
    Q_OBJECT
public:
    ~NtcDialog() override;

    // One live reading of every channel into its boxes; unanswered reads leave them as they were.
    void OdczytCykliczny();
    // Enabling by the measurements: the write buttons and "Close" while stopped, the live boxes
    // while measuring.
    void UstalAktywnoscWFormie();

    bool measuring() const { return Timer1.isActive(); }
    // A live reading or a write sequence is waiting for the module.
    bool working() const { return working_; }
    int ticksRun() const { return ticksRun_; }
    QTimer& timer() { return Timer1; }

    void reject() override;

protected:
    // The caption keys of "Measurements" while running and while stopped.
    NtcDialog(const QString& name, const char* haltKey, const char* readKey, QWidget* parent);

    // The live boxes of one channel.
    struct LiveBoxes {
        int channel;
        QLineEdit* resistance;  // Text3
        QLineEdit* signal;      // Text4
        QLineEdit* temperature; // Text5
    };
    void setLiveBoxes(std::vector<LiveBoxes> boxes) { live_ = std::move(boxes); }
    // The calibrate, default and type buttons: enabled only while stopped, as "Close" is.
    void setWriteControls(std::vector<QWidget*> controls) { writeControls_ = std::move(controls); }
    void setButtons(QPushButton* measurements, QPushButton* close);

    // The calibration settings read and shown, the measurements switched on and one reading
    // at once: what opening does once the subclass has built its controls.
    void load();
    virtual void CzytajNastawyIRNTC() = 0;
    virtual void WypelnijForme() = 0;
    // Both, after a write; false when the dialog went away meanwhile.
    bool reread();

    // The reference typed into `box` as a calibration sends it; a box without a number in
    // -32768..32767 gets a message and the focus, and nullopt.
    std::optional<int> referenceIn(QLineEdit* box);
    // A setting read into its box; "---" when it went unanswered.
    static void showSetting(QLineEdit* box, std::optional<int> value);

    void setMeasuring(bool on);
    // A write button's click: at once when no window sequence runs, else once the running one has
    // ended, the writing controls greyed meanwhile.
    void requestWrite(const char* tag, std::function<void()> write);
    // Runs a write sequence (one window sequence) with the writing controls disabled; a close
    // asked meanwhile happens after it. False when the dialog went away during it.
    bool runWrite(const std::function<void()>& sequence);

    void keyPressEvent(QKeyEvent* event) override;

private:
    void Command2_Click();
    void onTick();
    void finishWork();
    void finishClose();
    // Busy while measuring or writing, with the main window's menus refreshed at each change.
    void refreshBusy();

    QTimer Timer1;
    const char* haltKey_;
    const char* readKey_;
    QPushButton* Command2 = nullptr;
    QPushButton* CancelButton = nullptr;
    std::vector<LiveBoxes> live_;
    std::vector<QWidget*> writeControls_;
    bool working_ = false;
    bool closed_ = false;
    bool busy_ = false;
    int ticksRun_ = 0;
};
