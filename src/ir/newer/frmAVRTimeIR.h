#pragma once

#include <QDialog>

#include <array>
#include <cstdint>
#include <optional>

class QComboBox;
class QGroupBox;
class QLabel;
class QPushButton;

// The averaging times of all 13 channels of the newer IR module (cell 268 + 16 ch, byte 0):
// every row is read as the dialog opens. A row whose read went unanswered shows no selection
// and is never written; a row is written, with read-back, only when the user changed it, since
// row 10's byte is also a signal byte of the drift table. One store after the rows; the opener
// frmRizuZA2ch_lumen gets rows 0..3 back.
class frmAVRTimeIR : public QDialog {
    Q_OBJECT
public:
    static constexpr int Rows = 13;

    explicit frmAVRTimeIR(QWidget* parent = nullptr);

    // The last value a row offers: 60, 240 or 30 seconds.
    static int RowMaximum(int row);
    // Writes the value into the row's cell and reads it back into AvrTimes; True when equal.
    static bool ZapiszAVRTimeIRDoEEPROM(std::uint8_t value, int channel);

private:
    void onSave();

    QGroupBox* Frame1;
    std::array<QComboBox*, Rows> Combo1{};
    std::array<QLabel*, Rows> Label1{};
    std::array<std::optional<std::uint8_t>, Rows> read_{};
    QPushButton* OKButton;
    QPushButton* CancelButton;
};
