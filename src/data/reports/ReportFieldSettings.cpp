/*
 * Reads and writes the sources of the report fields through the link and compares them with what
 * was chosen. A read leaves its sources in the shared outputs state, where the change checks
 * compare the edited row with the row as read. To check a save, take EditedBlocks before writing,
 * read again, then pass those blocks to FieldsNotKept.
 */
#include "data/reports/ReportFieldSettings.h"

#include "blocks/OutputsState.h"
#include "core/SaveCheck.h"
#include "link/Commands.h"
#include "link/LinkState.h"

namespace reportfields {

namespace {

constexpr int PresenceCell = 64;

} // namespace

ReportFieldState ReadReportFieldSettings() {
    ReportFieldState state;
    modRozkazy::ReadCell(PresenceCell);
    const LinkState& s = linkState();
    // Taken before the sources are read, because the link state is shared between reads.
    const bool presenceRead = !s.NoAnswer;
    for (int i = 0; i < Fields; ++i)
        state.FollowsDisplay[std::size_t(i)] = (s.CellBytes[1] >> i) & 1;
    const bool sourcesRead = displays::OdczytajDispSource();
    state.readWhole = presenceRead && sourcesRead;
    return state;
}

displays::SourceWrite WriteReportFieldSettings() {
    return displays::ZapiszZrodlaWyswietlaczy();
}

FieldBlocks EditedBlocks() {
    return outputsState().DisplaySources[OutputsState::Edited];
}

std::vector<int> FieldsNotKept(const FieldBlocks& sent) {
    const auto& asRead = outputsState().DisplaySources[OutputsState::AsRead];
    std::vector<int> notKept;
    for (int i = 0; i < Fields; ++i) {
        const auto n = std::size_t(i);
        // An unread source is passed as no value, so an old entry in the row cannot pass for a
        // confirmation.
        if (!savecheck::Kept(sent[n], displays::SourceRead(i) ? std::optional(asRead[n]) : std::nullopt))
            notKept.push_back(i);
    }
    return notKept;
}

bool FieldChanged(int field) {
    const auto& rows = outputsState().DisplaySources;
    return rows[OutputsState::Edited][std::size_t(field)] != rows[OutputsState::AsRead][std::size_t(field)];
}

bool AnyFieldChanged() {
    for (int i = 0; i < Fields; ++i)
        if (FieldChanged(i))
            return true;
    return false;
}

} // namespace reportfields
