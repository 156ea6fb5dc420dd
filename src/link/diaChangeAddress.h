#pragma once

#include <QDialog>

class QComboBox;

// Moves the connected analyser on the RS485 bus to a free address; opened modally by the
// connection settings window, which detects again when AddressChanged is set.
class diaChangeAddress : public QDialog {
    Q_OBJECT
public:
    explicit diaChangeAddress(QWidget* parent = nullptr);

    bool AddressChanged = false;

private:
    void onOk();
    void selectCurrentAddress();

    QComboBox* combo_;
};
