#pragma once

#include <cstdint>

struct IrState;

// The newer IR module's power-law fit: each point normalised with K = 3910000 (ir::NormalisedSignal)
// and rounded, then for every entry k = 0..255 at x = k x IrDeltaPpm the curve through three active
// points that slide up with x: B and C whole numbers, A in single precision, y rounded (halves to
// even throughout).
namespace modCalibrationIR {

constexpr double NormalisationConstant = 3910000;

// IrCalNormPoints for every point, IrCharacteristic columns 1 and 2 for every entry. True when
// there are at least three active points, every value is finite, every entry fits an Offset24
// cell and the entries rise strictly; else nothing of the fit may be sent.
bool ObliczAproksymacje(IrState& state, std::uint8_t gasCode);

} // namespace modCalibrationIR
