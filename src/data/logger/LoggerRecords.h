#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QList>

#include <optional>

// The analyser's logger memory: blocks of 128 bytes, each a time stamp, up to 55 values taken
// at a fixed interval and their status bits; and the list of records read out of them.
namespace datalogger {

constexpr int LoggerBlockSize = 128;
constexpr int BlocksPerLoggerUnit = 512; // a logger of size N holds N x 512 blocks
constexpr int MaxValuesPerBlock = 55;
constexpr std::uint8_t EmptyBlockMark = 255;

// One logged value. Times run on a clock without time zone: the analyser's stamps know no
// daylight saving, so none may shift or drop a value.
struct LoggerRecord {
    QDateTime Time;
    double Value = -1; // offset removed, not scaled; -1: no value
    int Status = 0;
    int Type = 0; // BlockNumber of the logged quantity
    int Unit = 0;
    int Dp = 0;
    int Avr = 0; // seconds between values
    int SessionNo = 0;
};

// The stamp of the block at image byte 128 b: nullopt for an empty block, a digit above 9 or
// no valid date and time.
std::optional<QDateTime> BlockStamp(const QByteArray& image, int block);

// Appends the records of block b, in order; an empty block, a count outside 1..55 or a bad
// stamp adds nothing. Returns the stamp of a block that added records.
std::optional<QDateTime> ResultBlockParse(const QByteArray& image, int block, QList<LoggerRecord>& records);

// Every block of a memory image parsed in memory order. OldestRecordIndex is the first record
// of the block with the earliest stamp (the first of equal ones), searched from the first valid
// block, so that stamps ahead of the PC's clock count too.
struct ParsedLogger {
    QList<LoggerRecord> Records;
    int OldestRecordIndex = 0;
};
ParsedLogger ParseLoggerImage(const QByteArray& image);

// The records in ring order: from the oldest block to the end of the memory, then those stored
// before it, which a logger that wrapped wrote last.
QList<LoggerRecord> RecordsInRingOrder(const ParsedLogger& parsed);

} // namespace datalogger
