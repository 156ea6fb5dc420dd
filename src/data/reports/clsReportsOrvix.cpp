/*
 * Lists the *.qrx files of a folder, loads the records of the selected one into memory and hands
 * out texts for their fields. The order of calls is LoadReportsFromDirectory, SetReportIndex,
 * LoadReportValues, then reading by record number or through SetValueIndex. The getters of the
 * listed entry go through current(), which checks the index against the list as it is at that
 * moment. The record table and its gas code are replaced together once a load has succeeded, so a
 * failed load leaves the former report readable. Failures are shown to the user here, and callers
 * get a bool or a fixed text.
 */
#include "data/reports/clsReportsOrvix.h"

#include "core/AppState.h"
#include "core/FileRoutines.h"
#include "core/Prompter.h"
#include "core/SettingsFile.h"
#include "core/Waits.h"
#include "link/PointerScope.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <new>

namespace {

const QString ReportsTitle = QStringLiteral("ReportQRX Class");
const QString ReportsSection = QStringLiteral("reportsQRX");
const QString DirectoryKey = QStringLiteral("ReportDir");
// Records parsed between two looks at the window events: 1 MiB of the file.
constexpr qint64 ChunkRecords = 4096;

// The run-time error numbers the messages carry.
constexpr int OutOfMemory = 7;
constexpr int SubscriptOutOfRange = 9;
constexpr int FileNotFound = 53;
constexpr int PathFileAccessError = 75;

void showError(const QString& where, int number, const QString& description) {
    prompter().message(Prompter::Icon::Error, ReportsTitle,
                       QStringLiteral("Error: ") + where + QStringLiteral("\r\n") + QString::number(number) +
                           QStringLiteral(": ") + description,
                       Prompter::Buttons::Ok);
}

void showText(Prompter::Icon icon, const char* key) {
    prompter().message(icon, ReportsTitle, modMain::DictText(QString::fromLatin1(key)),
                       Prompter::Buttons::Ok);
}

// Picks the number by whether the file exists at this moment: 53 when it is gone, 75 when it is
// there but could not be opened or read.
void showFileError(const QString& where, const QFile& file) {
    showError(where, file.exists() ? PathFileAccessError : FileNotFound,
              file.fileName() + QStringLiteral(": ") + file.errorString());
}

QString defaultDirectory() {
    return appState().DataFolder + QStringLiteral("/reports");
}

// Reads exactly size bytes at offset, or fewer where the file ends; empty on a failure.
QByteArray readAt(QFile& file, qint64 offset, qint64 size, bool* ok) {
    *ok = file.seek(offset);
    // A failed seek skips the read, so bytes from a wrong offset are not returned. Reaching the
    // end of the file is no error to QFile, so a short result still leaves ok true.
    const QByteArray bytes = *ok ? file.read(size) : QByteArray();
    *ok = *ok && file.error() == QFileDevice::NoError;
    return bytes;
}

} // namespace

clsReportsOrvix::clsReportsOrvix() {
    directory_ = modMain::ReadIniValue(ReportsSection, DirectoryKey, defaultDirectory());
}

clsReportsOrvix::~clsReportsOrvix() {
    modMain::SaveIniValue(ReportsSection, DirectoryKey, directory_);
}

// With an empty list even 0 is out of range: the message appears, 0 is stored, and current() then
// answers with its empty entry. Records already loaded stay until LoadReportValues succeeds.
void clsReportsOrvix::SetReportIndex(int& intIndex) {
    if (intIndex < 0 || intIndex >= ReportCount()) {
        showText(Prompter::Icon::Error, "frm_flashMMC_040");
        intIndex = 0;
    }
    reportIndex_ = intIndex;
}

// The index is checked against the table of this moment. A later load can bring a shorter table,
// so RecordValue checks it again.
void clsReportsOrvix::SetValueIndex(int& intIndex) {
    if (intIndex < 0 || intIndex >= RecordCount()) {
        showText(Prompter::Icon::Error, "frm_flashMMC_041");
        intIndex = 0;
    }
    valueIndex_ = intIndex;
}

void clsReportsOrvix::SetReportDirectory(const QString& strDirPath) {
    directory_ = strDirPath.isEmpty() ? defaultDirectory() : strDirPath;
}

// Fills directory_ itself instead of just returning the default: GetReportInfoFromFile builds its
// paths from directory_ and relies on this call having come first.
QString clsReportsOrvix::ReportDirectory() {
    if (directory_.isEmpty())
        directory_ = defaultDirectory();
    return directory_;
}

const ReportFileInfo& clsReportsOrvix::current() const {
    // Static, because the returned reference must outlive the call. A reference into reports_
    // holds until the list is next changed.
    static const ReportFileInfo none;
    return reportIndex_ >= 0 && reportIndex_ < ReportCount() ? reports_[reportIndex_] : none;
}

QString clsReportsOrvix::RecordValue(const QString& strResultName, const QString& strResultType) const {
    if (valueIndex_ < 0 || valueIndex_ >= RecordCount()) {
        // A bad current record gets a message here. RecordValueAt answers the same case with the
        // text alone, since a grid would otherwise raise one box per cell.
        showError(QStringLiteral("RecordValue"), SubscriptOutOfRange,
                  QStringLiteral("Subscript out of range"));
        return QString::fromUtf16(report::UnknownFieldText);
    }
    return RecordValueAt(valueIndex_, report::FieldRefOf(strResultName), report::ResultTypeOf(strResultType));
}

QString clsReportsOrvix::RecordValueAt(int record, report::FieldRef field, report::ResultType type) const {
    QString text;
    AppendRecordValueAt(text, record, field, type);
    return text;
}

void clsReportsOrvix::AppendRecordValueAt(QString& out, int record, report::FieldRef field,
                                          report::ResultType type) const {
    if (record < 0 || record >= RecordCount())
        out += QStringView(report::UnknownFieldText);
    else
        report::AppendFieldText(out, records_[std::size_t(record)], gasCode_, field, type);
}

bool clsReportsOrvix::LoadReportsFromDirectory() {
    PointerScope hourglass(Qt::WaitCursor);
    // Cleared before the checks, so a missing or unreadable folder leaves an empty list.
    // reportIndex_ is not touched: an index kept from before now points into the new list.
    reports_.clear();
    const QString folder = ReportDirectory();
    if (!modMain::FolderExists(folder)) {
        showText(Prompter::Icon::Information, "frm_flashMMC_042");
        return true;
    }
    const QFileInfo folderInfo(folder);
    if (!folderInfo.isReadable() || !folderInfo.isExecutable()) {
        showError(QStringLiteral("LoadReportsFromDirectory"), PathFileAccessError,
                  folder + QStringLiteral(": Permission denied"));
        return false;
    }
    // By name, as the analyser's own file system lists them; letter case does not matter.
    const QStringList names =
        QDir(folder).entryList({QStringLiteral("*.qrx")}, QDir::Files, QDir::Name | QDir::IgnoreCase);
    for (const QString& name : names)
        reports_.append(GetReportInfoFromFile(name));
    return true;
}

// Fills the entry in steps: names and times, then the summary of an unreadable file with the
// record count taken from the size, and last the summary from the file's own bytes. An early
// return hands back what was filled so far, so a damaged file keeps its row in the list.
ReportFileInfo clsReportsOrvix::GetReportInfoFromFile(const QString& name) const {
    ReportFileInfo info;
    info.name = name;
    info.path = directory_ + u'/' + name;
    const QFileInfo fileInfo(info.path);
    info.modified = fileInfo.lastModified();
    // Some file systems keep no birth time; the time of the last change is used then.
    info.created = fileInfo.birthTime().isValid() ? fileInfo.birthTime() : info.modified;
    info.size = fileInfo.size();
    info.summary = report::Summarise({}, {}, report::UnreadableHeaderSize);
    info.summary.recordCount = report::RecordCount(info.size);
    if (info.size <= report::UnreadableHeaderSize) {
        showText(Prompter::Icon::Information, "frm_flashMMC_044");
        return info;
    }
    if (info.size < report::HeaderSize)
        showText(Prompter::Icon::Information, "frm_flashMMC_043");
    // Unbuffered: the listing reads the header and the stamps of the first and the last whole
    // record, nothing more.
    QFile file(info.path);
    bool ok = file.open(QIODevice::ReadOnly | QIODevice::Unbuffered);
    const QByteArray leading = ok ? readAt(file, 0, report::LeadingSize, &ok) : QByteArray();
    // A negative offset means there is no last record to read. In a short file the last stamp
    // already lies within the leading bytes and is cut from there, which saves a second unbuffered
    // read.
    const qint64 last = report::LastRecordOffset(info.size);
    QByteArray lastRecord;
    if (ok && last >= 0)
        lastRecord = last + report::StampedSize <= leading.size()
                         ? leading.mid(last, report::StampedSize)
                         : readAt(file, last, report::StampedSize, &ok);
    if (!ok) {
        showFileError(QStringLiteral("GetReportInfoFromFile"), file);
        return info;
    }
    info.summary = report::Summarise(leading, lastRecord, info.size);
    return info;
}

bool clsReportsOrvix::LoadReportValues() {
    PointerScope hourglass(Qt::WaitCursor);
    // Judged by the count from the listing. The file is measured again below, because it may have
    // changed since.
    if (ReportRecordsCount() == 0)
        return false;
    const QString where = QStringLiteral("LoadReportValues");
    QFile file(ReportFilePath());
    if (!file.open(QIODevice::ReadOnly)) {
        showFileError(where, file);
        return false;
    }
    // The file as it is now, whole records only.
    const qint64 size = file.size();
    if (size > MaxReportFileSize) {
        prompter().message(
            Prompter::Icon::Error, ReportsTitle,
            modMain::DictText(QStringLiteral("frm_flashMMC_050")).arg(MaxReportFileSize / (1024 * 1024)),
            Prompter::Buttons::Ok);
        return false;
    }
    const qint64 count = report::RecordCount(size);
    bool ok = true;
    // Reading the header leaves the file position right behind it, so the loop can read chunk
    // after chunk without seeking. A failure here keeps the loop from starting.
    const QByteArray header = readAt(file, 0, report::HeaderSize, &ok);
    // Collected in a local table: RunQueuedEvents lets windows repaint in between, and they must
    // still find the former records with their own gas code.
    std::vector<report::Record> records;
    try {
        records.reserve(std::size_t(count));
        while (ok && qint64(records.size()) < count) {
            // For 10,000 records the chunks are 4096, 4096 and 1808.
            const qint64 chunk = std::min<qint64>(ChunkRecords, count - qint64(records.size()));
            const QByteArray bytes = file.read(chunk * report::RecordSize);
            ok = file.error() == QFileDevice::NoError;
            const QByteArrayView view(bytes);
            for (qint64 at = 0; ok && at + report::RecordSize <= view.size(); at += report::RecordSize)
                records.push_back(report::ParseRecord(view.sliced(at, report::RecordSize)));
            if (bytes.size() < chunk * report::RecordSize)
                break; // the file got shorter meanwhile: what was whole stays
            modMain::RunQueuedEvents();
        }
    } catch (const std::bad_alloc&) {
        // Whatever the file holds, the program goes on without this report.
        showError(where, OutOfMemory, QStringLiteral("Out of memory"));
        return false;
    }
    if (!ok) {
        showFileError(where, file);
        return false;
    }
    // Happens when the file has shrunk below one whole record since the listing; the former table
    // stays.
    if (records.empty())
        return false;
    // Table and gas code change together, since AppendRecordValueAt names the gas of these records
    // by that code.
    records_ = std::move(records);
    gasCode_ = report::GasCode(header);
    return true;
}
