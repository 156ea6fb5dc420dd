/*
 * Carries a cross-correction from typed text to a module cell and back to text. The sign of O2 is
 * dropped when the text is parsed and put back when it is shown, so the cell and the IR state hold
 * magnitudes only. A write ends by reading the cell into the state, whether or not it was
 * answered.
 */
#include "ir/engine/IrCorrections.h"

#include "core/NumberText.h"
#include "ir/engine/IrState.h"
#include "link/Commands.h"
#include "link/LinkState.h"
#include "modules/base/ModuleCells.h"

#include <cmath>

namespace ir {

namespace {

constexpr double WordMax = 65535;

std::int32_t& stateOf(Correction correction) {
    IrState& s = irState();
    switch (correction) {
    case Correction::Co2:
        return s.IrCo2Correction;
    case Correction::Ch4:
        return s.IrCh4Correction;
    case Correction::O2:
        break;
    }
    return s.IrO2Correction;
}

} // namespace

int CorrectionCell(Correction correction) {
    switch (correction) {
    case Correction::Co2:
        return 17;
    case Correction::Ch4:
        return 18;
    case Correction::O2:
        break;
    }
    return 19;
}

ParsedCorrection ParseCorrection(Correction correction, const QString& text) {
    const auto number = modMain::NumberBoxValue(text);
    // A fraction such as 12.5 is refused, not rounded.
    if (!number || std::trunc(*number) != *number)
        return {};
    const bool o2 = correction == Correction::O2;
    if (o2 && *number > 0)
        return {CorrectionEntry::PositiveO2, 0};
    // For O2 the text -300 becomes 300; for the others a negative number stays negative and is
    // refused below.
    const double magnitude = o2 ? -*number : *number;
    if (magnitude < 0 || magnitude > WordMax)
        return {};
    return {CorrectionEntry::Valid, std::uint16_t(magnitude)};
}

CorrectionWrite WriteCorrection(Correction correction, std::uint16_t cellValue) {
    const int cell = CorrectionCell(correction);
    CorrectionWrite result;
    // Low byte first: 300 goes out as 44 and 1, and is read back as 44 + 256 * 1.
    modRozkazy::WriteCellWord(cell, 0, std::uint8_t(cellValue % 256), std::uint8_t(cellValue / 256));
    result.written = !linkState().NoAnswer && modulecells::store();
    // Read back either way: the window shows what the module holds.
    if (const auto data = modulecells::read(cell)) {
        result.readBack = std::uint16_t((*data)[0] + 256 * (*data)[1]);
        stateOf(correction) = *result.readBack;
    }
    return result;
}

QString CorrectionText(Correction correction, std::int32_t cellValue) {
    return QString::number(correction == Correction::O2 ? -cellValue : cellValue);
}

} // namespace ir
