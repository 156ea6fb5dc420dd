/*
 * Moves the eight display sources between two module cells and the shared outputs state, four
 * displays per cell. A read fills the edited and as-read rows alike and records which cells
 * answered; a write sends the edited row and is refused unless the last read was complete. A read
 * must therefore come before any write.
 */
#include "blocks/DisplaySourceCells.h"

#include "blocks/OutputsState.h"
#include "link/Commands.h"
#include "link/LinkState.h"

namespace displays {

namespace {

// One cell's four displays into both rows; 255 when unanswered.
bool readHalf(int cell, int firstDisplay) {
    modRozkazy::ReadCell(cell);
    const LinkState& s = linkState();
    auto& rows = outputsState().DisplaySources;
    for (int j = 0; j < 4; ++j) {
        const std::uint8_t block = s.NoAnswer ? 255 : s.CellBytes[std::size_t(j + 1)];
        // Filling both rows discards unsaved edits and leaves no display marked as changed.
        rows[OutputsState::Edited][std::size_t(firstDisplay + j)] = block;
        rows[OutputsState::AsRead][std::size_t(firstDisplay + j)] = block;
    }
    return !s.NoAnswer;
}

bool writeHalf(int cell, int firstDisplay) {
    const auto& edited = outputsState().DisplaySources[OutputsState::Edited];
    const auto d = [&](int j) { return edited[std::size_t(firstDisplay + j)]; };
    modRozkazy::WriteCell(cell, d(0), d(1), d(2), d(3));
    return !linkState().NoAnswer;
}

} // namespace

bool OdczytajDispSource() {
    // Both reads run before their results are combined, so a silent first cell does not stop the
    // second from being read.
    const bool low = readHalf(SourceCellLow, 0);
    const bool high = readHalf(SourceCellHigh, 4);
    outputsState().DisplaySourceCellsRead = {low, high};
    outputsState().DisplaySourcesRead = low && high;
    return outputsState().DisplaySourcesRead;
}

bool SourcesReadWhole() {
    return outputsState().DisplaySourcesRead;
}

bool SourceRead(int display) {
    // Integer division picks the cell: displays 0..3 give 0 and 4..7 give 1. The range test must
    // come first to keep the index valid.
    return display >= 0 && display < OutputsState::Displays &&
           outputsState().DisplaySourceCellsRead[std::size_t(display / 4)];
}

SourceWrite ZapiszZrodlaWyswietlaczy() {
    if (!SourcesReadWhole())
        return SourceWrite::NotRead;
    // If the second write fails, the first cell has already been sent, so the device may hold a
    // mix of new and old sources.
    if (!writeHalf(SourceCellLow, 0) || !writeHalf(SourceCellHigh, 4))
        return SourceWrite::Unanswered;
    return SourceWrite::Written;
}

} // namespace displays
