#pragma once

#include <QDialog>

class QGroupBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QTimer;

// The mini analyser's smart-zeroing buffer: its thirty averages newest first, their current
// minimum, the cycle duration and the analyser's clock, refreshed every 250 ms; the buffer can
// be cleared.
class frmBuforSmartZeroing : public QDialog {
    Q_OBJECT
public:
    explicit frmBuforSmartZeroing(QWidget* parent = nullptr);

    void ApplyLanguage();
    void ReadBuffer();

    QGroupBox* Frame1 = nullptr;
    QPlainTextEdit* Text1 = nullptr;
    QLineEdit* Text3 = nullptr;
    QLineEdit* Text4 = nullptr;
    QLineEdit* txtZegarUrzadzenia = nullptr;
    QLabel* Label2 = nullptr;
    QLabel* Label3 = nullptr;
    QLabel* Label4 = nullptr;
    QPushButton* Command1 = nullptr; // clear
    QPushButton* Command2 = nullptr; // close
    QTimer* Timer1 = nullptr;

    void reject() override;

protected:
    // Closing, by the close button, the close box or Escape, stops the refresh.
    void hideEvent(QHideEvent* event) override;

private:
    void refresh();
    // False when the window went while the analyser answered.
    bool showDurationAndMinimum(const QString& minimumFormat);
    void clear();
};
