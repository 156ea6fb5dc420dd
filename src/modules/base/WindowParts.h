#pragma once

#include <QString>
#include <QStringList>
#include <QWidget>

#include "modules/base/ChannelBlockDevice.h"

#include <cstdint>
#include <initializer_list>
#include <optional>

class QButtonGroup;
class QDialog;
class QGridLayout;
class QGroupBox;
class QLabel;
class QLayout;
class QLineEdit;
class QPushButton;

// Small pieces the module windows and their dialogs are built from.
namespace modulewindow {

// A control of the given object name (the name tests and dialogs find it by).
template <typename Widget> Widget* Named(const QString& name, QWidget* parent) {
    auto* w = new Widget(parent);
    w->setObjectName(name);
    return w;
}
template <typename Widget> Widget* Named(const char* name, QWidget* parent) {
    return Named<Widget>(QString::fromLatin1(name), parent);
}

// Lays the widgets of a group out side by side.
void InRow(QGroupBox* group, std::initializer_list<QWidget*> widgets);
// Radio buttons array_0, array_1, ... with these captions in a column of the frame, grouped with
// their indexes as ids.
QButtonGroup* Options(QWidget* owner, QGroupBox* frame, const char* array, const QStringList& captions);
// The decimal-point choices "-1", "0", "1", "2", "3" (ids 0..4) with the factors they show values
// at, "10" .. "0.001" (labels Label1_9 .. Label1_5).
QButtonGroup* DecimalPointOptions(QWidget* owner, QGroupBox* frame, const char* array);
// Checks the option of that id, or none.
void CheckOption(QButtonGroup* group, std::optional<int> option);
std::optional<int> CheckedOption(const QButtonGroup* group);
// Puts a group box behind columns first..last of rows 0..lastRow of a grid, so that the rows of
// several groups line up: row 0 holds its title, columns first and last and row lastRow are its
// margins.
void FrameBehind(QGridLayout* grid, QGroupBox* frame, int first, int last, int lastRow);

// A column heading: its object name, design caption and column.
struct Heading {
    const char* name;
    const char* caption;
    int column;
};
// Puts the headings into one row of a grid.
void Headings(QGridLayout* grid, QWidget* parent, int row, std::initializer_list<Heading> headings);

// A label, button or group of the given object name and design caption.
QLabel* Label(const QString& name, const QString& caption, QWidget* parent);
QPushButton* Button(const QString& name, const QString& caption, QWidget* parent);
QGroupBox* Group(const char* name, const char* title, QWidget* parent);
// A text box as wide as its longest expected text; a read-only one takes no focus.
QLineEdit* Box(const QString& name, QWidget* parent, const char* widest, bool readOnly = true);

// A dialog's body above its buttons: save is the default button, close rejects the dialog.
void LayOutDialog(QDialog& dialog, QLayout* body, QPushButton* save, QPushButton* close);

// The dictionary text of a key.
QString Text(const char* key);
// The same, or the fallback where the dictionary has none.
QString TextOr(const char* key, const QString& fallback);

// What a box shows where the module did not answer.
inline const QString NoValue = QStringLiteral("---");

// A value read, formatted; "---" where the module did not answer.
template <typename T, typename Format> QString shown(const std::optional<T>& value, Format format) {
    return value ? format(*value) : QStringLiteral("---");
}
// A signal in uV as "# ### ##0", or "---".
QString signalText(std::optional<int> microvolts);

// The number in a box the user types into; a box without one gets the focus, and nullopt.
std::optional<double> NumberIn(QLineEdit* box);
// Switching a toxic-gas channel off asks first when it has a type; true to go on (Yes).
bool ConfirmChannelOff(std::optional<std::uint8_t> keptType);
// The message of a write the module did not answer or did not keep.
void ShowWriteFailed(const char* key = "TxtMsg_006");
// What a calibration came to: the range the command can carry at this factor when the value did
// not fit, the write failure when the module did not answer. True when done.
bool ReportCalibration(channelblock::device::Outcome outcome, double factor);

// The hourglass for as long as it lives.
class WaitCursor {
public:
    WaitCursor();
    ~WaitCursor();
    WaitCursor(const WaitCursor&) = delete;
    WaitCursor& operator=(const WaitCursor&) = delete;
};

} // namespace modulewindow
