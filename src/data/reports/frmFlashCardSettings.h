#pragma once

#include "data/reports/ReportFieldSettings.h"

#include <QDialog>

#include <array>

class QGroupBox;
class QLabel;
class QPushButton;

// Which measurement block the analyser writes into each of the eight fields of its flash-card
// report records. A field whose front-panel display is fitted follows that display and is only
// shown here. No polling; closing leaves the window session open.
class frmFlashCardSettings : public QDialog {
    Q_OBJECT
public:
    explicit frmFlashCardSettings(QWidget* parent = nullptr);

    void ReadReportFieldSettings();
    bool WriteReportFieldSettings();
    void ShowReportFields();
    void ChooseBlock(int field);
    void Save();

    bool changed() const { return changed_; }
    const reportfields::ReportFieldState& state() const { return state_; }
    // The button colour of a changed field.
    static QString ChangedStyle();
    // Field 0..7 as messages name it.
    static QString FieldName(int field);

    void reject() override;

    static void Open(QWidget* parent);

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void buildWindow();
    void readAndShow();

    reportfields::ReportFieldState state_;
    bool changed_ = false;
    QGroupBox* Frame1 = nullptr;
    QLabel* lblDisplayInfo = nullptr;
    std::array<QPushButton*, reportfields::Fields> btnDisplay{};
    std::array<QLabel*, reportfields::Fields> lblDisplayDevice{};
    QPushButton* btnDisplaySave = nullptr;
    QPushButton* btnClose = nullptr;
};
