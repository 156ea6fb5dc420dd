#pragma once

#include <cstdint>

// The display sources of the main unit: cell 62 holds the blocks of displays 1..4, cell 63 those
// of displays 5..8 (255 = none). They are also the eight fields of every flash-card report
// record. Plain reads and writes on DisplaySources (OutputsState), used by every window that
// edits them; no window needs to be open.
namespace displays {

constexpr int SourceCellLow = 62;
constexpr int SourceCellHigh = 63;

// Reads cells 62 and 63 into both rows of DisplaySources. A cell left unanswered gives 255 for
// its four displays. True only when both cells were answered; the answer is also kept, so that
// the write below refuses to send sources that were never read.
bool OdczytajDispSource();

// Whether the last OdczytajDispSource got both cells.
bool SourcesReadWhole();
// Whether it got the cell that holds the source of display 0..7.
bool SourceRead(int display);

enum class SourceWrite {
    Written,    // both cells acknowledged
    NotRead,    // the last read was incomplete: nothing sent, 255s would wipe the sources
    Unanswered, // a write went unanswered; cell 63 is not sent after an unanswered 62
};

// Writes the edited row: cell 62 with displays 0..3, then cell 63 with displays 4..7. No store
// command follows; callers read again for the device's view.
SourceWrite ZapiszZrodlaWyswietlaczy();

} // namespace displays
