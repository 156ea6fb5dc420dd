/*
 * Starts from twoChannelIrVariant and replaces just the X20 cell and the normalisation constant.
 */
#include "ir/newer/NewerIrVariant.h"

#include "ir/newer/NewerIrFit.h"

namespace ir {

IrVariant newerTwoChannelIrVariant() {
    IrVariant v = twoChannelIrVariant();
    v.x20Cell = 80;
    v.normalisationConstant = modCalibrationIR::NormalisationConstant;
    return v;
}

} // namespace ir
