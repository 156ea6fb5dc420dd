#pragma once

#include "io/RelayDevice.h"
#include "io/RelayEditor.h"

#include <QDialog>
#include <QStringList>

#include <array>
#include <functional>
#include <optional>

class HysteresisPicture;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QScrollBar;
class QStackedWidget;
class QTabWidget;
class QTimer;

// The relays window: the source and the two thresholds of relay #1, relay #2 and PV3, one tab
// each, a summary of the three, their live state every 500 ms and an 8-second output test.
// Edits go into row 1 of the settings; a value that differs from row 0 is drawn bold and red.
class frmRelays : public QDialog {
    Q_OBJECT
public:
    explicit frmRelays(QWidget* parent = nullptr);
    ~frmRelays() override;

    bool ReadRelaySettings();
    bool SaveRelaySettings();
    void PollRelayStatus();
    void ArrangeForDeviceType();
    void ApplyLanguage();
    void FillSourceLists();
    void ShowSourceLabels(int row);
    void ShowThresholdCaptions();
    // which: 1 the ON slider, 2 the OFF slider.
    void SetSliderFromThreshold(int which, int threshold, int i);
    void ReadFollowedOutputRange(int i);
    void ShowThresholdLevels(int i);
    void ShowThresholdValues(int i);

    relays::RelaySettings& settings() { return settings_; }
    bool readComplete() const { return readComplete_; }
    // A summary value drawn bold and red.
    static bool IsMarked(const QWidget* control);

    void reject() override;

protected:
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void buildWindow();
    QWidget* buildTab(int i);
    QWidget* buildSummary();
    void connectEdits();
    // Sources and sliders from row 0, as at loading and after a save.
    void showSettingsAsRead();
    void chooseSource(int i, int entry);
    void applySource(int i);
    void moveSlider(int i, bool on, int value);
    void showSliders(int i, bool onMoved, bool offMoved);
    void typeThreshold(int i, bool on);
    void startTest(int i);
    void save();
    // A click that sends commands waits for a running poll or save; the buttons and lists that
    // send commands are greyed meanwhile.
    void runClick(const char* tag, std::function<void()> action);
    void showWaiting();
    // The settings the analyser did not keep, by the captions the window shows them under.
    QStringList namesNotKept(const relays::RelaySettings& sent) const;
    bool askToClose();
    void showPictures();
    bool pollMayGoOn() const;

    relays::RelaySettings settings_;
    std::array<relays::ThresholdSliders, relays::RelayCount> sliders_{};
    std::array<std::optional<relays::FollowedRange>, relays::RelayCount> followed_{};
    std::array<QString, relays::RelayCount> savedText_{};
    QStringList sourceLabels_;
    bool readComplete_ = false;
    bool polling_ = false;
    bool RelayTestRunning = false;
    int RelayTestTicks = 0;
    int testOutput_ = 0;
    QString testCaption_;

public:
    QTabWidget* SSTab1 = nullptr;
    std::array<QLabel*, 3> Label5{};
    std::array<QLabel*, 3> Picture3{};
    std::array<QLabel*, 3> lbl1{};
    std::array<QLabel*, 3> lbl2{};
    std::array<QPushButton*, 3> Command1{};
    std::array<QStackedWidget*, 3> thresholdStack{};
    std::array<QWidget*, 3> thresholdArea{};
    std::array<QWidget*, 3> Picture1{};
    std::array<QComboBox*, 3> Combo1{};
    std::array<QLabel*, 3> lblOpis{};
    std::array<QLabel*, 3> LabelMode{};
    std::array<QScrollBar*, 3> VScroll_Max{};
    std::array<QScrollBar*, 3> VScroll_Min{};
    std::array<QLineEdit*, 3> Text1{};
    std::array<QLineEdit*, 3> Text2{};
    std::array<QLabel*, 3> Label2{};
    std::array<QLabel*, 3> Label3{};
    std::array<QLabel*, 3> Label11{};
    std::array<QLabel*, 3> Label12{};
    std::array<QLabel*, 3> lblJedLo{};
    std::array<QLabel*, 3> lblJedHi{};
    // The heads of the ON and OFF threshold rows.
    std::array<QLabel*, 3> lblRowOn{};
    std::array<QLabel*, 3> lblRowOff{};
    std::array<QLabel*, 3> lblAnaOutMin{};
    std::array<QLabel*, 3> lblAnaOutMax{};
    std::array<QLabel*, 3> lblMin{};
    std::array<QLabel*, 3> lblMax{};
    std::array<QLabel*, 3> lblZrodlo{};
    std::array<HysteresisPicture*, 3> Shape1{};

    std::array<QLabel*, 3> txtStatus{};
    std::array<QLabel*, 3> lblStatus{};
    std::array<QLabel*, 3> Opis{}; // Opis(6 + i)
    std::array<QLabel*, 3> lblSource{};
    std::array<QLabel*, 3> txtOpisOff{};
    std::array<QLabel*, 3> RelOFF{};
    std::array<QLabel*, 3> txtOpisOn{};
    std::array<QLabel*, 3> RelOn{};
    QPushButton* Command3 = nullptr;
    QPushButton* Command2 = nullptr;
    QTimer* Timer1 = nullptr;
};

namespace modIo {

// The main window's "Relays": in a window session while the analyser answers, modal unless the
// frame log is open.
void OpenRelays(QWidget* parent);

} // namespace modIo
