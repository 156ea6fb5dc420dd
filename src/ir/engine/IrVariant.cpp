/*
 * Supplies the memory layout per module kind: the struct's defaults describe the two-channel
 * module, and the stand-alone sensor overrides only what differs.
 */
#include "ir/engine/IrVariant.h"

namespace ir {

IrVariant twoChannelIrVariant() {
    return IrVariant{};
}

IrVariant standAloneIrVariant() {
    IrVariant v;
    v.userCh2Cell = 160;
    v.factoryConcentrationCell = 180;
    v.factoryCh1Cell = 200;
    v.factoryCh2Cell = 220;
    v.x20Cell = 65;
    v.x20Layout = X20Layout::ByteThenWordFromByte1;
    v.stepCell = 66;
    return v;
}

} // namespace ir
