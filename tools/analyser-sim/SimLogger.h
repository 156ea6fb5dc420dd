#pragma once

#include "SimModule.h"

#include <QByteArray>
#include <QDateTime>
#include <QList>

// The data logger of a "Fluvan" CPU (main units 144 and 152), built from a description: blocks
// of 128 bytes, each a packed BCD stamp (seconds, minutes, hours, day, month, year - 2000), the
// count of values, their interval, block number, unit and decimals, up to 55 values as value +
// 32768 (0: no value) and their status bits from byte 121.
namespace sim {

struct SimLoggerBlock {
    QDateTime stamp;
    int interval = 10;
    std::uint8_t type = 0;
    std::uint8_t unit = 0;
    std::uint8_t decimals = 0;
    QList<int> words;   // stored words, value + 32768; 0 = no value
    QList<int> status;  // status bit of each value, 0 when missing
    int countByte = -1; // the count byte as written; -1: the number of words
};

// The words of logged values: value + 32768 each.
QList<int> LoggedWords(const QList<int>& values);

// A logger of size N on a main unit: cell 14 byte 0 = N and N x 65,536 bytes of empty blocks.
void InstallLogger(SimModule& cpu, int size);
// Block b of the logger, written from its description.
void SetLoggerBlock(SimModule& cpu, int block, const SimLoggerBlock& description);
// Raw bytes into block b at an offset within it, for stamps and counts no description makes.
void PokeLoggerBlock(SimModule& cpu, int block, int offset, const QByteArray& bytes);

// A logger of size 1 that wrapped: the blocks from `newestEnd` on hold the older values, the
// blocks before it the newer ones, each full, at one interval from `start` without a gap.
void FillWrappedLogger(SimModule& cpu, const QDateTime& start, int interval, int filledBlocks, int newestEnd);

} // namespace sim
