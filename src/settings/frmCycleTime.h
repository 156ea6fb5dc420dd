#pragma once

#include "settings/CycleSettings.h"
#include "settings/CycleState.h"

#include <QDialog>

#include <array>

class CyclePictureView;
class QCalendarWidget;
class QCheckBox;
class QComboBox;
class QFrame;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QTabWidget;
class QTimeEdit;
class QTimer;
class SpinnerBox;

// The work modes and the operating cycle: the cycle times, the inputs' actions, the timetable and
// the zeroing schedule, their save and factory defaults, restart and standby, the live state of
// the cycle and the 25-hour picture of it.
class frmCycleTime : public QDialog {
    Q_OBJECT
public:
    explicit frmCycleTime(QWidget* parent = nullptr);
    ~frmCycleTime() override;

    // True when the settings were written and stored.
    bool ZapiszNastawyCykli();
    void ZdezaktywujWszystkieControlki();
    void cmdOdczyt_Click();

    void ShowCycleSettings();
    void LayoutForWorkMode(bool saving);
    void EnableEditing(bool saving);
    void MarkChangedCycleSettings();
    void ShowCycleState();
    void DrawCycle(bool fromDevice);
    void CheckPurgeShorterThanCycle();
    void CheckTimetableOverlap();

    const modSettings::CycleSettings& settings() const { return settings_; }
    bool SettingsChanged() const { return settingsChanged_; }
    int CurrentPhase() const { return currentPhase_; }
    // A caption drawn bold and red for a changed setting.
    static bool IsMarked(const QWidget* control);

    void reject() override;

protected:
    void closeEvent(QCloseEvent* event) override;
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // Building (frmCycleTimeBuild.cpp).
    void buildWindow();
    QGroupBox* buildTimesFrame();
    QGroupBox* buildTimetableFrame();
    QWidget* buildZeroingPanel(QWidget* parent);
    QTabWidget* buildInputsTabs();
    QGroupBox* buildButtons();
    QFrame* buildInfoPanel();
    QGroupBox* buildGraphFrame();
    void connectEvents();
    void ApplyLanguage();

    // Editing (frmCycleTimeEdits.cpp).
    void timeBoxChanged(SpinnerBox* box);
    void inputChosen(int input, int option);
    void periodChanged();
    void dateLeft();
    void dateClicked();
    void calendarChosen();
    void save();
    void restoreDefaults();
    void cycleCommand(std::uint8_t code);
    void ShowTimesRow(int row, bool visible);
    modSettings::CycleEdits edits() const;
    const modSettings::WorkModeEntry* selectedEntry() const;
    void showSaveOutcome(const modSettings::CycleSaveOutcome& outcome);
    bool askToClose();

    // Live read-out (frmCycleTimeLive.cpp).
    void SwitchReadoutView();
    void timerTick();
    void ShowPhasePicture(int phase, bool auxConfigured, bool mainPathOnly);
    void refreshAfterCommand();

    modSettings::CycleUnit unit_;
    modSettings::CycleSettings settings_;
    bool FormReady = false;
    bool settingsChanged_ = false;
    bool stateReadRunning_ = false;
    bool cancelIsReadout_ = false;
    bool busyNoticeOpen_ = false;
    bool lastFromDevice_ = true;
    bool lastSaveWrote_ = false;
    int currentPhase_ = 255;
    qint64 clockSeconds_ = 0, phaseElapsed_ = 0, nextZeroingAnchor_ = 0;
    QDate zeroingDateAsRead_;
    // Seconds of each time as read, for the remaining times.
    qint32 warmingRead_ = 0, fullRead_ = 0, purgeRead_ = 0, measurementRead_ = 0, auxRead_ = 0;

public:
    // Controls, named as their object names; arrays as "Name_index".
    QTimer* Timer1 = nullptr;
    QGroupBox* Frame7 = nullptr;
    QComboBox* cbWorkMode = nullptr;

    QGroupBox* Frame2 = nullptr;
    QLabel *lblTitle = nullptr, *Label6 = nullptr;
    QLabel *Label20 = nullptr, *Label21 = nullptr, *Label4 = nullptr, *Label8 = nullptr, *Label15 = nullptr;
    SpinnerBox *DTFull = nullptr, *DTvent = nullptr, *DTMeasTime = nullptr, *DTPicker2 = nullptr,
               *DTSample = nullptr;
    QLabel* Label19 = nullptr;
    QLabel *lblTimePrzew = nullptr, *lblTimePomiar = nullptr, *Label9 = nullptr, *lblTimeAuxiliary = nullptr;
    // 0..23 the timetable's entry numbers; 24, 29 and 31 the ranges of rows 3, 4 and 5.
    std::array<QLabel*, 32> Label1{};

    QGroupBox* Frame3 = nullptr;
    std::array<QCheckBox*, modSettings::TimetableEntries> Check1{};
    std::array<QTimeEdit*, modSettings::TimetableEntries> DTPicker1{};
    QWidget* Picture1 = nullptr;
    QTimeEdit* dtFluvan = nullptr;
    QLineEdit* txtFluvan = nullptr;
    QLineEdit* txtFluvanPeriod = nullptr;
    QCalendarWidget* mvCalendar = nullptr;
    QLabel *lblFluvan1 = nullptr, *lblFluvan2 = nullptr, *lblFluvan3 = nullptr, *Label7 = nullptr;

    QTabWidget* SSTab1 = nullptr;
    QGroupBox *Frame9 = nullptr, *Frame10 = nullptr;
    // Options 0 (none), 1 (restart) and 3 (terminate); 2 is not used.
    std::array<QRadioButton*, 4> optInput1{}, optInput2{};
    QLabel *txtInfo1 = nullptr, *txtInfo2 = nullptr;
    QLabel *picIn1_orvix = nullptr, *picIn1_velird = nullptr, *picIn1_fluvan = nullptr,
           *picIn1_DodeRiri = nullptr, *picIn2_orvix = nullptr;

    QGroupBox* Frame8 = nullptr;
    QPushButton *cmdZapis = nullptr, *Command2 = nullptr, *Command7 = nullptr, *Command3 = nullptr,
                *cmdOdczyt = nullptr, *Command1 = nullptr;

    QFrame* picInfo = nullptr;
    QLabel *lblInfoName1 = nullptr, *lblInfoName2 = nullptr, *lblInfoName3 = nullptr;
    QLabel *lblInfoCycle = nullptr, *lblInfoNextZeroing = nullptr, *lblInfoChannelAux = nullptr;
    QLabel* webStanCyklu = nullptr;

    QGroupBox* frmCycleGraph = nullptr;
    CyclePictureView* picCycle = nullptr;
    std::array<QLabel*, 5> lblLegend{}, shapeLegend{}; // lblLegend1..5, shapeLegend1..5
};

namespace modSettings {

// The main window's "Work modes": opens the work-cycle window while the analyser answers, modal
// unless the frame log is open, and refreshes the menus after it.
void OpenCycleTime(QWidget* parent);

} // namespace modSettings
