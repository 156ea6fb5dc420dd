/*
 * Fetches the logger memory over the link and hands a complete image to the parser. A command is
 * sent first and its reply is then taken from the shared link state, so that state has to be
 * examined before the next command goes out. A read that ends early returns its reason without the
 * bytes gathered so far.
 */
#include "data/logger/LoggerMemory.h"

#include "link/Commands.h"
#include "link/LinkState.h"

namespace datalogger {

std::optional<int> ReadLoggerSize() {
    modRozkazy::ReadCell(LoggerSizeCell);
    if (linkState().NoAnswer)
        return std::nullopt;
    return linkState().CellBytes[1];
}

std::optional<QByteArray> ReadLoggerPage(int blockAddress) {
    modRozkazy::ReadMemoryPage(blockAddress);
    const LinkState& s = linkState();
    if (s.NoAnswer || !s.RawAnswer || s.RawAnswer->size() != LoggerPageBytes)
        return std::nullopt;
    return *s.RawAnswer;
}

LoggerReadOutcome ReadLoggerMemory(int loggerSize, const std::function<bool(int page)>& beforePage) {
    LoggerReadOutcome outcome;
    if (loggerSize > MaxLoggerSize) {
        outcome.tooLarge = true;
        return outcome;
    }
    if (loggerSize <= 0)
        return outcome;
    // Size 2 means 512 pages and 131,072 bytes, the last page being asked for at block address
    // 1022; size 128 ends at address 65,534, still within 16 bits.
    const int pages = loggerSize * PagesPerLoggerUnit;
    QByteArray image;
    image.reserve(qsizetype(pages) * LoggerPageBytes);
    for (int k = 0; k < pages; ++k) {
        if (beforePage && !beforePage(k)) {
            outcome.cancelled = true;
            outcome.stoppedAtPage = k;
            return outcome;
        }
        const std::optional<QByteArray> page = ReadLoggerPage(2 * k);
        if (!page) {
            outcome.stoppedAtPage = k;
            return outcome;
        }
        image.append(*page);
    }
    outcome.complete = true;
    outcome.image = image;
    return outcome;
}

LoggerReadOutcome ReadAndParseLogger(int loggerSize, const std::function<bool(int page)>& beforePage,
                                     ParsedLogger& parsed) {
    LoggerReadOutcome outcome = ReadLoggerMemory(loggerSize, beforePage);
    if (outcome.complete)
        parsed = ParseLoggerImage(outcome.image);
    return outcome;
}

} // namespace datalogger
