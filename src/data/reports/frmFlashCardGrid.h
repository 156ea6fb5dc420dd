#pragma once

#include "core/ColumnMenu.h"
#include "data/reports/ReportColumns.h"

#include <QDialog>

#include <array>

class QChartView;
class QListWidget;
class QCheckBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;
class QTabWidget;
class QTableView;
class ReportRecordsModel;
class clsReportsOrvix;

// The records of the loaded report: a grid of texts, a line chart of the values and the choice
// of columns. From the grid, cells go to the clipboard and records into a CSV file. The main
// window's column menu pops up over the grid's header and acts on it. Shown modal by the
// report list; its column table and place live in section "report_qrx".
class frmFlashCardGrid : public QDialog, public ColumnMenuClient {
    Q_OBJECT
public:
    frmFlashCardGrid(clsReportsOrvix& reports, QWidget* parent = nullptr);
    ~frmFlashCardGrid() override;

    // Rebuilds the grid from the visible columns and the reader's records.
    void ReloadGrid();
    void HideColumn(int intColumnIndex) override;
    void ShowAllColumns() override;
    void HideAllColumns() override;
    // Grid columns 0 ("#") and 1 (date and time) cannot be hidden from the menu.
    bool CanHideColumn(int column) const override { return column > 1; }

    const ReportColumns& columns() const { return columns_; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void done(int result) override;

private:
    QWidget* buildGridPage();
    QWidget* buildColumnsPage();
    QGroupBox* buildExportFrame();
    void ApplyLanguage();
    void onPageChanged(int page);
    void ReloadChart();
    void CopyToClipboard();
    void SelectAllRecords();
    void exportRecords();
    bool SelectFileCSV();
    void ExportCsv();
    // The selected block of the grid: rows (records) and grid columns, ascending.
    struct Block {
        int firstRow, lastRow, firstColumn, lastColumn;
    };
    Block selectedBlock() const;
    void setExportEnabled(bool enabled);

    clsReportsOrvix& reports_;
    ReportColumns columns_;
    ReportRecordsModel* model_;
    QString csvPath_;
    bool reloading_ = false;

    QTabWidget* tabData;
    QTableView* gridRecords;
    QChartView* chartRecords;
    QListWidget* lstChartLegend;
    QGroupBox* frmColumns;
    std::array<QCheckBox*, ReportColumns::Count> Check1{};
    QGroupBox* frmExport;
    QPushButton* btnCopy;
    QProgressBar* progressCopy;
    QLabel* lblSeparator;
    QLineEdit* txtSeparator;
    QPushButton* btnExport;
    QPushButton* btnClose;
};
