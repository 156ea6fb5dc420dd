// Flash-card reports against the disk they come from:
//  - loading a 100,000-record report (25.6 MB) against one read of the same bytes from the page
//    cache (goal: at least 100 MB/s and at most 3 x the read);
//  - its CSV conversion (goal: at least 50 MB/s of report bytes);
//  - listing a folder of 1,000 reports (goal: at most 1,024 bytes read per file, counted by the
//    kernel in /proc/self/io).
#include "SimReports.h"
#include "core/AppState.h"
#include "data/reports/ReportColumns.h"
#include "data/reports/ReportCsvFile.h"
#include "data/reports/clsReportsOrvix.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <memory>
#include <vector>

namespace {

constexpr int BigRecords = 100000;
constexpr int ListedFiles = 1000;

// A data folder with a reports folder, for the reader's settings and files, and the
// application whose event loop the reader lets run.
struct ReportsFolder {
    int argc = 1;
    char name[13] = "report_bench";
    char* argv[2] = {name, nullptr};
    QCoreApplication app{argc, argv};
    QTemporaryDir data;
    QString reports;
    ReportsFolder() {
        appState().DataFolder = data.path();
        appState().IniFileName = QStringLiteral("velor.ini");
        reports = data.path() + QStringLiteral("/reports");
        QDir().mkpath(reports);
    }
};

ReportsFolder& folder() {
    static ReportsFolder f;
    return f;
}

// The big report, written once; its path.
QString bigReport() {
    static const QString path = [] {
        const QString p = folder().reports + QStringLiteral("/big.qrx");
        sim::WriteReport(p, sim::DemoReport(BigRecords, 20150077, 10));
        return p;
    }();
    return path;
}

double megabytes(qint64 bytes) {
    return double(bytes) / 1e6;
}

// Seconds of the fastest of a few reads of the whole file, after a read that fills the cache.
double readSeconds(const QString& path) {
    double best = 1e9;
    for (int i = 0; i < 4; ++i) {
        QElapsedTimer clock;
        clock.start();
        QFile file(path);
        file.open(QIODevice::ReadOnly);
        benchmark::DoNotOptimize(file.readAll());
        best = std::min(best, double(clock.nsecsElapsed()) / 1e9);
    }
    return best;
}

// A reader that lists the folder and selects the big report.
std::unique_ptr<clsReportsOrvix> readerOfBigReport(benchmark::State& state) {
    bigReport();
    auto reader = std::make_unique<clsReportsOrvix>();
    reader->SetReportDirectory(folder().reports);
    reader->LoadReportsFromDirectory();
    for (int i = 0; i < reader->ReportCount(); ++i) {
        int index = i;
        reader->SetReportIndex(index);
        if (reader->ReportFileName() == QLatin1String("big.qrx"))
            return reader;
    }
    state.SkipWithError("the big report is not listed");
    return nullptr;
}

void LoadBigReport(benchmark::State& state) {
    auto reader = readerOfBigReport(state);
    if (!reader)
        return;
    const double read = readSeconds(bigReport());
    const qint64 bytes = reader->ReportFileSize();
    std::vector<double> seconds;
    for (auto _ : state) {
        QElapsedTimer clock;
        clock.start();
        if (!reader->LoadReportValues())
            state.SkipWithError("the report did not load");
        seconds.push_back(double(clock.nsecsElapsed()) / 1e9);
    }
    const double best = *std::min_element(seconds.begin(), seconds.end());
    state.counters["MB_per_s"] = megabytes(bytes) / best;
    state.counters["ratio_to_read"] = best / read;
    std::printf("load %d records (%.1f MB): %.1f MB/s (goal 100), %.3f s against a read of %.3f s, "
                "ratio %.2f (goal 3.00)\n",
                reader->RecordCount(), megabytes(bytes), megabytes(bytes) / best, best, read, best / read);
}

void ConvertBigReport(benchmark::State& state) {
    auto reader = readerOfBigReport(state);
    if (!reader || !reader->LoadReportValues())
        return;
    // The grid's columns as it opens: all but report fields 5..8.
    ReportColumns columns;
    columns.ShowAllColumns();
    const QString csv = folder().data.path() + QStringLiteral("/big.csv");
    const qint64 bytes = reader->ReportFileSize();
    std::vector<double> seconds;
    for (auto _ : state) {
        QElapsedTimer clock;
        clock.start();
        const QString failure =
            report::WriteReportCsv(*reader, columns, QStringLiteral(";"), 0, reader->RecordCount() - 1, csv);
        if (!failure.isEmpty())
            state.SkipWithError(qPrintable(failure));
        seconds.push_back(double(clock.nsecsElapsed()) / 1e9);
    }
    const double best = *std::min_element(seconds.begin(), seconds.end());
    state.counters["MB_per_s"] = megabytes(bytes) / best;
    std::printf("CSV conversion of %.1f MB of report: %.3f s, %.1f MB/s (goal 50), CSV %.1f MB\n",
                megabytes(bytes), best, megabytes(bytes) / best, megabytes(QFile(csv).size()));
}

// Bytes the process has asked the kernel to read so far.
qint64 bytesRead() {
    QFile io(QStringLiteral("/proc/self/io"));
    if (!io.open(QIODevice::ReadOnly))
        return -1;
    // Read in one call, so that this read is counted only after the figure is taken.
    const QByteArray text = io.readAll();
    for (const QByteArray& line : text.split('\n'))
        if (line.startsWith("rchar:"))
            return line.mid(6).trimmed().toLongLong();
    return -1;
}

void ListThousandReports(benchmark::State& state) {
    const QString many = folder().data.path() + QStringLiteral("/many");
    QDir().mkpath(many);
    const QByteArray report = sim::BuildReport(sim::DemoReport(40, 20150077, 10));
    for (int i = 0; i < ListedFiles; ++i) {
        QFile file(many + QStringLiteral("/R%1.qrx").arg(i, 4, 10, QChar(u'0')));
        file.open(QIODevice::WriteOnly);
        file.write(report);
    }
    clsReportsOrvix reader;
    reader.SetReportDirectory(many);
    for (auto _ : state) {
        const qint64 before = bytesRead();
        QElapsedTimer clock;
        clock.start();
        reader.LoadReportsFromDirectory();
        const double seconds = double(clock.nsecsElapsed()) / 1e9;
        const qint64 after = bytesRead();
        if (before < 0 || after < 0 || reader.ReportCount() != ListedFiles) {
            state.SkipWithError("no /proc/self/io, or the folder did not list");
            return;
        }
        const double perFile = double(after - before) / ListedFiles;
        state.counters["bytes_per_file"] = perFile;
        std::printf("listing %d reports of %.1f KB: %.0f bytes read per file (goal 1024), %.3f s\n",
                    ListedFiles, double(report.size()) / 1024.0, perFile, seconds);
    }
}

} // namespace

BENCHMARK(LoadBigReport)->Iterations(5)->Unit(benchmark::kMillisecond);
BENCHMARK(ConvertBigReport)->Iterations(3)->Unit(benchmark::kMillisecond);
BENCHMARK(ListThousandReports)->Iterations(3)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
