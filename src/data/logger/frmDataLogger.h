#pragma once

#include "data/logger/LoggerRecords.h"
#include "data/logger/LoggerSessions.h"
#include "data/logger/LoggerViews.h"

#include <QWidget>

#include <optional>

class LoggerValuesModel;
class QChartView;
class QLabel;
class QProgressBar;
class QPushButton;
class QScrollBar;
class QStandardItemModel;
class QTabWidget;
class QTableView;

// The data logger of the "Fluvan" CPUs: reads the logger memory, keeps new values in the session
// database, shows the stored sessions, one session's values as a chart and as a table, and
// exports them to CSV. Modeless and single; it opens also offline (sessions only) and leaves
// the window session open. It keeps the logger size and the serial number it read at load, and
// matches sessions with that serial whatever other windows write later.
class frmDataLogger : public QWidget {
    Q_OBJECT
public:
    // Shows the one data-logger window beside parent, creating it when there is none.
    static frmDataLogger* Open(QWidget* parent);

    explicit frmDataLogger(QWidget* parent = nullptr);

    int LoggerSize() const { return loggerSize_; }
    bool TransferRunning() const { return transferRunning_; }
    int SelectedSessionRow() const { return selectedSessionRow_; }
    const QList<datalogger::LoggerSession>& Sessions() const { return sessions_; }
    const datalogger::ParsedLogger& Parsed() const { return parsed_; }

    // "Read memory": reads and saves, or cancels the transfer running.
    void btnRead_Click();
    // The button: a stop at once, a read now or once another window's sequence has ended.
    void requestRead();
    void btnExport_Click();

protected:
    void closeEvent(QCloseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void buildControls();
    void CheckDatabase();
    void LoadWindowSettings();
    void ApplyLanguage();
    void ReadDeviceIdentity();
    void RefreshButtons();
    void setBusy(bool busy);
    void showProgress(int maximum, const QString& info);
    void endProgress();

    bool ResultReadFromDevice();
    void ResultSaveToDataBase();
    void GridSessionReload();
    void selectSessionRow(int row);
    bool SessionDataLoad();
    void GridRecordReload();
    void ResetChart();
    void showChartPage(const datalogger::ChartPage& page);
    void ChartReload(bool keepScrollPosition);
    bool FileSelect();
    void ExportToCSV();
    void SaveWindowSettings();
    void onTabChanged(int tab);

    QString sessionTypeText(const datalogger::LoggerSession& session) const;
    QString unitName(int unitCode) const;
    void warning(const char* key);
    void critical(const QString& text);

    bool loaded_ = false;
    int loggerSize_ = 0;
    QString serialText_;
    std::optional<quint32> serial_;
    bool transferRunning_ = false;
    // A read, save or fill is on its way: closing waits for its end, also after a cancel.
    int working_ = 0;
    int selectedSessionRow_ = 0;
    int loadedSessionRow_ = 0;
    QString exportFilePath_;
    datalogger::ParsedLogger parsed_;
    QList<datalogger::LoggerSession> sessions_;
    QList<datalogger::LoggerRecord> sessionValues_;

    QTabWidget* tabData = nullptr;
    QTableView* gridSession = nullptr;
    QStandardItemModel* sessionModel_ = nullptr;
    QChartView* chartRecords = nullptr;
    QScrollBar* scrollChart = nullptr;
    QTableView* gridRecords = nullptr;
    LoggerValuesModel* valuesModel_ = nullptr;
    QPushButton* btnRead = nullptr;
    QPushButton* btnExport = nullptr;
    QPushButton* btnClose = nullptr;
    QProgressBar* ProgressBar1 = nullptr;
    QLabel* lblInfo = nullptr;
};
