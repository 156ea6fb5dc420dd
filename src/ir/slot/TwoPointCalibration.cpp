/*
 * Reads the settings a two-point calibration needs and converts typed span values to the module's
 * whole numbers. Values that were read also go into the shared IR state; unread ones leave that
 * state as it was.
 */
#include "ir/slot/TwoPointCalibration.h"

#include "ir/engine/IrState.h"
#include "link/DeviceIdentity.h"
#include "modules/base/ModuleCells.h"

#include <cmath>

namespace ir {

TwoPointSettings ReadTwoPointSettings() {
    TwoPointSettings read;
    IrState& s = irState();
    if (const auto cell = modulecells::read(256)) {
        read.descriptor = IrModuleSettings::Descriptor{(*cell)[0], (*cell)[2], (*cell)[3]};
        deviceStatus().IrGasType = read.descriptor->gas;
        s.IrUnit = read.descriptor->unit;
        s.IrDecimals = read.descriptor->decimals;
    }
    read.divider = readWord(15);
    // A stored 0 counts as 1, in the result and in the shared state alike; an unread divider stays
    // empty.
    if (read.divider == 0)
        read.divider = 1;
    if (read.divider)
        s.IrDivider = *read.divider;
    read.zeroGas = readWord(264);
    if (read.zeroGas)
        s.IrZeroGas = *read.zeroGas;
    return read;
}

bool ReadTwoPointStep() {
    const auto step = readWord(14);
    if (step)
        irState().IrDeltaPpm = *step;
    return step.has_value();
}

// Two decimals give " [##0.00]"; codes 6 to 254 are unknown.
QString FormatHint(std::uint8_t decimals) {
    if (decimals == 0 || decimals == 255)
        return QStringLiteral(" [##0]");
    if (decimals <= 5)
        return QStringLiteral(" [##0.") + QString(decimals, u'0') + u']';
    return QStringLiteral("???");
}

// With 2 decimals 12.34 becomes 1234; with code 255, which counts in tens, 12340 does. The limit
// applies after scaling, so 300.01 with 2 decimals gives 30001 and no value.
SpanEntry SpanValue(double typed, std::uint8_t decimals) {
    SpanEntry entry;
    double v = 0;
    if (decimals <= 5)
        v = std::nearbyint(typed * std::pow(10.0, decimals));
    else if (decimals == 255)
        v = std::nearbyint(typed / 10);
    else {
        entry.unknownCode = true;
        return entry;
    }
    if (std::isfinite(v) && v >= 0 && v <= 30000)
        entry.value = std::int32_t(v);
    return entry;
}

} // namespace ir
