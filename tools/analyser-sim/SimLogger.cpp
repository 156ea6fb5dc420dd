/*
 * Builds the contents of a main unit's logger memory directly, without going through its commands.
 * InstallLogger must run first: it creates the memory that the block functions then overwrite in
 * place.
 */
#include "SimLogger.h"

namespace sim {

namespace {

constexpr int BlockBytes = 128;
// 11 header bytes, 55 words of two bytes and 7 bytes of status bits make exactly 128.
constexpr int MaxValues = 55;
constexpr std::uint8_t LoggerSizeCell = 14;

// 47 becomes 0x47; the value must lie within 0..99.
char bcdChar(int value) {
    return char((value / 10) << 4 | value % 10);
}

} // namespace

QList<int> LoggedWords(const QList<int>& values) {
    QList<int> words;
    for (int v : values)
        words << v + 32768;
    return words;
}

void InstallLogger(SimModule& cpu, int size) {
    Cell c = cpu.cell(LoggerSizeCell);
    c[0] = std::uint8_t(size);
    cpu.setCell(LoggerSizeCell, c);
    // Each unit of size is 65536 bytes, or 512 blocks; earlier contents are lost.
    cpu.logger = QByteArray(qsizetype(size) * 65536, char(0xFF));
}

void PokeLoggerBlock(SimModule& cpu, int block, int offset, const QByteArray& bytes) {
    cpu.logger.replace(qsizetype(block) * BlockBytes + offset, bytes.size(), bytes);
}

void SetLoggerBlock(SimModule& cpu, int block, const SimLoggerBlock& d) {
    QByteArray b(BlockBytes, '\0');
    const QDate date = d.stamp.date();
    const QTime time = d.stamp.time();
    b[0] = bcdChar(time.second());
    b[1] = bcdChar(time.minute());
    b[2] = bcdChar(time.hour());
    b[3] = bcdChar(date.day());
    b[4] = bcdChar(date.month());
    b[5] = bcdChar(date.year() - 2000);
    // A countByte of 0 or more replaces the true count, so a block can claim a number it does not
    // hold.
    b[6] = char(d.countByte >= 0 ? d.countByte : int(d.words.size()));
    b[7] = char(d.interval);
    b[8] = char(d.type);
    b[9] = char(d.unit);
    b[10] = char(d.decimals);
    for (int i = 0; i < d.words.size() && i < MaxValues; ++i) {
        b[11 + 2 * i] = char(d.words[i] & 0xFF);
        b[12 + 2 * i] = char(d.words[i] >> 8 & 0xFF);
        // A status list shorter than the words leaves the rest 0. Value 11 uses bit 3 of byte 122.
        if (i < d.status.size() && d.status[i])
            b[121 + i / 8] = char(std::uint8_t(b[121 + i / 8]) | 1 << (i % 8));
    }
    PokeLoggerBlock(cpu, block, 0, b);
}

// With 10 blocks and newestEnd 3, the oldest goes to block 3 and the newest to block 2.
void FillWrappedLogger(SimModule& cpu, const QDateTime& start, int interval, int filledBlocks,
                       int newestEnd) {
    QDateTime stamp = start;
    int value = 2095;
    for (int n = 0; n < filledBlocks; ++n) {
        // The oldest blocks sit from newestEnd on; the ring goes on at block 0.
        const int block = (newestEnd + n) % filledBlocks;
        SimLoggerBlock d;
        d.stamp = stamp;
        d.interval = interval;
        d.unit = 1;
        d.decimals = 2;
        for (int i = 0; i < MaxValues; ++i) {
            d.words << value + 32768;
            d.status << (i % 11 == 0 ? 1 : 0);
            // Climbs to 2105, then restarts at 2085, running on across blocks.
            value = value >= 2105 ? 2085 : value + 1;
        }
        SetLoggerBlock(cpu, block, d);
        // The next block begins one interval after this one's last value.
        stamp = stamp.addSecs(qint64(MaxValues) * interval);
    }
}

} // namespace sim
