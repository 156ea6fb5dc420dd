// Random and cut buffers through the parser and the texts: nothing reads outside its bytes
// (the sanitizers watch) and every text stays what the format gives.
#include "ReportFolder.h"
#include "SimReports.h"
#include "data/reports/ReportFile.h"
#include "data/reports/ReportTexts.h"
#include "data/reports/clsReportsOrvix.h"

#include <QStringList>

#include <gtest/gtest.h>

#include <random>

namespace {

// Each call draws on from the caller's generator, so successive buffers differ while a fixed seed
// repeats the whole run. A size of 0 gives an empty buffer.
QByteArray randomBytes(std::mt19937& random, qint64 size) {
    QByteArray bytes(size, '\0');
    // The distribution is over int because the standard does not allow char types there; the cast
    // brings the number back to one byte.
    std::uniform_int_distribution<int> byte(0, 255);
    for (char& c : bytes)
        c = char(byte(random));
    return bytes;
}

const QStringList& fieldNames() {
    static const QStringList names = [] {
        QStringList n{"number", "datetime", "status", "relay1", "relay2", "pwm3", "inouts1", "inouts2", "x"};
        for (int i = 1; i <= 8; ++i)
            n << QStringLiteral("display%1").arg(i) << QStringLiteral("anaout%1").arg(i);
        return n;
    }();
    return names;
}

// The assertions here end only this call, so a caller's loop goes on with its next buffer after a
// failure.
void readEverything(const QByteArray& file) {
    // A negative offset means that no whole record fits, and the summary then gets an empty last
    // record. Unlike sliced() below, left() and mid() accept ranges that run past the end.
    const qint64 last = report::LastRecordOffset(file.size());
    const report::Summary s =
        report::Summarise(file.left(report::LeadingSize),
                          last < 0 ? QByteArray() : file.mid(last, report::RecordSize), file.size());
    ASSERT_EQ(s.recordCount, report::RecordCount(file.size()));
    const int gas = report::GasCode(file);
    for (qint64 i = 0; i < s.recordCount; ++i) {
        // sliced() does not shorten its range, so the record count must cover whole records only;
        // a count one too high would reach past the buffer here.
        const report::Record r =
            report::ParseRecord(QByteArrayView(file).sliced(report::RecordOffset(i), 256));
        for (const QString& name : fieldNames())
            for (const char* type : {"formated", "value", "valueOnDP"}) {
                const QString t =
                    report::FieldText(r, gas, report::FieldRefOf(name), report::ResultTypeOf(type));
                ASSERT_LT(t.size(), 64) << name.toStdString();
            }
    }
}

TEST(ReportFuzz, RandomAndCutBuffersParse) {
    std::mt19937 random(20150228);
    // Both bounds are included: 0 gives the empty file, and the top gives four whole records with
    // three stray bytes after them.
    std::uniform_int_distribution<qint64> size(0, report::HeaderSize + 4 * report::RecordSize + 3);
    for (int round = 0; round < 400; ++round)
        readEverything(randomBytes(random, size(random)));
    // A well-formed report cut at every length of its last records.
    const QByteArray whole = sim::BuildReport(sim::DemoReport(4, 1, 10));
    // Because 7 does not divide the 256 bytes of a record, the cut falls at a different place in
    // each successive record.
    for (qint64 cut = 0; cut <= whole.size(); cut += 7)
        readEverything(whole.left(cut));
}

// The same through the reader: a folder of random and cut files lists, and each loads or
// refuses, without a crash.
class ReportFuzzFolder : public ReportFolder {};

TEST_F(ReportFuzzFolder, EveryFileListsAndLoadsOrRefuses) {
    std::mt19937 random(19);
    std::uniform_int_distribution<qint64> size(0, report::HeaderSize + 3 * report::RecordSize + 5);
    const QByteArray whole = sim::BuildReport(sim::DemoReport(3, 1, 10));
    // Odd files are random bytes, even ones the start of a well-formed report. A drawn size beyond
    // that report's end simply gives all of it.
    for (int i = 0; i < 40; ++i)
        writeBytes(QStringLiteral("r%1.qrx").arg(i, 2, 10, QChar(u'0')),
                   i % 2 ? randomBytes(random, size(random)) : whole.left(size(random)));
    clsReportsOrvix reader;
    ASSERT_TRUE(reader.LoadReportsFromDirectory());
    // Files too short for a record are listed too; they are refused only when their values are
    // loaded.
    ASSERT_EQ(reader.ReportCount(), 40);
    for (int i = 0; i < reader.ReportCount(); ++i) {
        int index = i;
        reader.SetReportIndex(index);
        const bool loaded = reader.LoadReportValues();
        EXPECT_EQ(loaded, reader.ReportRecordsCount() > 0) << i;
        // The loaded flag in the condition keeps a refused file from being read record by record.
        for (int r = 0; loaded && r < reader.RecordCount(); ++r)
            for (const QString& name : fieldNames())
                reader.RecordValueAt(r, report::FieldRefOf(name), report::ResultType::Formatted);
    }
}

} // namespace
