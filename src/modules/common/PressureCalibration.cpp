/*
 * Reads the two stored points of the pressure channel and calibrates one of them, each through the
 * shared channel-block device calls.
 */
#include "modules/common/PressureCalibration.h"

#include "core/ModuleKinds.h"

namespace presscal {

namespace dev = channelblock::device;
using namespace channelblock;

int Channel(std::uint8_t moduleType) {
    return modulekind::isVelirEOrHostrand(moduleType) ? 6 : 0;
}

Points ReadPoints(int channel) {
    // Each field has its own read, so some can be empty while others hold values.
    Points p;
    p.reference1 = dev::readReference(channel, ReferencePoint1);
    p.reference2 = dev::readReference(channel, ReferencePoint2);
    p.signal1 = dev::readSignalField(channel, SignalAtPoint1);
    p.signal2 = dev::readSignalField(channel, SignalAtPoint2);
    return p;
}

dev::Outcome CalibratePoint(int channel, Point point, double hectopascals) {
    const CalibrationCommand command =
        point == Point::First ? CalibrationCommand::FirstPoint : CalibrationCommand::SecondPoint;
    // Commands 7 and 8 carry ten times the reference: tenths of a hPa.
    return dev::calibrateAndStore(channel, command, hectopascals, 10.0);
}

} // namespace presscal
