#pragma once

#include "modules/base/WindowCaptions.h"

#include <QObject>
#include <QString>

#include <array>
#include <cstdint>
#include <functional>
#include <initializer_list>
#include <optional>
#include <vector>

class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class ModuleForm;
class QEvent;
class QWidget;

// The panels the IR module windows share: the gas, range, divider and zeroing settings, and the
// measurements of Ch1, the normalised signal, Ch2, the temperature and the concentration.
namespace irwindow {

QString Name(const char* text);

// The Read/Stop button of the older IR windows: toggles the reading, runs the command timer at
// its short tick and, once the reading stopped, refreshes the status bar.
void ToggleReadingFromStopButton(ModuleForm& window);
// Runs a dialog with the window's live reading stopped (the range dialog changes what the
// reading shows); the reading goes on as before once the dialog is done, unless the window went
// meanwhile.
void RunWithReadingPaused(ModuleForm& window, const std::function<void()>& dialog);

// A settings frame of labelled boxes, one grid row each, with its Change button (when named)
// beside them.
struct LabelledBox {
    const char* label;
    const char* caption;
    const char* box;
    const char* widest;
    QLineEdit** field;
};
QGroupBox* SettingsGroup(const char* frame, const char* title, std::initializer_list<LabelledBox> rows,
                         const char* button, QPushButton** buttonField, QWidget* parent);
QPushButton* ChangeButton(const QString& name, QWidget* parent);
QPushButton* ChangeButton(const char* name, QWidget* parent);

// A grid box that gets the focus has its whole text selected, so that typing replaces it.
class SelectAllOnFocus : public QObject {
public:
    using QObject::QObject;
    bool eventFilter(QObject* watched, QEvent* event) override;
};

struct SettingsFrames {
    QGroupBox* Frame4 = nullptr; // gas
    QLineEdit* Text6 = nullptr;
    QPushButton* Command9 = nullptr;
    QGroupBox* Frame2 = nullptr; // range
    QLineEdit* Text4 = nullptr;
    QLineEdit* Text5 = nullptr;
    QPushButton* Command6 = nullptr;
    QGroupBox* Frame5 = nullptr; // divider, rounders, decimals, unit
    QLineEdit* Text7 = nullptr;
    QLineEdit* Text8 = nullptr;
    QLineEdit* Text8a = nullptr;
    QLineEdit* Text11 = nullptr;
    QLineEdit* Text15 = nullptr;
    QPushButton* Command10 = nullptr;
    QGroupBox* Frame8 = nullptr; // zeroing
    QLineEdit* txtZeroShift = nullptr;
    QLabel* Label16 = nullptr;
    QLineEdit* txtZeroGas = nullptr;
    QLabel* Label20 = nullptr;
    QPushButton* Command17 = nullptr;
    QPushButton* Command11 = nullptr;
    QPushButton* Command5 = nullptr;
};
SettingsFrames BuildSettingsFrames(QWidget* parent);

struct MeasurementFrame {
    QGroupBox* Frame3 = nullptr;
    QLineEdit* Text1 = nullptr;
    QLabel* Label9 = nullptr;
    QLineEdit* Text18 = nullptr;
    QLabel* Label36 = nullptr;
    QLineEdit* Text19 = nullptr;
    QLabel* Label19 = nullptr;
    QLineEdit* Text17 = nullptr;
    QLineEdit* Text14 = nullptr;
    QLineEdit* Text10 = nullptr;
    QLabel* Label6 = nullptr;
    std::array<QLineEdit*, 3> Text9{}; // Text9(0), Text9(1), Text9(9)
    QPushButton* Command12 = nullptr;
    QPushButton* Command19 = nullptr;
    QPushButton* Command20 = nullptr;
};
MeasurementFrame BuildMeasurementFrame(QWidget* parent);

// The measurements of the two-point calibration windows: Ch1, normalised, Ch2, concentration.
struct TwoPointMeasurements {
    QGroupBox* Frame3 = nullptr;
    QLineEdit* Text1 = nullptr;
    QLineEdit* Text18 = nullptr;
    QLineEdit* Text19 = nullptr;
    QLineEdit* Text10 = nullptr;
    QLabel* Label6 = nullptr;
};
TwoPointMeasurements BuildTwoPointMeasurements(QWidget* parent);

// The caption table of the two-point windows, whose calibrate buttons have their own names.
std::vector<modulewindow::Caption> TwoPointCaptions(const QString& windowName, const char* calibrateButton);

// A key press of Esc without modifiers, which the two-point windows see before their controls.
bool IsPlainEscape(const QEvent* event);

// A live signal and its change since the last one shown; "---" for a signal without value.
void ShowLiveSignal(QLineEdit* box, QLabel* change, std::optional<std::int32_t> value, std::int32_t& last);

} // namespace irwindow
