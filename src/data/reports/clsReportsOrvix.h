#pragma once

#include "data/reports/ReportFile.h"
#include "data/reports/ReportTexts.h"

#include <QDateTime>
#include <QList>
#include <QString>

#include <vector>

// One listed report file.
struct ReportFileInfo {
    QString name;
    QString path;
    QDateTime created;
    QDateTime modified; // kept, never shown
    qint64 size = 0;
    report::Summary summary;
};

// The flash-card report reader: lists the report files (*.qrx) of a folder, loads the records
// of one of them and gives the text of any field of any record. The report list window owns
// the one instance; the report grid reads through it. Its folder is kept in the settings file,
// section [reportsQRX], key ReportDir: read on creation, written on destruction.
class clsReportsOrvix {
public:
    clsReportsOrvix();
    ~clsReportsOrvix();
    clsReportsOrvix(const clsReportsOrvix&) = delete;
    // The largest report file that is opened: ten times a long recording (100,000 records,
    // 25.6 MB), while the records of a larger file could take more memory than the computer
    // has. Such a file is still listed.
    static constexpr qint64 MaxReportFileSize = qint64(256) * 1024 * 1024;

    clsReportsOrvix& operator=(const clsReportsOrvix&) = delete;

    // Select the current report and record. An index outside the list or the record table
    // says so and becomes 0, in the caller's variable too.
    void SetReportIndex(int& intIndex);
    void SetValueIndex(int& intIndex);

    int ReportCount() const { return int(reports_.size()); }
    int RecordCount() const { return int(records_.size()); }

    // An empty folder stands for DataFolder/reports.
    void SetReportDirectory(const QString& strDirPath);
    QString ReportDirectory();

    // The current report's entry; empty values while no report is selected.
    QString ReportFileName() const { return current().name; }
    QString ReportFilePath() const { return current().path; }
    QDateTime ReportFileCreate() const { return current().created; }
    qint64 ReportFileSize() const { return current().size; }
    qint64 ReportRecordsCount() const { return current().summary.recordCount; }
    QString ReportRecordsStart() const { return current().summary.firstStamp; }
    QString ReportRecordsEnd() const { return current().summary.lastStamp; }
    QString ReportSerialNo() const { return current().summary.serial; }
    std::uint32_t ReportFormatNumber() const { return current().summary.formatNumber; }

    // The text of field strResultName of the current record as strResultType ("formated",
    // "value", "valueOnDP").
    QString RecordValue(const QString& strResultName, const QString& strResultType) const;
    // The same of record `record` (0 .. RecordCount() - 1), for a grid that asks row by row.
    QString RecordValueAt(int record, report::FieldRef field, report::ResultType type) const;
    // The same appended to out, for a conversion that reuses its cells.
    void AppendRecordValueAt(QString& out, int record, report::FieldRef field, report::ResultType type) const;

    // Lists ReportDirectory. A missing folder says so and gives an empty list and true; a
    // folder that cannot be read says why and gives false. A damaged file is listed with what
    // could be read of it and the listing goes on.
    bool LoadReportsFromDirectory();
    // Loads the records of the current report, replacing the record table; false, keeping the
    // table, when the report has no whole record, cannot be read or is larger than
    // MaxReportFileSize.
    bool LoadReportValues();

    static QString GetBlockName(int intBlock) { return report::BlockName(intBlock); }

private:
    const ReportFileInfo& current() const;
    ReportFileInfo GetReportInfoFromFile(const QString& name) const;

    int reportIndex_ = -1;
    int valueIndex_ = -1;
    QString directory_;
    QList<ReportFileInfo> reports_;
    std::vector<report::Record> records_;
    int gasCode_ = report::NoGas;
};
