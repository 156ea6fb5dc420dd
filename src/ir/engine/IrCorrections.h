#pragma once

#include <QString>

#include <cstdint>
#include <optional>

// The cross-corrections of the two-channel IR module: CO2 in cell 17, CH4 in 18, and O2 in 19,
// which holds its magnitude while the window shows it negative. Each is an unsigned 16-bit word.
namespace ir {

enum class Correction { Co2, Ch4, O2 };

int CorrectionCell(Correction correction);

enum class CorrectionEntry {
    Valid,
    Refused,    // not a whole number the cell can hold (O2: -65535..0, else 0..65535)
    PositiveO2, // an O2 correction above 0
};
struct ParsedCorrection {
    CorrectionEntry entry = CorrectionEntry::Refused;
    std::uint16_t cellValue = 0; // when Valid: what goes into the cell
};
// The typed text of an input box, before anything is written.
ParsedCorrection ParseCorrection(Correction correction, const QString& text);

// The word at byte 0 of the correction's cell, the store command and the cell read back into
// the IR state. The value read back, or nothing when the module left the read unanswered; the
// store follows only an answered write.
struct CorrectionWrite {
    bool written = false; // the write and the store were answered
    std::optional<std::uint16_t> readBack;
    bool kept(std::uint16_t value) const { return written && readBack == value; }
};
CorrectionWrite WriteCorrection(Correction correction, std::uint16_t cellValue);

// The correction as the window shows it: the O2 one negated.
QString CorrectionText(Correction correction, std::int32_t cellValue);

} // namespace ir
