#pragma once

#include <QWidget>

#include <functional>
#include <memory>

class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QStandardItemModel;
class QTableView;
class clsReportsOrvix;

// The flash-card report list: the report files of one folder, opened one at a time in the
// report grid. Modeless; one instance, which owns the report reader (cReports). Its place and
// column widths live in section "FlashCard".
class frmFlashCardReports : public QWidget {
    Q_OBJECT
public:
    // Shows the one list window beside parent, creating it when there is none.
    static frmFlashCardReports* Open(QWidget* parent);

    explicit frmFlashCardReports(QWidget* parent = nullptr);
    ~frmFlashCardReports() override;

    clsReportsOrvix& cReports() { return *cReports_; }

    // Lists the reader's folder again.
    void Refresh();
    // Opens the remembered row in the report grid.
    void OpenReport();

protected:
    bool event(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void ApplyLanguage();
    void PrepareGrid();
    void FillRow(int row);
    void ChooseFolder();
    void showInfo(const char* key);
    // Runs work with the window disabled, the hourglass and lblInfo showing the text of
    // infoKey; turned away while another such run is going or the window is closing.
    void runBusy(const char* infoKey, const std::function<void()>& work);
    // Where the activation of this window comes from: another window of the program refreshes
    // the list; a box or the folder picker of this window, or another program, does not.
    enum class ActivatedFrom { Nowhere, OwnBox, OtherWindow };
    bool isOwnBox(const QWidget* window) const;

    std::unique_ptr<clsReportsOrvix> cReports_;
    int selectedRow_ = 0;
    bool busy_ = false;
    // Set once the window has accepted its close: its reader is gone, and a refresh queued by
    // a late activation must not run while the session's end lets events run.
    bool closing_ = false;
    ActivatedFrom activatedFrom_ = ActivatedFrom::OtherWindow; // the first showing refreshes

    QGroupBox* frmReports;
    QLineEdit* txtDirSelect;
    QPushButton* btnDirSelect;
    QPushButton* btnDirRefresh;
    QTableView* gridReports;
    QStandardItemModel* reportsModel_;
    QPushButton* btnOpenReport;
    QLabel* lblInfo;
    QPushButton* btnCancel;
};
