#pragma once

#include "settings/MainSettingsDevice.h"
#include "settings/MainSettingsValues.h"
#include "settings/SettingsPages.h"

#include <QDialog>

#include <array>
#include <functional>

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;
class QSpinBox;
class QStackedWidget;
class QTimer;
class QTreeWidget;
class QTreeWidgetItem;
class SpinnerBox;

// The main settings editor: a tree of pages on the left, the chosen page on the right, the save
// and close buttons below. Every edit goes into copy 1 of its settings pair at once; a changed
// setting is drawn bold and red, and so is the tree node of its page.
class frmMainSettings : public QDialog {
    Q_OBJECT
public:
    explicit frmMainSettings(QWidget* parent = nullptr);
    ~frmMainSettings() override;

    bool ReadMainSettings();
    modSettings::SaveOutcome WriteMainSettings();
    // Fills every control from copy 0 or copy 1 of the pairs.
    void WypelnijFormeWgTablic(int copy);
    // Takes the controls, just filled from copy 0, over into copy 1.
    void ReadControls();
    void MarkChangedSettings();
    void MarkChangedPages();
    void EnableResultSizeBox();
    void ApplyLanguage();
    void DecideAvailablePages();
    void BuildSettingsTree();
    void ShowSelectedPage();
    void AdaptControlsToDevice();

    modSettings::MainSettingsValues& values() { return values_; }
    const modSettings::PageSet& pageAvailable() const { return pageAvailable_; }
    QTreeWidgetItem* node(int tab) const;
    // A control drawn bold and red for a changed setting.
    static bool IsMarked(const QWidget* control);

    void reject() override;

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    using Setting = modSettings::Setting;
    using MainSettingsValues = modSettings::MainSettingsValues;
    using SaveOutcome = modSettings::SaveOutcome;
    using PageSet = modSettings::PageSet;

    // Building (frmMainSettingsPages.cpp).
    void buildWindow();
    QWidget* page(int tab);
    void buildCo2Page();
    void buildNoInNoxPage();
    void buildFuelPage();
    void buildFactorsPage();
    void buildTargetPage();
    void buildPumpPage();
    void buildWorkModePage();
    void buildSensorPage();
    void buildCardPage();
    void buildDisplaysPage();
    void buildResultsPage();
    void buildAuxChannelPage();
    void buildRs485Page();
    void buildGasRoutePage();

    // Editing (frmMainSettingsEdits.cpp).
    void connectEdits();
    void connectFuelEdits();
    void connectAuxEdits();
    void edited(const std::function<void()>& take);
    void takeNumber(QLineEdit* box, Setting setting, int element = 0);
    void takeFuelKind();
    void takeFlowFlags();
    void takeMinimumFlow();
    void takeTargetHysteresis();
    void takeBlowBackTime();
    void takeCutOff(int row);
    void takeAuxTime(SpinnerBox* box, Setting setting);
    // A gas row's flag of the auxiliary channel; NO takes NOx (row 6) with it.
    void takeGasRowFlag(Setting setting, const std::array<QCheckBox*, 14>& boxes, int row,
                        int flagWhenTicked);
    void chooseWorkMode(int entry);
    void chooseAddress(int entry);
    void chooseDisplayBlock(int display);
    void chooseGasRouteAux(int option);
    void writeSensorCondition();
    void openFuelDialog();
    void openSmartZeroing();
    void save();
    void showCycleDuration();

    // Filling (frmMainSettingsFill.cpp).
    void fillFuel(int copy);
    void fillDisplays(int copy);
    void fillGasRoute(int copy);
    void fillAuxChannel(int copy);
    void fillWorkMode(int copy);
    void showUnitOfHeatingValue();
    // The fuel's number boxes and their settings.
    std::array<std::pair<QLineEdit*, Setting>, 9> fuelNumberBoxes() const;
    void enableFlowControls();
    bool gasRowFormatted(int row) const;

    // Marking and closing (frmMainSettings.cpp).
    void buildMarkRules();
    bool askToClose();
    // The box of a save that did not go through: refused, offline or stopped.
    void showSaveOutcome(const SaveOutcome& outcome);
    void refreshAfterSave();
    // After the save button's re-read: what the analyser did not keep of what was sent.
    QStringList namesNotKept(const MainSettingsValues& sent, const SaveOutcome& outcome) const;
    // A setting as the window shows it: its caption, with the row of an array setting.
    QString settingName(Setting setting, int element) const;
    static void setMarked(QWidget* control, bool marked);

    MainSettingsValues values_;
    PageSet pageAvailable_{};
    bool FormLoading = true;
    bool filling_ = false;
    int activeNode_ = 1;
    QList<QTreeWidgetItem*> nodes_; // in the tree's order
    struct MarkRule {
        std::function<bool()> changed;
        QList<QWidget*> controls;
    };
    QList<MarkRule> markRules_;

public:
    // Controls, named as their object names.
    QTreeWidget* treeSettings = nullptr;
    QStackedWidget* tabSettings = nullptr;
    std::array<QWidget*, modSettings::PageTabCount> RamkaGlowna{};
    QLabel* lblName = nullptr;
    QPushButton* Command3 = nullptr;
    QPushButton* CancelButton = nullptr;
    QTimer* Timer1 = nullptr;

    QGroupBox* Frame4 = nullptr;
    std::array<QRadioButton*, 2> Option1{};
    QLabel* Label24 = nullptr;

    QGroupBox* Frame5 = nullptr;
    QLineEdit* txtNOinNOx = nullptr;
    QPushButton* Command2 = nullptr;
    QLabel* Label1 = nullptr;
    QLabel* Label27 = nullptr;

    QGroupBox* Frame3 = nullptr;
    QLineEdit* txtFuelName = nullptr;
    QLineEdit* txtCO2Max = nullptr;
    QLineEdit* txtHV = nullptr;
    QLineEdit* txtACoeff = nullptr;
    QLineEdit* txtBCoeff = nullptr;
    QLineEdit* txtALPHA = nullptr;
    QLineEdit* txtO2rel = nullptr;
    QLineEdit* txtVss = nullptr;
    QLineEdit* txtVair = nullptr;
    QLineEdit* txtTd = nullptr;
    QLabel *Label19 = nullptr, *Label7 = nullptr, *Label15 = nullptr, *Label17 = nullptr, *Label14 = nullptr;
    QLabel *Label13 = nullptr, *Label12 = nullptr, *Label11 = nullptr, *Label10 = nullptr, *Label20 = nullptr;
    QLabel *Label8 = nullptr, *Label22 = nullptr, *Label9 = nullptr;
    QCheckBox* chkFuelType = nullptr;
    QPushButton* Command5 = nullptr;
    QPlainTextEdit* Text2 = nullptr;

    QGroupBox* Frame2 = nullptr;
    std::array<QLineEdit*, 14> Text1{};
    std::array<QLabel*, 14> Label4{};
    std::array<QLabel*, 2> Label2{};
    std::array<QLabel*, 2> Label3{};
    std::array<QLabel*, 2> Label26{};
    QPushButton* Command4 = nullptr;

    QGroupBox* frmTargetTemp = nullptr;
    QCheckBox* chkTargetActive = nullptr;
    QLineEdit* txtTargetTemp = nullptr;
    QLineEdit* txtTargetHysteresis = nullptr;
    QLabel* lblTargetTemp = nullptr;
    QLabel* lblTargetHysteresis = nullptr;
    QPushButton* Command7 = nullptr;

    QGroupBox* Frame6 = nullptr;
    QCheckBox* Check1 = nullptr;
    QLineEdit* Text3 = nullptr;
    QLabel* Label5 = nullptr;
    QGroupBox* Frame1 = nullptr;
    QLineEdit* txtPump = nullptr;
    QSpinBox* UpDown1 = nullptr;
    QPushButton* Command1 = nullptr;
    QCheckBox* Check2 = nullptr;
    QLabel* Label28 = nullptr;

    QGroupBox* Frame7 = nullptr;
    QComboBox* Combo1 = nullptr;
    QComboBox* Combo2 = nullptr;
    QComboBox* Combo3 = nullptr;
    QLabel* Label6 = nullptr;
    QLabel* Label29 = nullptr;
    QLabel* Label30 = nullptr;
    QLineEdit* Text4 = nullptr;
    QPushButton* Command6 = nullptr;
    QGroupBox* frmBlowBackTime = nullptr;
    QLabel* lblBlowBackTime = nullptr;
    QLineEdit* txtBlowBackTime = nullptr;

    QGroupBox* Frame8 = nullptr;
    QCheckBox* Check3 = nullptr;

    QGroupBox* Frame9 = nullptr;
    QCheckBox* ChkDataStorage = nullptr;
    QLineEdit* txtMMCTickTime = nullptr;
    QLineEdit* txtMMCFileNr = nullptr;
    QLabel* lblMMCtickTime = nullptr;
    QLabel* lblMMCFileNr = nullptr;
    QLabel* Label31 = nullptr;
    QPushButton* Command8 = nullptr;

    QGroupBox* Frame10 = nullptr;
    std::array<QLabel*, 8> Label32{};
    std::array<QLabel*, 8> lblDisplay{};
    std::array<QPushButton*, 8> CmdDispChange{};
    std::array<QCheckBox*, 8> chkDispAux{};
    QGroupBox* frmDispModeWhenPurging = nullptr;
    QGroupBox* frmDispModeWhenMeasured = nullptr;
    std::array<QRadioButton*, 2> optDispModeWhenPurging{};
    std::array<QRadioButton*, 3> optDispModeWhenMeasured{};
    QPlainTextEdit* Text6 = nullptr;

    QGroupBox* Frame11 = nullptr;
    QCheckBox* chkResultHead = nullptr;
    QCheckBox* chkResultSize = nullptr;
    QLineEdit* txtResultSize = nullptr;
    QLabel* lblResultSize = nullptr;

    QGroupBox* frmAuxFlow = nullptr;
    std::array<QLabel*, 28> lblAuxChCut{};
    std::array<QCheckBox*, 14> Check5{};
    std::array<QLineEdit*, 14> txtAuxCutOff{};
    std::array<QCheckBox*, 2> chkAuxMode{};
    SpinnerBox* upAuxMeasureTime = nullptr;
    SpinnerBox* upAuxHoldoffTimeEE = nullptr;
    QLabel* Label36 = nullptr;
    QLabel* Label37 = nullptr;
    QLabel* Label38 = nullptr;
    QPlainTextEdit* txtAuxCutInfo = nullptr;

    QGroupBox* frmRS485Addr = nullptr;
    QComboBox* cbAddr485 = nullptr;

    QGroupBox* frmGasRouteTypeOpen = nullptr;
    QGroupBox* frmGasRouteTypeAux = nullptr;
    QGroupBox* frmGasRouteTypePress = nullptr;
    QGroupBox* frmAuxChannel = nullptr;
    std::array<QRadioButton*, 2> optGasRouteTypeOpen{};
    std::array<QRadioButton*, 2> optGasRouteTypeAux{};
    std::array<QRadioButton*, 2> optGasRouteTypePress{};
    QLineEdit* txtMediumPressLimit = nullptr;
    QLabel* lblMediumPressLimit = nullptr;
    std::array<QCheckBox*, 14> Check4{};
    QPlainTextEdit* Text7 = nullptr;
};

namespace modSettings {

// The main window's "Main settings": opens the editor in a window session while the analyser
// answers, modal unless the frame log is open, and refreshes the menus after it.
void OpenMainSettings(QWidget* parent);

} // namespace modSettings
