#pragma once

#include "ir/compensation/ThermalDriftTable.h"

#include <QDialog>

#include <array>
#include <functional>
#include <optional>

class QCheckBox;
class QGridLayout;
class QLabel;
class QLineEdit;
class QPushButton;

// What both thermal-drift dialogs share: the boxes of the two curves (txtWzorzecC0/1, gasC0/1_k,
// tempC0/1_k, chkUzyjC0/1_k, zlapC0/1_k), their default values and captures from the opener
// (CallerForm), and the load and save with every open module window's reading paused. A save
// checks all 22 values before the first write; a write the module does not take ends it with
// the error box, without the store or the read-back, and the typed boxes stay. A click that
// makes a transfer waits for a running window sequence (the opener's reading goes on beneath
// the dialog).
class DriftTableDialog : public QDialog {
    Q_OBJECT
public:
    // The window that opened the dialog (CallerForm), or nullptr.
    static QWidget* Opener();

protected:
    DriftTableDialog(const QString& name, QWidget* parent);

    // The two curves' boxes in a grid, each curve's first row its reference.
    QGridLayout* buildTable(QWidget* parent);

    // Reads the table and shows it; unanswered values as "---".
    void ReadDriftTable();
    // The boxes' values after the checks, or nullopt after the refusal box.
    std::optional<ir::drift::Table> CheckedTable();
    bool CheckDriftTemperatures();
    // Writes the table, stores and reads it back, the dialog disabled meanwhile; it starts once
    // no window sequence runs (a click may come while the opener's reading waits for an answer).
    void requestSave();
    // A click whose action makes a transfer: at once when no window sequence runs, else once the
    // running one has ended, the dialog greyed meanwhile as while a transfer runs.
    void requestTransfer(const char* tag, std::function<void()> action);
    void setDefaults();
    // The point's signal and temperature boxes take the opener's controls of those names.
    void capture(int curve, int point, const QString& signalControl, const QString& temperatureControl);
    // Runs the steps as one window sequence, with every module window's reading paused and the
    // dialog disabled; false when a step failed.
    bool transfer(const std::function<bool()>& steps);
    // Every table control enabled or not.
    void SetControlsEnabled(bool enabled);

    // The dialog's own box for temperatures outside -20..70 °C.
    virtual void temperaturesRefused() = 0;
    // A value no cell can hold, or a box without a number: nothing was sent.
    void valuesRefused();
    // A write or store the module did not take, or that the program could not send.
    void writeFailed();
    void saved();
    // After the table shows new values.
    virtual void tableShown() {}
    // No closing while a save waits for the module.
    void reject() override;

    struct CurveBoxes {
        QLineEdit* reference = nullptr;
        std::array<QLineEdit*, ir::drift::Points> signal{};
        std::array<QLineEdit*, ir::drift::Points> temperature{};
        std::array<QCheckBox*, ir::drift::Points> inUse{};
        std::array<QPushButton*, ir::drift::Points> capture{};
        QLabel* referenceLabel = nullptr; // Label2_c
        QLabel* signalLabel = nullptr;    // Label8_c
    };
    std::array<CurveBoxes, ir::drift::Curves> curves_;

private:
    void showTable(const ir::drift::Table& table);
    void save();

    bool saving_ = false;
};
