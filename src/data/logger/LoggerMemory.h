#pragma once

#include "data/logger/LoggerRecords.h"

#include <QByteArray>

#include <functional>
#include <optional>

// Reading the CPU's logger memory page by page (command 12), one request a page.
namespace datalogger {

// Cell 14 byte 0: the logger size N, N x 65,536 bytes.
constexpr int LoggerSizeCell = 14;
constexpr int LoggerPageBytes = 256; // two blocks a page
constexpr int PagesPerLoggerUnit = 256;
// Block addresses are 16 bits: a larger logger could not be read whole.
constexpr int MaxLoggerSize = 128;

// The logger size read from cell 14, nullopt when unanswered.
std::optional<int> ReadLoggerSize();

// A whole memory read: complete with the image, cancelled before a page, or stopped at a page
// that was not answered with 256 bytes. N = 0 reads nothing and is not complete; a size above
// MaxLoggerSize is refused before the first page.
struct LoggerReadOutcome {
    bool complete = false;
    bool cancelled = false;
    bool tooLarge = false;
    int stoppedAtPage = -1;
    QByteArray image;
};

// Pages k = 0 .. N x 256 - 1 at address 2k, page k at image byte 256 k. beforePage runs before
// each page and stops the read by returning false.
LoggerReadOutcome ReadLoggerMemory(int loggerSize, const std::function<bool(int page)>& beforePage);

// A read followed by the parse of the whole image; `parsed` is replaced only when every page
// came, so a read that stopped keeps the records of the one before.
LoggerReadOutcome ReadAndParseLogger(int loggerSize, const std::function<bool(int page)>& beforePage,
                                     ParsedLogger& parsed);

// One page at a block address: its 256 bytes, nullopt when not answered whole.
std::optional<QByteArray> ReadLoggerPage(int blockAddress);

} // namespace datalogger
