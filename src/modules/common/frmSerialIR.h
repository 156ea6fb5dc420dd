#pragma once

#include <QDialog>

class QLabel;
class QLineEdit;
class QPushButton;

// The 8-digit serial number of a slot module (newer IR, electrochemical and temperature windows),
// written byte by byte into cell 3 without a store and read back once. It takes the number from,
// and gives it back to, the opener's Text13 when the opener (CallerFormName) is one of those
// windows; opened by any other it copies nothing in or out.
class frmSerialIR : public QDialog {
    Q_OBJECT
public:
    explicit frmSerialIR(QWidget* parent = nullptr);

    // The number in text (0..99999999 once rounded, else a warning and nothing written) into
    // cell 3 by four byte writes, stopping at one left unanswered, then cell 3 read back into
    // DeviceSerialText. True when the eight digits read back are those written.
    bool ZapiszSerial(const QString& text);

private:
    void onSave();
    bool callerServed() const;

    QLineEdit* Text1;
    QLabel* Label1;
    QLabel* Label3;
    QPushButton* Command2;
    QPushButton* Command1;
};
