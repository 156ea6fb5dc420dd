/*
 * Copies cells between a module and an image one at a time, and checks what is typed for a
 * single-cell write. Each command leaves its answer in the shared link state, so a write is judged
 * straight after it is sent. A read run ends at the first unanswered cell, since the image would
 * have a hole, while a write run goes on past a few failures and lists them. Both ask beforeCell
 * before any traffic for a cell, so a cancel never leaves a cell half done.
 */
#include "data/memory/MemoryTransfer.h"

#include "link/Commands.h"
#include "link/LinkState.h"
#include "modules/base/ModuleCells.h"

#include <QRegularExpression>

namespace flashee {

namespace {

// The module's answer to a whole-cell write it did not take.
constexpr std::uint8_t RefusedWrite = 162;

// A slot module echoes the written bytes from answer byte 3 on, so a cell whose first byte is
// 162 answers like a refusal; only reading it back tells the two apart.
bool written(int cell, const ModuleMemoryImage::Cell& bytes) {
    const LinkState& s = linkState();
    if (s.NoAnswer)
        return false;
    if (s.Answer[3] != RefusedWrite)
        return true;
    // A cell that does not begin with 162 cannot have echoed it, so the answer is a refusal and no
    // read-back is needed.
    if (bytes[0] != RefusedWrite)
        return false;
    const std::optional<modulecells::CellData> readBack = modulecells::read(cell);
    // An unanswered read-back counts as a failed write as well.
    return readBack && *readBack == bytes;
}

} // namespace

ReadOutcome ReadCells(ModuleMemoryImage& image, int first, int last,
                      const std::function<bool(int cell)>& beforeCell) {
    ReadOutcome outcome;
    for (int cell = first; cell <= last; ++cell) {
        // An empty beforeCell is allowed and means the run cannot be cancelled.
        if (beforeCell && !beforeCell(cell)) {
            outcome.cancelled = true;
            outcome.stoppedAt = cell;
            return outcome;
        }
        const std::optional<modulecells::CellData> bytes = modulecells::read(cell);
        if (!bytes) {
            outcome.stoppedAt = cell;
            return outcome;
        }
        image.setCell(cell, *bytes);
    }
    // A run with first above last reads nothing and also ends complete.
    outcome.complete = true;
    return outcome;
}

WriteOutcome WriteImage(const ModuleMemoryImage& image, const std::function<bool(int cell)>& beforeCell) {
    WriteOutcome outcome;
    for (int cell = 0; cell < ModuleMemoryImage::CellCount; ++cell) {
        if (beforeCell && !beforeCell(cell)) {
            outcome.cancelled = true;
            outcome.stoppedAt = cell;
            return outcome;
        }
        const ModuleMemoryImage::Cell bytes = image.cell(cell);
        modRozkazy::WriteCell(cell, bytes[0], bytes[1], bytes[2], bytes[3]);
        if (written(cell, bytes))
            continue;
        outcome.failedCells.append(cell);
        // The cell is listed before the count is compared, so the run stops with four entries in
        // failedCells, the last being stoppedAt.
        if (outcome.failedCells.size() > ToleratedWriteFailures) {
            outcome.stopped = true;
            outcome.stoppedAt = cell;
            return outcome;
        }
    }
    // Up to three cells may have failed here although finished() is true; failedCells tells
    // whether the module holds the whole image.
    return outcome;
}

std::optional<ModuleMemoryImage::Cell> WriteCellChecked(int cell, const ModuleMemoryImage::Cell& bytes) {
    if (!modulecells::writeCell(cell, bytes))
        return std::nullopt;
    const std::optional<modulecells::CellData> readBack = modulecells::read(cell);
    // A nullopt does not mean the cell is unchanged: the write may have gone through and only the
    // read-back failed or differed.
    if (!readBack || *readBack != bytes)
        return std::nullopt;
    return *readBack;
}

std::optional<int> PageFromText(const QString& text) {
    // Four digits let 1024 to 9999 through, which the range check below turns away; signs are
    // refused here.
    static const QRegularExpression digits(QStringLiteral("^[0-9]{1,4}$"));
    const QString trimmed = text.trimmed();
    if (!digits.match(trimmed).hasMatch())
        return std::nullopt;
    const int page = trimmed.toInt();
    if (page >= ModuleMemoryImage::CellCount)
        return std::nullopt;
    return page;
}

std::optional<std::uint8_t> ByteFromText(const QString& text, bool hex) {
    static const QRegularExpression hexDigits(QStringLiteral("^[0-9A-Fa-f]{1,2}$"));
    static const QRegularExpression decimalDigits(QStringLiteral("^[0-9]{1,3}$"));
    const QString trimmed = text.trimmed();
    // The same text reads differently by mode: "10" is 10 in decimal and 16 in hexadecimal. Only
    // decimal can exceed a byte, with 256 to 999, hence the check after the conversion.
    if (!(hex ? hexDigits : decimalDigits).match(trimmed).hasMatch())
        return std::nullopt;
    const int value = trimmed.toInt(nullptr, hex ? 16 : 10);
    if (value > 255)
        return std::nullopt;
    return std::uint8_t(value);
}

QString ByteText(std::uint8_t value, bool hex) {
    return hex ? QStringLiteral("%1").arg(value, 2, 16, QLatin1Char('0')).toUpper() : QString::number(value);
}

} // namespace flashee
