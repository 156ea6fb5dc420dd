#pragma once

#include "modules/common/SensorTypeRules.h"

#include <cstdint>
#include <optional>

// The writes of the sensor-type dialogs on the module at DeviceAddress, each read back and true
// only when what was written came back.
namespace sensortype {

// The channel's decimal code (descriptor byte 3) and its range (+1); nullopt where unanswered.
struct ChannelRange {
    std::optional<std::uint8_t> decimals;
    std::optional<Range> range;
};
ChannelRange ReadRange(int channel);

// Cell +1 whole, then the descriptor and the range read back; no store command.
bool WriteRange(int channel, const Range& range);
// The same, with the unit (byte 2) and decimal code (byte 3) between; both must come back too.
bool WritePressureRange(int channel, const Range& range, std::uint8_t unit, std::uint8_t decimals);
// The thermocouple of CPU channel 0 (descriptor byte 1), stored.
bool WriteThermocouple(std::uint8_t type);
// A channel's decimal code (descriptor byte 3), stored.
bool WriteDecimals(int channel, std::uint8_t code);

} // namespace sensortype
