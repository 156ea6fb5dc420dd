#pragma once

#include "blocks/DisplaySourceCells.h"

#include <array>
#include <cstdint>
#include <vector>

// The eight fields of every flash-card report record are the display sources of cells 62 and
// 63 (DisplaySources: row Edited as chosen here, row AsRead as the main unit holds them). A
// field whose front-panel display is fitted (cell 64 byte 0) records what that display shows.
namespace reportfields {

constexpr int Fields = 8;

struct ReportFieldState {
    std::array<bool, Fields> FollowsDisplay{};
    bool readWhole = false; // cells 64, 62 and 63 all answered
};

// Cell 64, then 62 and 63 into both rows. An unanswered cell 64 reads as every display fitted,
// so nothing can be chosen; unanswered sources refuse the write.
ReportFieldState ReadReportFieldSettings();
// Cells 62 and 63 whole from the edited row; no store command.
displays::SourceWrite WriteReportFieldSettings();
// The blocks of the eight fields as chosen here (the row the save writes).
using FieldBlocks = std::array<std::uint8_t, Fields>;
FieldBlocks EditedBlocks();
// The fields whose block as the save wrote it (`sent`) the read after the save shows otherwise
// or did not get.
std::vector<int> FieldsNotKept(const FieldBlocks& sent);
// A field whose two rows differ.
bool FieldChanged(int field);
bool AnyFieldChanged();

} // namespace reportfields
