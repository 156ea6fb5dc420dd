#pragma once

#include <QString>

#include <cstdint>
#include <optional>
#include <variant>

// What the sensor-type dialogs offer by opener and channel, the codes of their choices, and the
// checks of the ranges typed into them.
namespace sensortype {

// The opener: the multi-sensor window, or a CPU window.
enum class Opener { MultiSensor, Cpu };
Opener OpenerOf(const QString& windowName);

// Temperature sensors: choice 0 is the channel's own sensor, 1 "T3", 2 "T4", 3 "---".
constexpr int TemperatureChoiceCount = 4;
QString OwnSensorCaption(Opener opener, int channel); // "Tgas", "Tamb", "Tint" or "Error"
std::uint8_t TemperatureCode(Opener opener, int channel, int choice);
int TemperatureChoice(int type);
// The CPU offers only the channel's own sensor and none.
bool TemperatureChoiceOffered(Opener opener, int choice);

// Pressure and flow sensors: 0 differential pressure in Pa, 1 internal flow, 2 "T1", 3 "---", 4
// differential pressure in hPa.
constexpr int PressureChoiceCount = 5;
std::uint8_t PressureCode(int choice);
int PressureChoice(int type); // choice 4 is never preselected
// The unit byte of the two differential-pressure choices: 7 (Pa) or 6 (hPa).
std::uint8_t PressureUnit(int choice);
bool PressureChoiceHasRange(int choice);
// Channel 6 takes internal flow or "T1", channel 8 differential pressure; elsewhere "T1" is not
// offered.
bool PressureChoiceOffered(int channel, int choice);

// A minimum and maximum as the module keeps them (Offset16 each).
struct Range {
    int minimum = 0;
    int maximum = 0;
    bool operator==(const Range&) const = default;
};
enum class RangeError {
    NotANumber,  // a text is no number, or the scale is not known
    MaxBelowMin, // "TxtBlk_013"
    OutOfRange,  // a value beyond -32768..32767
};
// The typed numbers times the scale, rounded half to even, each within -32768..32767.
std::variant<Range, RangeError> TypedRange(const QString& minimum, const QString& maximum, double scale);

} // namespace sensortype
