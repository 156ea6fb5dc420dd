#pragma once

#include "ir/engine/IrGrid.h"

#include <cstdint>

struct IrState;

// From the point grid to the 256-entry characteristic: table set-up, range coverage,
// normalisation and the linear or power-law fit. Plain functions on the IR state.
namespace ir {

// Grid -> IrCalPoints columns 1, 2, 7 and IrCalPointActive column 1, for every row. Values are
// rounded half to even. In an unticked row a signal text that is no number (or does not fit a
// cell) becomes "0" in the grid, and such a concentration counts 0.
void UstalTabKal(IrGrid& grid, IrState& state);

// Some ticked point lies above 70 % of the characteristic's end (IrDeltaPpm x 256 x 0.7).
bool PokrycieZakresu(const IrState& state);

// The power-law exponent of a gas code, held in single precision as the module's tools hold it.
double FitExponent(std::uint8_t gasCode);

// K - (K - ch1) x (K - x20) / (K - ch2), in double.
double NormalisedSignal(double ch1, double ch2, double x20, double k);

// Normalises every row (IrCalNormPoints) and fits IrCharacteristic columns 1 and 2 for entries
// 0..255. `option` is the chosen approximation (0 linear, 1 non-linear) and becomes
// IrApproximationType; -1 keeps the type. True when every value was finite, every entry fits
// an Offset24 cell and the entries rise strictly.
bool ObliczAproksymacje(IrState& state, int option, std::uint8_t gasCode, double k);

} // namespace ir
