#pragma once

#include "io/AnaOutUserSettings.h"

#include <QDialog>

#include <array>
#include <functional>

class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QScrollBar;
class QTabWidget;

// The analogue-output user window: per output its source block, x min and x max and range, one
// tab each, a summary of all, the common behaviours below, and a fixed test level per output.
// Edits go into row 1; a setting that differs from row 0 is drawn bold and red.
class frmAnaOutUser : public QDialog {
    Q_OBJECT
public:
    explicit frmAnaOutUser(QWidget* parent = nullptr);
    ~frmAnaOutUser() override;

    bool ReadAnalogueOutputSettings();
    bool SaveAnalogueOutputSettings();
    void WypelnijFormeWgTablic(int row);
    void OdblokujWszystkieWyjscia();
    void ApplyLanguage();
    void ArrangeForDeviceType();

    aout::UserSettings& settings() { return settings_; }
    bool loaded() const { return Loaded; }
    static bool IsMarked(const QWidget* control);

    void reject() override;

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void buildWindow();
    QWidget* buildTab(int k);
    QWidget* buildCommon();
    void connectEdits();
    void drawOutput(int k, int row);
    void drawCommon(int row);
    void showPictures();
    void chooseSource(int k);
    void typeX(int k, bool max);
    void barMoved(int k, bool max);
    void leaveX(int k, bool max);
    void toggleRange(int k);
    void chooseOption(int group, int option);
    void typeHoldTime();
    void toggleTest(int k);
    void save();
    // A click that sends commands waits for a running save or another window's poll; the test
    // and save buttons are greyed meanwhile.
    void runClick(const char* tag, std::function<void()> action);
    void showWaiting();
    // The key of the message that refuses a save, or nullptr.
    const char* saveRefusal() const;
    bool askToClose();
    void redrawIfLoaded();

    aout::UserSettings settings_;
    bool Loaded = false;
    bool readComplete_ = false;
    bool redrawing_ = false;
    std::uint8_t LastOutput = 7;
    std::uint8_t OutputMode = 0;
    std::array<bool, aout::OutputCount> TestOn{};

public:
    QTabWidget* SSTab1 = nullptr;
    template <typename T> using Outputs = std::array<T*, aout::OutputCount>;
    Outputs<QLabel> Picture1{}, Label1{}, Label4{}, Label6{};
    Outputs<QPushButton> btnChannel{}, cmdUmax{}, cmdImin{}, Command1{};
    Outputs<QLineEdit> txtAnaMin{}, txtAnaMax{}, txtUImin{}, txtUImax{};
    Outputs<QLabel> lblAnaMinUnit{}, lblAnaMaxUnit{};
    Outputs<QScrollBar> BarAnaMin{}, BarAnaMax{};
    Outputs<QLabel> lbl1{}, lbl2{}, lbl3{}, lbl4{};
    QLabel* Label2 = nullptr;
    QGroupBox* Frame0 = nullptr;
    QGroupBox* Frame1 = nullptr;
    QGroupBox* Frame2 = nullptr;
    QGroupBox* Frame3 = nullptr;
    QGroupBox* Frame4 = nullptr;
    std::array<QRadioButton*, 4> Option0{};
    std::array<QRadioButton*, 4> Option1{};
    std::array<QRadioButton*, 2> Option2{};
    std::array<QRadioButton*, 4> optActivity{};
    QLineEdit* txtPrzedlu = nullptr;
    QPushButton* Command3 = nullptr;
    QPushButton* Command2 = nullptr;
};

namespace modIo {

// The main window's "Analogue outputs": in a window session while the analyser answers, modal
// unless the frame log is open. The window leaves the session open when it closes.
void OpenAnaOutUser(QWidget* parent);

} // namespace modIo
