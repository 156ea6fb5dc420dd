/*
 * Holds the single shared IrState, created on first use. Resetting assigns over that object, so
 * references taken earlier stay valid and see the defaults.
 */
#include "ir/engine/IrState.h"

IrState& irState() {
    static IrState state;
    return state;
}

void resetIrState() {
    irState() = IrState{};
}

namespace ir {

void KasujTabliceKalibracyjne() {
    IrState& s = irState();
    for (int row = 1; row <= CalRows; ++row) {
        s.IrCalNormPoints[row][NormConcentration] = 0;
        s.IrCalNormPoints[row][NormSignal] = 0;
        for (int column = PointConcentration; column <= FactoryCh1; ++column)
            s.IrCalPoints[row][column] = 0;
        s.IrCalPointActive[row][PointTicked] = false;
    }
    // Characteristic entries count from 0, unlike the point rows above, so all 256 are visited.
    for (auto& entry : s.IrCharacteristic)
        for (int column = EntryConcentration; column <= EntryActive; ++column)
            entry[column] = 0;
}

} // namespace ir
