#pragma once

#include "modules/base/ModuleDialog.h"

class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;

// The serial number of the open module: shown from the window that opened it (CallerFormName),
// written into cell 3, read back, and on success handed back to that window.
class diaSerial : public ModuleDialog {
    Q_OBJECT
public:
    explicit diaSerial(QWidget* parent = nullptr);

    // The write with read-back of the number in text; false, after a warning and with nothing
    // written, for a text that is no number from 0 to 99999999 once rounded.
    bool WriteSerialNumber(const QString& text);

private:
    void onSave();
    // The opener's control that shows the serial number.
    QString openerControl() const;

    QGroupBox* Frame1;
    QLineEdit* Text1;
    QLabel* Label3;
    QPushButton* Command2;
    QPushButton* Command1;
};
