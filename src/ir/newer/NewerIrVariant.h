#pragma once

#include "ir/engine/IrVariant.h"

namespace ir {

// Module types 21..22: the same point and characteristic cells as the older slot module, no X20
// cell of its own (the zero point's Ch2 in cell 80 serves), K = 3910000.
IrVariant newerTwoChannelIrVariant();

} // namespace ir
